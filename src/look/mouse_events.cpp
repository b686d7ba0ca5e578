// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/mouse_events.h"

#include <QEvent>
#include <QWidget>

namespace tonvik::look {

void TMouseEvents::Bind(QWidget* control, std::function<void()> OnMouseMove,
                        std::function<void()> OnMouseLeave) {
    bindings_[control] = {std::move(OnMouseMove), std::move(OnMouseLeave)};
    // Moves without a button reach the control only while it tracks the mouse.
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

bool TMouseEvents::eventFilter(QObject* watched, QEvent* event) {
    const auto found = bindings_.find(watched);
    if (found != bindings_.end()) {
        if (event->type() == QEvent::MouseMove && found->second.OnMouseMove) {
            found->second.OnMouseMove();
        } else if (event->type() == QEvent::Leave && found->second.OnMouseLeave) {
            found->second.OnMouseLeave();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tonvik::look
