#pragma once

class QWidget;

namespace tonvik::ui {

// The form keeps its fonts in points at 96 dots per inch; the window is laid out in
// pixels, so its fonts are given in pixels too. Families missing here fall back to a
// close sans family.
void UsePixelFonts(QWidget* root);

} // namespace tonvik::ui
