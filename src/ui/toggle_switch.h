// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

namespace tonvik::ui {

enum class TToggleSwitchState { tssOff, tssOn };

// A two-state switch: a rounded track with a round thumb, then the caption of the state.
class TToggleSwitch : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString captionOn READ captionOn WRITE setCaptionOn)
    Q_PROPERTY(QString captionOff READ captionOff WRITE setCaptionOff)
    Q_PROPERTY(QColor thumbColor READ thumbColor WRITE setThumbColor)
public:
    explicit TToggleSwitch(QWidget* parent = nullptr);

    TToggleSwitchState State() const {
        return isChecked() ? TToggleSwitchState::tssOn : TToggleSwitchState::tssOff;
    }

    QString captionOn() const { return captionOn_; }
    void setCaptionOn(const QString& caption);
    QString captionOff() const { return captionOff_; }
    void setCaptionOff(const QString& caption);
    QColor thumbColor() const { return thumbColor_; }
    void setThumbColor(const QColor& color);

    QSize sizeHint() const override { return QSize(142, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString captionOn_;
    QString captionOff_;
    QColor thumbColor_ = Qt::blue;
};

} // namespace tonvik::ui
