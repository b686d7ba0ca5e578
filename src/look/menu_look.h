// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>
#include <functional>
#include <map>

class QMenu;

namespace tonvik::look {

class TMenuPainter;

// What a menu asks of its owner for each item: its size, and its painting.
using TMeasureItemEvent = std::function<void(int& Width, int& Height)>;
using TDrawItemEvent = std::function<void(const QString& Caption, QPainter& ACanvas,
                                          const QRect& ARect, bool Selected)>;
struct TMenuItemEvents {
    TMeasureItemEvent OnMeasureItem;
    TDrawItemEvent OnDrawItem;
};

// Lets the owner measure and paint every item of the menus bound to it; the menus keep
// the rest of their style (panel, sub-menu arrow, behaviour).
class TOwnerDrawMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style lives as long as `owner`, which must outlive the menus it is bound to.
    explicit TOwnerDrawMenuStyle(QObject* owner);

    void Bind(QMenu* menu, TMenuItemEvents items, TMenuItemEvents separators);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    const TMenuItemEvents* EventsFor(const QStyleOption* option, const QWidget* widget) const;

    std::map<const QWidget*, std::pair<TMenuItemEvents, TMenuItemEvents>> bindings_;
};

// The handlers of the pop-up menu: the top-level items, the sub-menu's items, the
// separator.
void Efekty1MeasureItem(int& Width, int& Height);
void OdbiciePoziom1MeasureItem(int& Width, int& Height);
void N1MeasureItem(int& Width, int& Height);
void Efekty1DrawItem(const TMenuPainter& MenuPainter, const QString& Caption, QPainter& ACanvas,
                     const QRect& ARect, bool Selected);
void OdbiciePoziom1DrawItem(const TMenuPainter& MenuPainter, const QString& Caption,
                            QPainter& ACanvas, const QRect& ARect, bool Selected);
void N1DrawItem(const TMenuPainter& MenuPainter, QPainter& ACanvas, const QRect& ARect,
                bool Selected);

// Binds the handlers above to `popup` and its sub-menu `subMenu`, painting with `painter`
// (which must outlive both menus).
TOwnerDrawMenuStyle* InstallMenuLook(QObject* owner, QMenu* popup, QMenu* subMenu,
                                     const TMenuPainter& painter);

} // namespace tonvik::look
