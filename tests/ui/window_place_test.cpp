// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "ui/window_place.h"

namespace tonvik::testing {
namespace {

// Runs a table of screen areas and window sizes through ui::CentredPosition and compares each
// returned top-left corner with a fixed point, covering windows that fit, nearly fit and exceed
// the area.
TEST(CentredPositionTest, CentresInTheFreeAreaAndKeepsTheTitleBarOnIt) {
    struct Case {
        const char* what;
        QRect area;
        QSize client;
        QSize frame;
        QPoint at;
    };
    // The frame counts only towards the fit, not the centring. In the 1000 x 820 row, y starts at
    // 410 - 392 = 18, but 18 + 785 + 30 overshoots 820, so it becomes 820 - 815 = 5. Where even
    // that falls short, the area's own left or top edge wins.
    const Case cases[] = {
        {"room enough: each half of the client size from the centre", QRect(0, 0, 1920, 1080),
         QSize(818, 785), QSize(2, 30), QPoint(551, 148)},
        {"a panel at the bottom moves the centre up", QRect(0, 0, 1920, 1040), QSize(818, 828),
         QSize(2, 30), QPoint(551, 106)},
        {"a second screen to the right", QRect(1920, 0, 1280, 1024), QSize(818, 785), QSize(2, 30),
         QPoint(2151, 120)},
        {"a laptop at 100 % with a top panel: the title bar under the panel",
         QRect(0, 32, 1366, 736), QSize(818, 785), QSize(2, 30), QPoint(274, 32)},
        {"2560 x 1600 at 200 %, full height", QRect(0, 0, 1280, 770), QSize(818, 828), QSize(2, 30),
         QPoint(231, 0)},
        {"just too tall to be centred: moved up to fit", QRect(0, 0, 1000, 820), QSize(818, 785),
         QSize(2, 30), QPoint(91, 5)},
        {"narrower than the window", QRect(100, 50, 640, 480), QSize(818, 785), QSize(),
         QPoint(100, 50)},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets later rows run after a mismatch, so the trace tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::CentredPosition(c.area, c.client, c.frame), c.at);
    }
}

} // namespace
} // namespace tonvik::testing
