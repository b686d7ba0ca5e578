// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "look/effect_list.h"
#include "look/hint_control.h"
#include "look/hint_look.h"
#include "look/hint_window.h"
#include "pixels.h"
#include "ui/form.h"

namespace tonvik::testing {
namespace {

using look::HintLook;

// Runs the real form and checks how its menus, hints, effect list and switch look and behave on
// screen. The fixture shows and activates a new form for each test and finds its parts by object
// name. The hint tests move the mouse, read the sizes this leaves in the global HintLook, then
// poll ShownHint until the hint window comes up after its pause. Menus, list and switch are
// grabbed as images or measured by their geometry; the placing of a hint is also tested on plain
// rectangles, without a window.
const QColor kBlack(0, 0, 0);
const QColor kGrey(50, 50, 50);
const QColor kBlue(0, 0, 200);

class FormLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the name different between test programs that run at the same time.
        form = std::make_unique<ui::TForm5>(
            nullptr, "TONVIK-LOOK-TEST-" + std::to_string(QCoreApplication::applicationPid()));
        ASSERT_FALSE(form->TerminateRequested());
        form->show();
        form->activateWindow();
        // Being exposed is not enough here: the tests that move the keyboard focus need the window
        // to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Reports a missing child and returns null, since an ASSERT cannot be used in a function with
    // a result.
    template <class T> T* Find(const char* name) const {
        T* found = form->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QMenu* Menu(const char* name) const { return Find<QMenu>(name); }
    QAction* Action(const char* name) const { return Find<QAction>(name); }

    // A hint is a window of its own, so it is sought among the application's top-level widgets
    // rather than under the form. Null means that none is visible now, which lets the tests call
    // this repeatedly while they wait. The window is not the caller's to delete.
    static look::TMyHintWindow* ShownHint() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* hint = qobject_cast<look::TMyHintWindow*>(window);
            if (hint != nullptr && hint->isVisible()) {
                return hint;
            }
        }
        return nullptr;
    }

    std::unique_ptr<ui::TForm5> form;
};

