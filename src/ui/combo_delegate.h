#pragma once

#include <QStyledItemDelegate>

namespace tonvik::ui {

// Gives every entry of the effect list the same fixed height.
class TFixedHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TFixedHeightDelegate(int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}

    int ItemHeight() const { return itemHeight_; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), itemHeight_);
    }

private:
    int itemHeight_;
};

} // namespace tonvik::ui
