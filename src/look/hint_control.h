// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class QWidget;

namespace tonvik::look {

class TMyHintWindow;

// Shows the hints of the watched controls in a TMyHintWindow when the usual hint pause
// has passed, once each time the mouse enters a control (moving inside it neither moves
// nor shows the hint again), and hides it when the mouse leaves or presses, a key is
// pressed, or HintHidePause milliseconds have passed.
class THintControl : public QObject {
    Q_OBJECT
public:
    explicit THintControl(QObject* parent = nullptr);
    ~THintControl() override;

    // Its tool tip becomes the control's hint.
    void Watch(QWidget* control);
    void CancelHint();
    // Made when the first hint is shown, then kept for every later hint.
    TMyHintWindow* HintWindow() const { return window_.get(); }

    int HintHidePause = 2500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActivateHintFor(QWidget* control, const QPoint& mouse);

    std::unique_ptr<TMyHintWindow> window_;
    QPointer<QWidget> shownFor_;
    // The control whose hint was shown since the mouse last entered it.
    QPointer<QWidget> shownThisEntry_;
    QTimer hideTimer_;
};

} // namespace tonvik::look