TEST_F(FormLookTest, WindowHasItsIconAndTheEffectListItsLook) {
    const QList<QSize> sizes = form->windowIcon().availableSizes();
    for (int size : {256, 128, 96, 72, 64, 48, 32, 24, 16}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    auto* combo = Find<QComboBox>("ComboBox1");
    EXPECT_NE(qobject_cast<look::TEffectListLook*>(combo->itemDelegate()), nullptr);
}

TEST_F(FormLookTest, PopupMenuItemsHaveTheirSizesAndTheConfiguredLook) {
    QMenu* popup = Menu("PopupMenu1");
    for (const char* name : {"ZapiszjakoJPEG1", "ZapiszjakoPNG1", "ZapiszjakoBMP1", "Wyostrzyj1",
                             "Zastosuj1", "InfoZmiany1"}) {
        EXPECT_EQ(popup->actionGeometry(Action(name)).size(), QSize(170, 40)) << name;
    }
    // A sub-menu takes its place in the parent through its menuAction(), so that is the item to
    // measure.
    EXPECT_EQ(popup->actionGeometry(Menu("Efekty1")->menuAction()).size(), QSize(170, 40));
    EXPECT_EQ(popup->actionGeometry(Action("N1")).size(), QSize(170, 10));
    // A hidden item must take up no room in the menu.
    EXPECT_TRUE(popup->actionGeometry(Action("ZapiszjakoICO1")).isEmpty());
    for (QAction* item : Menu("Efekty1")->actions()) {
        EXPECT_EQ(Menu("Efekty1")->actionGeometry(item).size(), QSize(155, 40));
    }

    popup->popup(form->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    // Highlights the item without the mouse, so the grab does not depend on where the pointer is.
    popup->setActiveAction(Action("InfoZmiany1"));
    const QImage image = popup->grab().toImage();
    const QRect active = popup->actionGeometry(Action("InfoZmiany1"));
    EXPECT_TRUE(FrameIs(image, active, kBlack));
    EXPECT_TRUE(FrameIs(image, active.adjusted(1, 1, -1, -1), kBlack));
    EXPECT_GT(CountColour(image, active, kBlue), 20);
    for (const char* name : {"ZapiszjakoJPEG1", "Wyostrzyj1", "Zastosuj1"}) {
        const QRect rect = popup->actionGeometry(Action(name));
        EXPECT_GT(CountColour(image, rect, kGrey), 20) << name;
        // Only the highlighted item has a black frame; on the others any black pixel is an error.
        EXPECT_EQ(CountColour(image, rect, kBlack), 0) << name;
    }
    // The separator is 170 wide, so with 130 black pixels in all its line cannot run from edge to
    // edge.
    EXPECT_EQ(CountColour(image, popup->actionGeometry(Action("N1")), kBlack), 130);
    popup->hide();
}

TEST_F(FormLookTest, HoverSetsHintLookAndPlacesTheHintByTheControlUnderTheMouse) {
    // The values HintLook must hold before any control has been hovered over.
    EXPECT_EQ(HintLook.BaseRed, 250);
    EXPECT_EQ(HintLook.BaseBlue, 100);
    EXPECT_EQ(HintLook.FadeStart, 255);
    auto* hints = form->findChild<look::THintControl*>();
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->HintHidePause, 30000);

    // Full height, and placed so that both hints fit on the offscreen screen.
    form->SetClientHeight(ui::TForm5::kFullHeight);
    form->move(-500, -700);
    auto* edit1 = Find<QLineEdit>("Edit1");
    auto* edit2 = Find<QLineEdit>("Edit2");
    // Edit2 has to be visible before the mouse can be moved onto it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit2->isVisible(); }));

    const QPoint over1(30, 10);
    QTest::mouseMove(edit1, over1);
    // Read straight after the move, without waiting: the control sets these values while it
    // handles the move, well before the hint appears.
    EXPECT_EQ(HintLook.HintShift, 100);
    EXPECT_EQ(HintLook.HintWidth, 700);
    EXPECT_EQ(HintLook.HintHeight, 48);
    look::TMyHintWindow* hint = nullptr;
    // The condition also stores the window it finds, so hint is valid once the wait succeeds. The
    // limit of 3000 ms has to cover the pause before a hint is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (hint = ShownHint()) != nullptr; }, 3000));
    EXPECT_EQ(hint->Caption(), edit1->toolTip());
    const QPoint mouse1 = edit1->mapToGlobal(over1);
    // The hint may be visible before it has its full size, so the size is waited for before the
    // whole geometry is compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint->size() == QSize(700, 48); }));
    // The shift of 100 moves the hint left of the mouse, and its top stands 20 pixels below the
    // pointer.
    EXPECT_EQ(hint->geometry(), QRect(mouse1 + QPoint(-100, 20), QSize(700, 48)));

    // Straight on to Edit2: its move puts the shift back before its hint is asked for.
    const QPoint over2(20, 12);
    QTest::mouseMove(edit2, over2);
    // The first hint must be gone at once. This also makes sure that the wait below finds the new
    // hint and not the old one.
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(HintLook.HintShift, 0);
    EXPECT_EQ(HintLook.HintWidth, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (hint = ShownHint()) != nullptr; }, 3000));
    EXPECT_EQ(hint->Caption(), edit2->toolTip());
    const QPoint mouse2 = edit2->mapToGlobal(over2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint->size() == QSize(500, 48); }));
    // With the shift back at 0 the hint starts at the mouse's own column.
    EXPECT_EQ(hint->geometry(), QRect(mouse2 + QPoint(0, 20), QSize(500, 48)));

    // Leaving sets the size back to nothing but keeps the shift.
    QTest::mouseMove(form.get(), QPoint(300, 300));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(HintLook.HintWidth, 0);
    EXPECT_EQ(HintLook.HintHeight, 0);
    EXPECT_EQ(HintLook.HintShift, 0);
}

