// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tonvik {

// Called by a later copy before it hands its file over: Windows lets only the process the
// user last started bring a window to the front, so the running copy gets that right for
// the window the user is waiting for. Nothing to do elsewhere (X11 and Wayland pass the
// launch's token instead).
void LetTheRunningCopyComeToTheFront();

} // namespace tonvik
