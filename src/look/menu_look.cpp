// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look/menu_look.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "look/canvas.h"
#include "look/face.h"
#include "look/menu_painter.h"

namespace tonvik::look {

namespace {
// Gives two menus items whose size and painting come from handlers instead of from the platform's
// style. InstallMenuLook sets the menus' font, creates the style and binds a set of handlers to
// each menu. When Qt then measures or draws, the style looks the menu up in bindings_ through
// EventsFor and calls the handler it finds. Whatever has no complete pair of handlers goes on to
// QProxyStyle, so an unbound widget looks as it did before.
constexpr int kArrowSize = 9;
const QColor kMenuFrame(150, 150, 150);

// The window's face rather than the desktop's, whose common default is too wide for the
// fixed item widths once the caption is bold.
void UseMenuFace(QMenu* menu) {
    QFont font = menu->font();
    font.setFamilies({FaceFamily()});
    menu->setFont(font);
}
} // namespace

TOwnerDrawMenuStyle::TOwnerDrawMenuStyle(QObject* owner) {
    // QProxyStyle's constructors take a base style, not a parent, and QWidget::setStyle does not
    // take ownership, so this line alone decides who deletes the style.
    setParent(owner);
}

void TOwnerDrawMenuStyle::Bind(QMenu* menu, TMenuItemEvents items, TMenuItemEvents separators) {
    // Binding a menu again replaces its handlers. The entry goes in before setStyle so that
    // anything the menu asks during the switch already finds it.
    bindings_[menu] = {std::move(items), std::move(separators)};
    menu->setStyle(this);
}

// Null means "leave it to the platform": the option is not a menu item, the widget is not bound,
// or one of the two handlers is empty. Both are required, since an item measured by one side and
// painted by the other would not fit its rectangle.
const TMenuItemEvents* TOwnerDrawMenuStyle::EventsFor(const QStyleOption* option,
                                                      const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto found = bindings_.find(widget);
    if (item == nullptr || found == bindings_.end()) {
        return nullptr;
    }
    const TMenuItemEvents& events = item->menuItemType == QStyleOptionMenuItem::Separator
                                        ? found->second.second
                                        : found->second.first;
    return events.OnMeasureItem && events.OnDrawItem ? &events : nullptr;
}

QSize TOwnerDrawMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& size, const QWidget* widget) const {
    if (type == CT_MenuItem) {
        if (const TMenuItemEvents* events = EventsFor(option, widget)) {
            // The handler starts from the size Qt worked out, so one that sets only the height
            // would keep the natural width.
            int width = size.width();
            int height = size.height();
            events->OnMeasureItem(width, height);
            return QSize(width, height);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int TOwnerDrawMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                     const QWidget* widget) const {
    // A thin frame keeps the white items apart from a light picture behind the menu.
    if (metric == PM_MenuPanelWidth && bindings_.count(widget) != 0) {
        return 1;
    }
    // Past the right edge of an item comes the frame; the sub-menu starts just after it,
    // not over it.
    if (metric == PM_SubMenuOverlap && bindings_.count(widget) != 0) {
        // Asked through this same function, which gives 1 for a bound menu, so a change to the
        // frame's width moves the sub-menu with it.
        return pixelMetric(PM_MenuPanelWidth, option, widget);
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void TOwnerDrawMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameMenu && bindings_.count(widget) != 0) {
        // Only the outline is drawn here, and the return keeps the platform's own frame from
        // covering it.
        FrameRect(*painter, option->rect, kMenuFrame);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TOwnerDrawMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
    // Other elements, such as a menu's empty area, skip the lookup and stay with the platform.
    const TMenuItemEvents* events = element == CE_MenuItem ? EventsFor(option, widget) : nullptr;
    if (events == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The plain cast holds because EventsFor returns handlers only after qstyleoption_cast has
    // accepted this option.
    const auto* item = static_cast<const QStyleOptionMenuItem*>(option);
    const bool selected = item->state.testFlag(State_Selected);
    events->OnDrawItem(item->text, *painter, item->rect, selected);
    // The arrow of an item that opens a sub-menu is the platform's, drawn over the item.
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow = *option;
        // For an item 155 wide and 40 high at (0, 0), right() is 154 and the centre is at y 19, so
        // the arrow takes x 145 to 151 and y 15 to 23, which leaves three pixels free at the right
        // edge.
        arrow.rect = QRect(item->rect.right() - kArrowSize,
                           item->rect.center().y() - kArrowSize / 2, kArrowSize - 2, kArrowSize);
        arrow.state &= ~State_Selected;
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

void Efekty1MeasureItem(int& Width, int& Height) {
    Width = 170;
    Height = 40;
}

void OdbiciePoziom1MeasureItem(int& Width, int& Height) {
    Width = 155;
    Height = 40;
}

// As wide as the top-level items, so a separator never widens the menu.
void N1MeasureItem(int& Width, int& Height) {
    Width = 170;
    Height = 10;
}

void Efekty1DrawItem(const TMenuPainter& MenuPainter, const QString& Caption, QPainter& ACanvas,
                     const QRect& ARect, bool Selected) {
    MenuPainter.PaintItem(Caption, ACanvas, ARect, Selected);
}

void OdbiciePoziom1DrawItem(const TMenuPainter& MenuPainter, const QString& Caption,
                            QPainter& ACanvas, const QRect& ARect, bool Selected) {
    MenuPainter.PaintItem(Caption, ACanvas, ARect, Selected);
}

void N1DrawItem(const TMenuPainter& MenuPainter, QPainter& ACanvas, const QRect& ARect,
                bool Selected) {
    // In a separator 170 wide at x 0 the line goes from x 20 to x 150, 4 pixels below the top of
    // its 10.
    MenuPainter.PaintSeparator(ACanvas, ARect, Selected, Qt::black, 20, 20, 4);
}

TOwnerDrawMenuStyle* InstallMenuLook(QObject* owner, QMenu* popup, QMenu* subMenu,
                                     const TMenuPainter& painter) {
    // The handlers keep the painter's address, not a copy, so later calls of Configure or SetFrame
    // show at the next paint.
    const TMenuPainter* p = &painter;
    UseMenuFace(popup);
    UseMenuFace(subMenu);
    auto* style = new TOwnerDrawMenuStyle(owner);
    style->Bind(popup,
                {Efekty1MeasureItem,
                 [p](const QString& caption, QPainter& canvas, const QRect& rect, bool selected) {
                     Efekty1DrawItem(*p, caption, canvas, rect, selected);
                 }},
                {N1MeasureItem, [p](const QString&, QPainter& canvas, const QRect& rect,
                                    bool selected) { N1DrawItem(*p, canvas, rect, selected); }});
    style->Bind(subMenu,
                {OdbiciePoziom1MeasureItem,
                 [p](const QString& caption, QPainter& canvas, const QRect& rect, bool selected) {
                     OdbiciePoziom1DrawItem(*p, caption, canvas, rect, selected);
                 }},
                {});
    // The sub-menu was bound with empty separator handlers, so EventsFor gives null for its
    // separators and the platform draws them. The caller must not delete the style, as `owner`
    // does.
    return style;
}

} // namespace tonvik::look
