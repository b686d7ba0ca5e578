// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStyledItemDelegate>

class QComboBox;

namespace tonvik::look {

// The effect list's own look: white entries 40 pixels high with dark grey text, the
// selected one bold and blue inside a black frame. The same painting serves the open
// list (as its item delegate) and the closed face (through an event filter on the box).
class TEffectListLook : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 40;

    // Gives `combo` this look; the combo box owns it.
    static TEffectListLook* Install(QComboBox* combo);

    // Paints entry `Index` of the list into `Rect`.
    void ComboBox1DrawItem(QPainter& Canvas, int Index, const QRect& Rect, bool Selected) const;

    // Where the closed box shows its current entry: inside the 3-pixel border, left of
    // the drop-down arrow.
    QRect FaceRect() const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEffectListLook(QComboBox* combo);
    void PaintFace() const;

    QComboBox* combo_;
};

} // namespace tonvik::look
