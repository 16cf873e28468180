// The About box and the settings dialog driven by synthetic events through
// a frame: their layouts, which presses and releases report, the width drag
// of the settings, what reaches the views beneath, and their look at zoom 1
// and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/color_hex.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// With the About box's website link at (340, 351, 684, 367) this gives (512, 359), well inside, so
// rounding at an edge cannot decide whether a click hits.
CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The expected edges are products with 0.8, which doubles do not hold exactly, so each side is
// compared within 1e-9 instead of with ==.
void ExpectNear(const CRect& got, const CRect& want) {
    EXPECT_NEAR(got.left, want.left, 1e-9);
    EXPECT_NEAR(got.top, want.top, 1e-9);
    EXPECT_NEAR(got.right, want.right, 1e-9);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-9);
}

// A dialog over a view that counts what gets through.
template <class Dialog>
class OverlayTest : public ::testing::Test {
protected:
    // Passes on whatever the dialog's constructor takes after the rectangle: nothing for the About
    // box, the scale for the settings. Each test has to call it first, because TearDown uses the
    // frame without a null check.
    template <class... Args>
    void Make(Args... args) {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        // Added before the dialog and equally large, so it lies under the dialog everywhere:
        // whatever the dialog does not take arrives here and is counted.
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        frame->addView(beneath);
        dialog = new Dialog(CRect(0, 0, 1024, 754), args...);
        frame->addView(dialog);
    }
    void TearDown() override { frame->close(); }
    // Sends a single move, already at the end point, and releases there. With from equal to to it
    // amounts to a click with a move in between.
    void Drag(CPoint from, CPoint to) {
        frame->platformOnMouseDown(from, kLButton);
        frame->platformOnMouseMoved(to, kLButton);
        frame->platformOnMouseUp(to, kLButton);
    }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    Dialog* dialog = nullptr;
};

using AboutTest = OverlayTest<AboutDialog>;
using SettingsTest = OverlayTest<SettingsDialog>;

TEST_F(AboutTest, LinksReportOnReleaseInsideAndEverythingElseStaysWithTheBox) {
    Make();
    int website = 0, manual = 0;
    dialog->onOpenWebsite = [&] { ++website; };
    dialog->onOpenManual = [&] { ++manual; };
    const AboutLayout l = LayoutAboutDialog(dialog->getViewSize());
    // The panel is 380 by 280 and centred: (1024 - 380) / 2 = 322 and (754 - 280) / 2 = 237. The
    // link below keeps 18 px from both panel sides, 322 + 18 = 340 and 702 - 18 = 684.
    EXPECT_EQ(l[kAboutPanel], CRect(322, 237, 702, 517));
    EXPECT_EQ(l[kAboutWebsiteLink], CRect(340, 351, 684, 367));
    EXPECT_EQ(dialog->AboutRect(AboutDialog::kCloseItem), l[kAboutClose]);
    EXPECT_TRUE(dialog->AboutRect(AboutDialog::kNoItem).isEmpty());

    dialog->show("version 1.24 (18)");
    // The title lies inside the panel but is no link, so a press or release there must neither
    // report nor count as a click outside, which would close the box.
    const CPoint away = Centre(l[kAboutTitle]);
    struct Case {
        const char* what;
        CPoint down, up;
        int website, manual;
    } const cases[] = {
        {"website", Centre(l[kAboutWebsiteLink]), Centre(l[kAboutWebsiteLink]), 1, 0},
        {"manual", Centre(l[kAboutManualLink]), Centre(l[kAboutManualLink]), 0, 1},
        {"released off the link", Centre(l[kAboutWebsiteLink]), away, 0, 0},
        {"pressed elsewhere", away, Centre(l[kAboutWebsiteLink]), 0, 0},
        {"the support address is no link", Centre(l[kAboutSupportText]), Centre(l[kAboutSupportText]), 0, 0},
    };
    // The box is shown once for all the cases, so each must leave it open for the next. Only the
    // counters start afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        website = manual = 0;
        Drag(c.down, c.up);
        EXPECT_EQ(website, c.website);
        EXPECT_EQ(manual, c.manual);
        EXPECT_TRUE(dialog->isOpen());
    }
    // Off the link and back before the release still reports.
    website = 0;
    frame->platformOnMouseDown(Centre(l[kAboutWebsiteLink]), kLButton);
    frame->platformOnMouseMoved(away, kLButton);
    // Leaving the link clears this flag but keeps the press itself. That is why coming back sets
    // the link up to report again, while a press begun elsewhere never does.
    EXPECT_FALSE(dialog->pressedInside);
    frame->platformOnMouseMoved(Centre(l[kAboutWebsiteLink]), kLButton);
    frame->platformOnMouseUp(Centre(l[kAboutWebsiteLink]), kLButton);
    EXPECT_EQ(website, 1);

    Wheel(*frame, away, 1);
    Click(*frame, away, kRButton);
    EXPECT_TRUE(dialog->isOpen());
    Click(*frame, Centre(l[kAboutClose]));
    EXPECT_FALSE(dialog->isOpen());
    // The cross has just closed the box, so it has to be shown again before the other way of
    // closing, a click outside the panel, can be tried.
    dialog->show("v");
    Click(*frame, CPoint(10, 10));  // outside the panel
    EXPECT_FALSE(dialog->isOpen());
    // The counters are not reset during the test, so zero here covers the link presses, the wheel,
    // the right click and both closing clicks together.
    EXPECT_EQ(beneath->presses, 0);
    EXPECT_EQ(beneath->wheels, 0);
    Click(*frame, CPoint(10, 10));
    EXPECT_EQ(beneath->presses, 1) << "closed, clicks reach the panels";
}

