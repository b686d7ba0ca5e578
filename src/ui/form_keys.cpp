// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/form.h"

namespace tonvik::ui {

namespace {
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

void TForm5::InstallKeyHandlers() {
    for (QWidget* control :
         {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
          static_cast<QWidget*>(Edit4), static_cast<QWidget*>(ComboBox1)}) {
        control->installEventFilter(this);
    }
    // With the list open its keys go to the open list.
    ComboBox1->view()->installEventFilter(this);
}

// The open list moves its highlight by the keys as it would, and the list takes each entry
// the keyboard moves to, as the closed list does: the change handler runs for it. F1
// reloads there as in the closed list. Mouse moves over the open list only highlight.
bool TForm5::OpenListKey(QKeyEvent& key) {
    if (forwardingListKey_) {
        return false;
    }
    QAbstractItemView* list = ComboBox1->view();
    forwardingListKey_ = true;
    QCoreApplication::sendEvent(list, &key);
    forwardingListKey_ = false;
    const int row = list->currentIndex().row();
    if (list->isVisible() && row >= 0 && row != ComboBox1->currentIndex()) {
        ComboBox1->setCurrentIndex(row);
    }
    if (key.key() == Qt::Key_F1) {
        Protect([this] { ComboBox1KeyDown(Qt::Key_F1); });
    }
    return true;
}

// The keys are only looked at: each control still handles them as usual afterwards.
bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Z and the redo keys undo the picture's steps, not the text of a field.
    if (event->type() == QEvent::ShortcutOverride && IsUndoKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (TakeDrop(event)) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == ComboBox1->view()) {
        return OpenListKey(*static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Edit1) {
            Protect([&] { Edit1KeyDown(key); });
        } else if (watched == Edit2 || watched == Edit3) {
            Protect([&] { Edit2KeyDown(key); });
        } else if (watched == Edit4) {
            Protect([&] { Edit4KeyDown(key); });
        } else if (watched == ComboBox1) {
            Protect([&] { ComboBox1KeyDown(key); });
        }
    } else if (event->type() == QEvent::KeyRelease && watched == Edit2) {
        Protect([this] { Edit2KeyUp(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm5::Edit1KeyDown(int Key) {
    if (IsEnter(Key)) {
        ApplyEffect();
    }
    if (Key == Qt::Key_F1) {
        LoadPicture();
    }
}

void TForm5::Edit2KeyDown(int Key) {
    if (IsEnter(Key)) {
        if (Selected().ownButton) {
            ResizeImage();
        } else {
            ApplyEffect();
        }
    }
    if (Key == Qt::Key_F1) {
        LoadPicture();
    }
}

// Edit4 answers the same keys as Edit1.
void TForm5::Edit4KeyDown(int Key) {
    Edit1KeyDown(Key);
}

void TForm5::ComboBox1KeyDown(int Key) {
    if (Key == Qt::Key_F1) {
        LoadPicture();
    }
}

} // namespace tonvik::ui
