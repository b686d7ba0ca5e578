// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/hint_look.h"

namespace tonvik::look {

// Keeps one global THintLook whose fields the setters overwrite with their arguments as given; the
// setters do not redraw a hint already on screen.
THintLook HintLook;

void SetHintShift(int Shift) {
    HintLook.HintShift = Shift;
}

void SetHintSize(int Width, int Height) {
    HintLook.HintWidth = Width;
    HintLook.HintHeight = Height;
}

void SetHintColors(int Red, int Blue, int FadeStart) {
    HintLook.BaseRed = Red;
    HintLook.BaseBlue = Blue;
    HintLook.FadeStart = FadeStart;
}

} // namespace tonvik::look