TEST(SettingsLayout, PanelRowsAndTexts) {
    // At scale 0.8 the panel is 672 wide, leaving (1024 - 672) / 2 = 176 on each side. It is 196.2
    // high with the sequencer rows and 114.6 without them.
    const SettingsLayout shown = LayoutSettingsDialog(CRect(0, 0, 1024, 754), 0.8, true);
    ExpectNear(shown[kSettingsPanel], CRect(176, (754 - 196.2) / 2, 848, (754 + 196.2) / 2));
    const SettingsLayout hidden = LayoutSettingsDialog(CRect(0, 0, 1024, 335), 0.8, false);
    EXPECT_NEAR(hidden[kSettingsPanel].getHeight(), 114.6, 1e-9);
    // Rows left out get empty rectangles instead of missing entries, so code may index the layout
    // by any item and still find nothing to hit there.
    EXPECT_TRUE(hidden[kSettingsWidthBox].isEmpty());
    EXPECT_TRUE(hidden[kSettingsTip3].isEmpty());
    // The swatch is measured from the panel's own top, which moves with the window's height. Its
    // size is 104 by 25.6, that is 130 by 32 at scale 0.8.
    ExpectNear(hidden[kSettingsSwatch], CRect(176 + 14.4 + 123.2, hidden[kSettingsPanel].top + 14.4 + 59.2 + 1,
                                              176 + 14.4 + 227.2, hidden[kSettingsPanel].top + 14.4 + 59.2 + 26.6));
    EXPECT_EQ(SettingsTipsText(2), "Desktop/Laptop recommendation: 2000");
    EXPECT_EQ(SettingsTipsText(1), "or a smaller UI and see everything.");
    struct Case {
        std::int32_t colour;
        const char* text;
    } const colours[] = {{0x5394A7, "5394a7"}, {0x1000000, "ffffff"}, {-4, "000000"}, {0xA, "00000a"}};
    // Values outside 0 to 0xFFFFFF are clamped: 0x1000000, one too many, becomes ffffff and -4
    // becomes 000000. Small values are padded, so 0xA still gives six digits.
    for (const Case& c : colours) EXPECT_EQ(vst3::FormatColorHex(c.colour), c.text);
}