// Near the bottom of the screen the hint stands above the mouse, never under the pointer,
// and stays up.
TEST_F(FormLookTest, NearTheBottomEdgeTheHintStandsAboveTheMouse) {
    const QRect area = form->screen()->availableGeometry();
    auto* edit1 = Find<QLineEdit>("Edit1");
    const QPoint over(30, 10);
    form->move(-500, 0);
    // Moves the form down by what the point in Edit1 still lacks to lie 10 pixels above the last
    // row. If that row is 599 and the point is at 200, the form moves by 389 and the point comes
    // to 589.
    form->move(form->pos() + QPoint(0, area.bottom() - 10 - edit1->mapToGlobal(over).y()));
    const QPoint mouse = edit1->mapToGlobal(over);
    // The geometry expected below holds only if the form really went where it was sent.
    ASSERT_EQ(mouse.y(), area.bottom() - 10);
    QTest::mouseMove(edit1, over);
    look::TMyHintWindow* hint = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (hint = ShownHint()) != nullptr; }, 3000));
    // Only 10 rows are left under the mouse, so the hint goes above it. A top 51 above the mouse
    // and a height of 48 put its last row 4 above the pointer, with three free rows between them.
    EXPECT_EQ(hint->geometry(), QRect(mouse.x() - 100, mouse.y() - 51, 700, 48));
    // Gives pending events time to arrive; a hint that had come up under the pointer could be
    // taken down by them.
    QTest::qWait(50);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->geometry().bottom(), mouse.y() - 4);
    QTest::mouseMove(form.get(), QPoint(300, 300));
}

TEST(PlaceHintTest, StaysOnTheAreaAndGoesAboveTheMouseWhereBelowHasNoRoom) {
    const QRect area(0, 0, 800, 600);
    struct Case {
        const char* what;
        QRect wanted;
        QRect placed;
    };
    // The wanted top is 20 below the mouse. At 580 a hint 48 high would end at 628, past 600, so
    // it goes to 560 - 51 = 509; at 552 it ends at exactly 600 and stays. Sideways it is only
    // pushed back: 800 - 500 = 300 at the right edge, 0 at the left.
    const Case cases[] = {
        {"room below", QRect(100, 320, 500, 48), QRect(100, 320, 500, 48)},
        {"past the right edge", QRect(500, 320, 500, 48), QRect(300, 320, 500, 48)},
        {"past the left edge", QRect(-40, 320, 220, 80), QRect(0, 320, 220, 80)},
        {"no room below: above the mouse at 560", QRect(100, 580, 500, 48),
         QRect(100, 509, 500, 48)},
        {"the last pixel row", QRect(100, 619, 170, 48), QRect(100, 548, 170, 48)},
        {"just fits below", QRect(100, 552, 170, 48), QRect(100, 552, 170, 48)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(look::PlaceHint(c.wanted, area), c.placed);
    }
}

// Moving inside a control neither moves the hint nor shows it again; leaving and coming
// back shows it once more.
TEST_F(FormLookTest, TheHintShowsOncePerEntryAndNeverFollowsTheMouse) {
    form->move(-300, -700);
    auto* edit1 = Find<QLineEdit>("Edit1");
    QTest::mouseMove(edit1, QPoint(10, 10));
    look::TMyHintWindow* hint = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (hint = ShownHint()) != nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hint->size() == QSize(700, 48); }));
    const QRect placed = hint->geometry();
    int resizes = 0;
    int shows = 0;
    // Counts the events that resizing or showing the hint again would cause. A local class cannot
    // use the function's variables, so it is given pointers to them.
    struct Counter : QObject {
        int* resizes;
        int* shows;
        bool eventFilter(QObject*, QEvent* event) override {
            *resizes += event->type() == QEvent::Resize ? 1 : 0;
            *shows += event->type() == QEvent::Show ? 1 : 0;
            // False passes the event on, so watching does not change what the hint does.
            return false;
        }
    } counter;
    counter.resizes = &resizes;
    counter.shows = &shows;
    // Installed only after the hint is up and has its full size, so its first appearance is not
    // counted.
    hint->installEventFilter(&counter);
    for (int x : {20, 40, 60}) {
        QTest::mouseMove(edit1, QPoint(x, 12));
        QTest::qWait(900); // past the pause after which a hint would come up
    }
    EXPECT_EQ(hint->geometry(), placed);
    EXPECT_TRUE(hint->isVisible());
    // The geometry alone would not show a hint that was hidden and shown again in the same place;
    // the counts do.
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(shows, 0);

    QTest::mouseMove(form.get(), QPoint(300, 300));
    EXPECT_FALSE(hint->isVisible());
    QTest::mouseMove(edit1, QPoint(50, 12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hint->isVisible(); }, 3000)) << "a new entry";
    // The filter is a local and the hint may outlive it, so it is taken off before the function
    // ends.
    hint->removeEventFilter(&counter);
}

