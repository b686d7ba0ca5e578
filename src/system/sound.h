// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tonvik {

// Plays the system's information sound (Windows' "Asterisk"), which tells that something
// asked for is done; false where the system has no such sound of its own to play.
bool PlayInformationSound();

} // namespace tonvik
