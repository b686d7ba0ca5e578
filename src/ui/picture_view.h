// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "core/bitmap.h"
#include "system/page_warmer.h"

namespace tonvik::ui {

// The picture area (`Image1`): shows a copy of the working bitmap, stretched to fill the
// view or, when proportional, as large as fits with its aspect kept, from the top left.
// The scaled image is made by our own area-averaging scaler and cached: made again only
// when the picture, the mode or the size it is drawn at changes, never on every paint.
class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    // Takes a copy of the bitmap (a plain copy of its rows: 24- and 32-bit pictures are
    // scaled for the view as they are). Shown in sRGB when `icc` (the loaded file's
    // profile) says the colours are in another colour space.
    // `between`, when given, is called between pieces of the copy of a large picture (the
    // window handles its events there); meanwhile the view shows what it showed before.
    void Assign(const TBitmap& bitmap, const std::vector<std::uint8_t>& icc = {},
                const std::function<void()>& between = {});
    // The same for a picture that carries its file's transparency (see ToQImageWithAlpha):
    // where it is transparent, the window's colour shows through. Scaled by the same
    // scaler, on its premultiplied colours.
    void AssignTransparent(const TBitmap& bitmap, const std::vector<std::uint8_t>& paletteAlpha,
                           const std::vector<std::uint8_t>& icc = {});
    void SetProportional(bool proportional);
    bool Proportional() const { return proportional_; }

    // The full-size picture shown, as an opaque image of its own (a transparent one over
    // the window's colour), and where it is drawn.
    QImage Picture() const;
    QRect DestRect() const;
    // How often the picture was scaled for painting; a repaint alone does not scale.
    int ScaleCount() const { return scaleCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Double clicks on the picture are not the form's.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Invalidate();
    // Faults in, in the background, the part of `room` (picture_'s memory made ready for
    // a 32-bit picture) that the picture now shown does not fill.
    void WarmRest(std::span<std::uint8_t> room);
    void CopyInPieces(const TBitmap& bitmap, const std::function<void()>& between);

    TBitmap picture_;
    PageWarmer restWarmer_;         // stopped before picture_ changes or goes
    bool transparent_ = false;      // picture_ holds premultiplied colours and their opacity
    std::vector<std::uint8_t> icc_; // the colour profile of picture_'s values
    QImage scaled_;
    QRect scaledDest_; // where scaled_ was last drawn
    bool copying_ = false;
    bool scaledValid_ = false;
    bool proportional_ = false;
    int scaleCount_ = 0;
};

// The rectangle a picture of `picture` size takes in a view of `view` size: the whole
// view, or, when proportional, the largest rectangle of the picture's aspect that fits,
// at the top left.
QRect FitRect(QSize picture, QSize view, bool proportional);

} // namespace tonvik::ui
