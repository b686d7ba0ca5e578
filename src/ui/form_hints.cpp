// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/hint_look.h"
#include "look/mouse_events.h"
#include "ui/form.h"

namespace tonvik::ui {

// Gives Edit1 to Edit4, Button3 and Button4 a hint of their own size and place.
// InstallHintHandlers, which InstallLook calls, binds a move and a leave handler to each of these
// controls. A move sets the shift and the size for that control's hint, and a leave sets the size
// to 0 by 0. The shift and size are not kept per control: whichever handler ran last has set them.
void TForm5::InstallHintHandlers() {
    auto* mouse = new look::TMouseEvents(this);
    mouse->Bind(
        Edit1, [this] { Edit1MouseMove(); }, [this] { Edit1MouseLeave(); });
    mouse->Bind(
        Edit2, [this] { Edit2MouseMove(); }, [this] { Edit2MouseLeave(); });
    mouse->Bind(
        Edit3, [this] { Edit3MouseMove(); }, [this] { Edit3MouseLeave(); });
    mouse->Bind(
        Edit4, [this] { Edit4MouseMove(); }, [this] { Edit4MouseLeave(); });
    mouse->Bind(
        Button3, [this] { Button3MouseMove(); }, [this] { Button3MouseLeave(); });
    mouse->Bind(
        Button4, [this] { Button4MouseMove(); }, [this] { Button4MouseLeave(); });
}

// Edit1's long hint stands further left, so that more of it stays on the screen.
void TForm5::Edit1MouseMove() {
    look::SetHintShift(100);
    look::SetHintSize(700, 48);
}

void TForm5::Edit1MouseLeave() {
    look::SetHintSize(0, 0);
}

void TForm5::Edit2MouseMove() {
    // The leave handlers clear the size but not the shift, so without this 0 the 100 set for Edit1
    // would still be in force here.
    look::SetHintShift(0);
    look::SetHintSize(500, 48);
}

void TForm5::Edit2MouseLeave() {
    look::SetHintSize(0, 0);
}

void TForm5::Edit3MouseMove() {
    look::SetHintShift(0);
    look::SetHintSize(280, 48);
}

void TForm5::Edit3MouseLeave() {
    look::SetHintSize(0, 0);
}

void TForm5::Edit4MouseMove() {
    look::SetHintShift(0);
    look::SetHintSize(170, 48);
}

void TForm5::Edit4MouseLeave() {
    look::SetHintSize(0, 0);
}

void TForm5::Button3MouseMove() {
    look::SetHintShift(0);
    look::SetHintSize(550, 48);
}

void TForm5::Button3MouseLeave() {
    look::SetHintSize(0, 0);
}

void TForm5::Button4MouseMove() {
    look::SetHintShift(0);
    look::SetHintSize(430, 48);
}

void TForm5::Button4MouseLeave() {
    look::SetHintSize(0, 0);
}

} // namespace tonvik::ui
