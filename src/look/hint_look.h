// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tonvik::look {

// How the next hint looks: its size when it paints (either one 0: the size it was given),
// the colours of its bands, and how far left of the usual place it stands.
struct THintLook {
    int HintWidth = 0;
    int HintHeight = 0;
    int BaseRed = 0;
    int BaseBlue = 0;
    int FadeStart = 0;
    int HintShift = 0;
};

// One for the whole program; the controls with hints set it as the mouse moves over them.
extern THintLook HintLook;

void SetHintShift(int Shift);
void SetHintSize(int Width, int Height);
void SetHintColors(int Red, int Blue, int FadeStart);

} // namespace tonvik::look
