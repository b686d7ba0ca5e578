// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/hint_control.h"

#include <QHelpEvent>
#include <QScreen>
#include <QWidget>

#include "look/hint_window.h"

namespace tonvik::look {

// Filters the events of watched controls: a tool tip event shows the hint window and starts a
// one-shot timer, and the timer, leaving, hiding, a press or a key takes it down through
// CancelHint. Two guarded pointers keep apart the control whose hint is up and the one already
// served since the mouse entered it.
THintControl::THintControl(QObject* parent) : QObject(parent) {
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &THintControl::CancelHint);
}

// Defined here because the unique_ptr needs the complete TMyHintWindow to delete it.
THintControl::~THintControl() = default;

void THintControl::Watch(QWidget* control) {
    control->installEventFilter(this);
}

void THintControl::CancelHint() {
    hideTimer_.stop();
    shownFor_ = nullptr;
    if (window_ != nullptr) {
        window_->hide();
    }
}

void THintControl::ActivateHintFor(QWidget* control, const QPoint& mouse) {
    const QString hint = control->toolTip();
    if (hint.isEmpty()) {
        CancelHint();
        return;
    }
    if (window_ == nullptr) {
        window_ = std::make_unique<TMyHintWindow>();
    }
    const QRect rect = window_->CalcHintRect(
        control->screen() ? control->screen()->size().width() : TMyHintWindow::kWidth, hint);
    window_->ActivateHint(rect.translated(mouse + QPoint(0, TMyHintWindow::kBelowPointer)), hint);
    shownFor_ = control;
    // CancelHint leaves this one set, so a hint that timed out does not return until the mouse
    // leaves or the control is hidden.
    shownThisEntry_ = control;
    hideTimer_.start(HintHidePause);
}

bool THintControl::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ToolTip:
        if (control != nullptr && control->isEnabled() && control != shownThisEntry_) {
            ActivateHintFor(control, static_cast<QHelpEvent*>(event)->globalPos());
        }
        // Swallowed even when no hint is shown, or Qt would put up its own tool tip.
        return true;
    case QEvent::Leave:
    case QEvent::Hide:
        if (watched == shownThisEntry_) {
            shownThisEntry_ = nullptr;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        if (watched == shownFor_) {
            CancelHint();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tonvik::look
