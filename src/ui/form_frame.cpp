// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include "effects/geometry.h"
#include "ui/form.h"

namespace tonvik::ui {

using document::Operation;

// The frame around a long operation: the progress bar shows, the controls that could
// start another operation are off and the pop-up menu is detached, while the window
// keeps painting. However the operation ends, the window is put back: the height given
// (none: the height in force then), the bar hidden, the controls and the menu back.
class TForm5::TBusyFrame {
public:
    TBusyFrame(TForm5& form, std::optional<int> endHeight) : form_(form), endHeight_(endHeight) {}
    ~TBusyFrame() { End(); }
    TBusyFrame(const TBusyFrame&) = delete;
    TBusyFrame& operator=(const TBusyFrame&) = delete;

    void Begin(int max) {
        QProgressBar* bar = form_.ProgressBar1;
        bar->setRange(0, std::max(max, 0));
        SetPosition(1);
        bar->setVisible(true);
        focus_ = QApplication::focusWidget();
        form_.SetControlsEnabled(false);
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }

    // Events are handled every few milliseconds, not after every column: often enough
    // for the window to paint and the bar to move, rarely enough to cost nothing.
    effects::ProgressFn Progress() {
        return [this](int columnsDone) {
            if (QThread::currentThread() != form_.thread()) {
                return;
            }
            if (sinceEvents_.elapsed() >= kEventIntervalMs) {
                SetPosition(1 + columnsDone);
                QCoreApplication::processEvents();
                sinceEvents_.restart();
            }
        };
    }

    void Finish() { SetPosition(form_.ProgressBar1->maximum()); }

    // For work after the bar is full: events at the same rate.
    std::function<void()> Events() {
        return [this] {
            if (sinceEvents_.elapsed() >= kEventIntervalMs) {
                QCoreApplication::processEvents();
                sinceEvents_.restart();
            }
        };
    }

    // Input that came while the work ran meets the controls still disabled and is dropped
    // here, never run afterwards. Then the controls, the bar and the height come back
    // together and one paint shows the window whole.
    void End() {
        if (ended_) {
            return;
        }
        ended_ = true;
        QCoreApplication::processEvents();
        form_.SetControlsEnabled(true);
        form_.ProgressBar1->setVisible(false);
        if (endHeight_) {
            form_.SetClientHeight(*endHeight_);
        }
        // Disabling took the focus away from the control the user was typing in.
        if (focus_ != nullptr && focus_->isEnabled()) {
            focus_->setFocus();
        }
        form_.repaint();
    }

private:
    static constexpr int kEventIntervalMs = 15;

    void SetPosition(int position) {
        QProgressBar* bar = form_.ProgressBar1;
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    }

    TForm5& form_;
    std::optional<int> endHeight_;
    bool ended_ = false;
    QElapsedTimer sinceEvents_;
    QPointer<QWidget> focus_;
};

// Turns and mirrors show the progress bar at the full height and leave the compact one.
void TForm5::RunInTurnFrame(int columns,
                            const std::function<void(const effects::ProgressFn&)>& work) {
    TBusyFrame frame(*this, kCompactHeight);
    SetClientHeight(kFullHeight);
    frame.Begin(columns);
    work(frame.Progress());
    frame.Finish();
    ShowWorkBitmap(frame.Events());
}

// The work runs on a thread of its own while the window goes on painting, with the bar
// moving at the full height as for a turn; the window then takes the height it had. An
// error the work raises reaches the caller once the window is whole again.
void TForm5::RunOffThread(const std::function<void()>& work) {
    std::exception_ptr failure;
    {
        TBusyFrame frame(*this, ClientHeight());
        SetClientHeight(kFullHeight);
        frame.Begin(0); // no measure of the work: the bar only shows that it goes on
        QEventLoop waiting;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
        waiting.exec();
        // The loop also ends when the application quits; the work is still waited for.
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TForm5::RunFlipOrTurn(Operation op) {
    const document::FieldTexts fields = ReadFields();
    const int columns = document_.Prepare(op, fields);
    RunInTurnFrame(columns, [&](const effects::ProgressFn& progress) {
        document_.Apply(op, fields, progress);
    });
    DoneBeep();
}

// The size is checked before anything changes: a size below 1 or one too large to hold
// is refused with one message and everything stays as it was. With no picture the new
// picture is white. The height is left as it is, also when it was toggled meanwhile.
void TForm5::ResizeImage() {
    const document::FieldTexts fields = ReadFields();
    const int columns = document_.Prepare(Operation::Resize, fields);
    {
        TBusyFrame frame(*this, std::nullopt);
        frame.Begin(columns);
        document_.Apply(Operation::Resize, fields, frame.Progress());
        frame.Finish();
        ShowWorkBitmap(frame.Events());
    }
    ApplyEffect();
    DoneBeep();
}

void TForm5::SetControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
          static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4),
          static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
          static_cast<QWidget*>(Edit4), static_cast<QWidget*>(ToggleSwitch1),
          static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(CheckBox1)}) {
        control->setEnabled(enabled);
    }
    popupMenu_ = enabled ? PopupMenu1 : nullptr;
}

void TForm5::Button4Click() {
    ResizeImage();
}

// While "Ustaw Rozmiar" is chosen, the width typed is also taken as the height.
void TForm5::Edit2KeyUp() {
    if (Selected().op == Operation::Resize) {
        Edit3->setText(Edit2->text());
    }
}

} // namespace tonvik::ui