TEST_F(FormLookTest, TheOpenListShowsEightEntriesWithAScrollBar) {
    auto* combo = Find<QComboBox>("ComboBox1");
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Eight entries of 40 pixels make 320.
    EXPECT_EQ(view->viewport()->height(), 8 * 40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->isVisible(); }));
    // A range above zero means that there are more entries than the eight in view.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    // The borders of the list's window may add at most 10 pixels to the entries.
    EXPECT_LE(view->window()->height(), 8 * 40 + 10);
    combo->hidePopup();
}

TEST_F(FormLookTest, TheSubMenuOpensBesideItsParentWithoutOverlap) {
    QMenu* popup = Menu("PopupMenu1");
    QMenu* sub = Menu("Efekty1");
    popup->popup(form->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    popup->setActiveAction(sub->menuAction());
    // The right arrow opens the sub-menu of the active item, so that item has to be set first.
    QTest::keyClick(popup, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    // QRect::right() is the last column inside the parent. For a menu at 100 that is 170 wide it
    // is 269, and the sub-menu must start at 270.
    EXPECT_EQ(sub->geometry().left(), popup->geometry().right() + 1);
    sub->hide();
    popup->hide();
}

TEST_F(FormLookTest, TheSwitchsFocusFrameKeepsClearOfItsCaption) {
    QWidget* toggle = Find<QWidget>("ToggleSwitch1");
    // The caption differs between on and off, so the distance is measured in both states.
    for (bool on : {false, true}) {
        toggle->setProperty("checked", on);
        // Moves the focus elsewhere, so that the first grab shows the switch without its frame.
        Find<QWidget>("Button1")->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toggle->hasFocus(); }));
        const QImage plain = toggle->grab().toImage();
        toggle->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return toggle->hasFocus(); }));
        const QImage focused = toggle->grab().toImage();
        // The frame is what focus adds; the caption is the ink right of the track.
        const QColor back = plain.pixelColor(plain.width() - 1, 0);
        // Larger than the distances that occur inside the switch, so the first one measured
        // replaces it.
        int nearest = 1000;
        int framePixels = 0;
        for (int fy = 0; fy < plain.height(); ++fy) {
            for (int fx = 0; fx < plain.width(); ++fx) {
                // Pixels that are the same in both grabs are not part of the frame.
                if (plain.pixel(fx, fy) == focused.pixel(fx, fy)) {
                    continue;
                }
                ++framePixels;
                for (int y = 0; y < plain.height(); ++y) {
                    // The caption starts at column 46, after the track of 40 and the gap of 6. It
                    // is looked for in the grab without focus, where the frame cannot be mistaken
                    // for it.
                    for (int x = 46; x < plain.width(); ++x) {
                        if (plain.pixelColor(x, y) != back) {
                            // The larger of the two differences counts, so diagonal neighbours are
                            // 1 apart and touch. A frame pixel at (50, 3) and an inked one at (52,
                            // 4) are 2 apart, with one pixel clear between them.
                            nearest =
                                std::min(nearest, std::max(std::abs(x - fx), std::abs(y - fy)));
                        }
                    }
                }
            }
        }
        // Without a frame nearest would stay at 1000 and the next check would pass on nothing, so
        // a frame must have been found.
        EXPECT_GT(framePixels, 20) << on;
        EXPECT_GE(nearest, 2) << on << ": the frame touches the caption";
    }
}

} // namespace
} // namespace tonvik::testing