TEST_F(SettingsTest, WidthDragsInStepsOfFiftyAndReportsOnRelease) {
    Make(0.8);
    std::vector<std::int32_t> widths;
    // Stores the reported width back in the dialog, as an owner would. This relies on
    // setUiMaxWidth not reporting by itself; otherwise the callback would call itself again.
    dialog->onMaxWidthChanged = [&](std::int32_t w) {
        widths.push_back(w);
        dialog->setUiMaxWidth(w);
    };
    const CPoint box = Centre(dialog->Layout()[kSettingsWidthBox]);
    // Up is wider. The last case starts between two steps: 12 px is worth 100, which would give
    // 1625, but 1650 is expected, a multiple of 50.
    struct Case {
        const char* what;
        std::int32_t start;
        double dy;  // the drag, downwards
        std::int32_t shown;
        std::vector<std::int32_t> reported;
    } const cases[] = {
        {"12 px up is two steps", 1500, -12, 1600, {1600}}, {"down", 1500, 25, 1350, {1350}},
        {"never below 1000", 1100, 400, 1000, {1000}},      {"never above 2000", 1900, -400, 2000, {2000}},
        {"too small to step", 1500, -3, 1500, {}},          {"odd start ends on a step", 1525, -12, 1650, {1650}},
    };
    dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        widths.clear();
        dialog->setUiMaxWidth(c.start);
        frame->platformOnMouseDown(box, kLButton);
        frame->platformOnMouseMoved(CPoint(box.x, box.y + c.dy), kLButton);
        // The new width already shows while the button is held, and the callback runs only at the
        // release. A drag that changes nothing, such as 3 px, reports nothing.
        EXPECT_EQ(dialog->ShownWidth(), c.shown);
        frame->platformOnMouseUp(CPoint(box.x, box.y + c.dy), kLButton);
        EXPECT_EQ(widths, c.reported);
        EXPECT_FALSE(dialog->widthDrag);
    }
    // A double click sets 2000, once.
    widths.clear();
    // The first double click goes from 1200 to 2000 and the callback stores it. The second finds
    // 2000 already set, so the list holds one entry and not two.
    dialog->setUiMaxWidth(1200);
    frame->platformOnMouseDown(box, CButtonState(kLButton | kDoubleClick));
    frame->platformOnMouseUp(box, kLButton);
    frame->platformOnMouseDown(box, CButtonState(kLButton | kDoubleClick));
    frame->platformOnMouseUp(box, kLButton);
    EXPECT_EQ(widths, std::vector<std::int32_t>{2000});

    // A cancelled drag ends: a later press elsewhere, move and release
    // reports no width from the old start.
    widths.clear();
    dialog->setUiMaxWidth(1500);
    frame->platformOnMouseDown(box, kLButton);
    frame->platformOnMouseMoved(CPoint(box.x, box.y - 30), kLButton);
    dialog->onMouseCancel();
    EXPECT_FALSE(dialog->widthDrag);
    // Cancelling drops the width shown during the drag and returns to the 1500 it began with,
    // without a report.
    EXPECT_EQ(dialog->ShownWidth(), 1500);
    // The label takes no width drag of its own, so a change after these 60 px could only come from
    // the cancelled drag still being alive.
    const CPoint label = Centre(dialog->Layout()[kSettingsWidthLabel]);
    frame->platformOnMouseDown(label, kLButton);
    frame->platformOnMouseMoved(CPoint(label.x, label.y - 60), kLButton);
    frame->platformOnMouseUp(CPoint(label.x, label.y - 60), kLButton);
    EXPECT_TRUE(widths.empty());
    EXPECT_EQ(dialog->ShownWidth(), 1500);

    // Without the sequencer the width box does not react.
    dialog->setSequencerShown(false);
    // The point was worked out while the box was still shown, so this presses where it used to be.
    frame->platformOnMouseDown(box, kLButton);
    EXPECT_FALSE(dialog->widthDrag);
    frame->platformOnMouseUp(box, kLButton);
}

TEST_F(SettingsTest, TheSwatchReportsItsRectangleAndTheCrossCloses) {
    Make(0.8);
    std::vector<CRect> anchors;
    int closes = 0;
    dialog->onColorClicked = [&](const CRect& r) { anchors.push_back(r); };
    dialog->onClose = [&] { ++closes; };
    dialog->show();
    const SettingsLayout l = dialog->Layout();
    Drag(Centre(l[kSettingsSwatch]), Centre(l[kSettingsTitle]));
    EXPECT_TRUE(anchors.empty()) << "released outside the swatch";
    Click(*frame, Centre(l[kSettingsSwatch]));
    // Stops the test when nothing was reported, since the next line would otherwise read past the
    // end of an empty vector.
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0], l[kSettingsSwatch]);
    Wheel(*frame, Centre(l[kSettingsTitle]), 1);
    EXPECT_EQ(beneath->wheels, 0);
    Click(*frame, Centre(l[kSettingsClose]));
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(closes, 1);
    dialog->show();
    Click(*frame, CPoint(5, 5));
    EXPECT_FALSE(dialog->isOpen());
    // The cross and the click outside both run onClose, once each.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(beneath->presses, 0);
}

// Returns a function's worth of setup instead of a shared frame, so the comparison can build the
// picture itself. The panel goes in first and lies behind the box.
CFrame* AboutBoard() {
    auto* frame = new CFrame(CRect(0, 0, 440, 320), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 430, 310), 8));
    auto* about = new AboutDialog(CRect(0, 0, 440, 320));
    frame->addView(about);
    about->show("version 1.24 (18)");
    return frame;
}

CFrame* SettingsBoard() {
    auto* frame = new CFrame(CRect(0, 0, 720, 240), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 710, 230), 8));
    auto* settings = new SettingsDialog(CRect(0, 0, 720, 240), 0.8);
    frame->addView(settings);
    // 1600 is within 1000 to 2000 and a multiple of 50, so the picture shows it unchanged. At
    // scale 0.8 the 672 by 196.2 panel fits this 720 by 240 frame.
    settings->setUiMaxWidth(1600);
    settings->show();
    return frame;
}

TEST(DialogLook, AboutAndSettings) {
    ExpectMatchesReferences(AboutBoard, "about_box");
    ExpectMatchesReferences(SettingsBoard, "settings_dialog");
}

}  // namespace
}  // namespace zelk::test
