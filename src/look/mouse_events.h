// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>
#include <map>

class QWidget;

namespace tonvik::look {

// Calls a control's OnMouseMove for every move of the mouse over it (with or without a
// button down) and its OnMouseLeave when the mouse leaves it.
class TMouseEvents : public QObject {
    Q_OBJECT
public:
    explicit TMouseEvents(QObject* parent = nullptr) : QObject(parent) {}

    void Bind(QWidget* control, std::function<void()> OnMouseMove,
              std::function<void()> OnMouseLeave);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TEvents {
        std::function<void()> OnMouseMove;
        std::function<void()> OnMouseLeave;
    };
    std::map<const QObject*, TEvents> bindings_;
};

} // namespace tonvik::look
