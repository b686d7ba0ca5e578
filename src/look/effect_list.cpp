// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/effect_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "look/canvas.h"
#include "look/face.h"

namespace tonvik::look {

namespace {
const QColor kTextColour(50, 50, 50);
const QColor kSelectedTextColour(0, 0, 200);
constexpr int kFontPoints = 12;
constexpr int kTextLeft = 20;
constexpr int kTextTop = 8;
constexpr int kFaceBorder = 3;
constexpr int kVisibleEntries = 8;

// The open list as a drop-down of a few entries with a scroll bar, not as a pop-up over
// the box that some styles make as tall as the screen.
class TDropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

TEffectListLook::TEffectListLook(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

TEffectListLook* TEffectListLook::Install(QComboBox* combo) {
    auto* look = new TEffectListLook(combo);
    auto* style = new TDropDownListStyle;
    style->setParent(combo);
    combo->setStyle(style);
    combo->setMaxVisibleItems(kVisibleEntries);
    combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    combo->setItemDelegate(look);
    combo->installEventFilter(look);
    combo->update();
    return look;
}

void TEffectListLook::ComboBox1DrawItem(QPainter& Canvas, int Index, const QRect& Rect,
                                        bool Selected) const {
    Canvas.save();
    QFont font = PixelFont(Canvas.font(), kFontPoints);
    QColor textColour = kTextColour;
    Canvas.fillRect(Rect, Qt::white);
    if (Selected) {
        const QRect frame = Rect.adjusted(2, 2, -2, -2);
        FrameRect(Canvas, frame, Qt::black);
        FrameRect(Canvas, frame.adjusted(1, 1, -1, -1), Qt::black);
        textColour = kSelectedTextColour;
        font.setBold(true);
    }
    // The text keeps its place whether the entry is selected or not; it stays inside
    // the entry.
    Canvas.setClipRect(Rect, Qt::IntersectClip);
    Canvas.setFont(font);
    Canvas.setPen(textColour);
    const int top = kTextTop + DesignTopShift(font, kFormAscent);
    const QRect textRect(Rect.left() + kTextLeft, Rect.top() + top, Rect.width(), Rect.height());
    Canvas.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    combo_->itemText(Index));
    Canvas.restore();
}

QSize TEffectListLook::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
}

void TEffectListLook::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    ComboBox1DrawItem(*painter, index.row(), option.rect,
                      option.state.testFlag(QStyle::State_Selected));
}

QRect TEffectListLook::FaceRect() const {
    QStyleOptionComboBox option;
    option.initFrom(combo_);
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo_->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxArrow, combo_);
    QRect face = combo_->rect().adjusted(kFaceBorder, kFaceBorder, -kFaceBorder, -kFaceBorder);
    if (arrow.isValid() && arrow.left() > face.left()) {
        face.setRight(qMin(face.right(), arrow.left() - 1));
    }
    return face;
}

// The box's frame and arrow come from the style; the current entry is ours, selected
// while the box has the focus.
void TEffectListLook::PaintFace() const {
    QStylePainter painter(combo_);
    QStyleOptionComboBox option;
    option.initFrom(combo_);
    option.subControls = QStyle::SC_All;
    option.editable = false;
    option.frame = combo_->hasFrame();
    if (combo_->view() != nullptr && combo_->view()->isVisible()) {
        option.state |= QStyle::State_On;
    }
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (combo_->currentIndex() >= 0) {
        ComboBox1DrawItem(painter, combo_->currentIndex(), FaceRect(), combo_->hasFocus());
    }
}

bool TEffectListLook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo_ && event->type() == QEvent::Paint) {
        PaintFace();
        return true;
    }
    // Not the delegate's own filter: that one treats the box as an editor and eats its keys.
    return QObject::eventFilter(watched, event); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace tonvik::look
