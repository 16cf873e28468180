// The chord memory panel at the editor's scale of 0.8: its columns, the
// drag rule, Reset and the close cross, what it lets through to the views
// beneath, and its look at zoom 1 and 2.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/chord_memory_panel.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;
using Intervals = std::array<std::int32_t, 4>;

// Opens the panel by setting its state directly, so no callback runs and a test's list of changes
// starts empty. The open flag, the visibility and the mouse switch belong together: a closed panel
// lets events through, an open one takes them.
void OpenPanel(ChordMemoryPanel& panel, const CRect& box, const Intervals& intervals) {
    panel.intervals = intervals;
    panel.box = box;
    panel.open = true;
    panel.setVisible(true);
    panel.setMouseEnabled(true);
    panel.invalid();
}

class ChordMemoryPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        frame->addView(beneath);
        panel = new ChordMemoryPanel(CRect(0, 0, 1024, 754), 0.8);
        frame->addView(panel);
        // The callback gets all four intervals each time, not just the one that moved, so each
        // entry is a full snapshot.
        panel->onChange = [this](const Intervals& values) { changes.push_back(values); };
        panel->onClose = [this] { ++closes; };
    }
    void TearDown() override { frame->close(); }
    // The box is 228 by 208. Called without arguments, it sets all four intervals to 0.
    void Open(const Intervals& intervals = {}) { OpenPanel(*panel, CRect(100, 100, 328, 308), intervals); }
    ChordMemoryLayout Layout() const { return panel->Layout(); }
    // Takes x from the middle of the column but leaves y free, so a drag can go above or below the
    // well while staying in its column.
    CPoint InWell(int column, double y) const {
        return CPoint(Layout().wells[static_cast<std::size_t>(column)].getCenter().x, y);
    }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    ChordMemoryPanel* panel = nullptr;
    std::vector<Intervals> changes;
    int closes = 0;
};

TEST_F(ChordMemoryPanelTest, ColumnsAtScaleZeroPointEight) {
    Open();
    const ChordMemoryLayout l = Layout();
    // The box is 228 wide. Taking off two margins of 14.4 and three gaps of 8 leaves 175.2, and a
    // quarter of that is 43.8.
    EXPECT_DOUBLE_EQ(l.wells[0].getWidth(), 43.8);
    EXPECT_DOUBLE_EQ(l.wells[0].left, 100 + 18 * 0.8);
    EXPECT_DOUBLE_EQ(l.wells[1].left - l.wells[0].right, 8.0);
    EXPECT_DOUBLE_EQ(l.wells[3].right, 328 - 18 * 0.8);
    EXPECT_DOUBLE_EQ(l.wells[2].top, 100 + 74 * 0.8);
    EXPECT_DOUBLE_EQ(l.wells[2].bottom, 100 + 242 * 0.8);
    EXPECT_EQ(l.close, CRect(328 - 38 * 0.8, 100 + 18 * 0.8, 328 - 18 * 0.8, 100 + 38 * 0.8));
    // A scale of 0 is replaced by 1, since it would otherwise shrink every measure to nothing.
    EXPECT_EQ(ChordMemoryPanel(CRect(0, 0, 10, 10), 0).scale, 1.0);
}

TEST_F(ChordMemoryPanelTest, DraggingSetsTheIntervalAndReportsOnlyChanges) {
    Open({4, 7, 0, 0});
    const CRect well = Layout().wells[2];
    // The middle of the well, halfway between 74 and 242 before scaling, stands for 0. The well is
    // 168 * 0.8 = 134.4 high and spans 24 semitones, so one semitone is 5.6 px.
    const double centre = 100 + 158 * 0.8;
    struct Step {
        double y;
        std::int32_t value;
    };
    // The top of the well is 67.2 px above the centre, 67.2 / 5.6 = 12. Beyond either end the
    // value stays at 12 or -12, and 16.8 px below the centre gives -3.
    const Step steps[] = {
        {centre - 5.6, 1},                       // one semitone up
        {centre - 5.6, 1},                       // no change: not reported
        {well.top, 12},    {well.top - 50, 12},  // above the well
        {centre, 0},       {well.bottom, -12},  {well.bottom + 80, -12}, {centre + 3 * 5.6, -3},
    };
    frame->platformOnMouseDown(InWell(2, centre), kLButton);
    EXPECT_TRUE(changes.empty()) << "the press point gives the value it had";
    std::vector<std::int32_t> reported;
    for (const Step& s : steps) {
        frame->platformOnMouseMoved(InWell(2, s.y), kLButton);
        EXPECT_EQ(panel->intervals[2], s.value) << s.y;
    }
    frame->platformOnMouseUp(InWell(2, centre + 3 * 5.6), kLButton);
    for (const Intervals& c : changes) reported.push_back(c[2]);
    // Eight moves give five reports, because the repeated 1, 12 and -12 change nothing.
    EXPECT_EQ(reported, (std::vector<std::int32_t>{1, 12, 0, -12, -3}));
    EXPECT_EQ(changes.back(), (Intervals{4, 7, -3, 0}));
    // The move still carries the left button, so it is the release that ended the drag and not the
    // button state of later moves.
    frame->platformOnMouseMoved(InWell(2, well.top), kLButton);  // the drag ended
    EXPECT_EQ(panel->intervals[2], -3);
}

TEST_F(ChordMemoryPanelTest, ResetActsOnReleaseOverIt) {
    Open({4, 7, 0, 0});
    const CPoint reset = Layout().reset.getCenter();
    frame->platformOnMouseDown(reset, kLButton);
    // 120 px further down is off the button, which clears pressedInside, and the release there
    // leaves the intervals alone.
    frame->platformOnMouseMoved(CPoint(reset.x, reset.y + 120), kLButton);
    EXPECT_FALSE(panel->pressedInside);
    frame->platformOnMouseUp(CPoint(reset.x, reset.y + 120), kLButton);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(panel->intervals, (Intervals{4, 7, 0, 0}));
    // The second click finds the intervals at 0 and is reported all the same, unlike a drag, which
    // reports only changes.
    Click(*frame, reset);
    Click(*frame, reset);
    ASSERT_EQ(changes.size(), 2u) << "reported even when already 0";
    EXPECT_EQ(changes[1], (Intervals{0, 0, 0, 0}));
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(ChordMemoryPanelTest, ClosingByTheCrossOrAClickOutside) {
    Open();
    // The first column begins at x = 114.4 and the wells end at y = 293.6, so this point lies in
    // the margin of the box.
    Click(*frame, CPoint(110, 300));  // inside the box, outside every column and button
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(closes, 0);
    Click(*frame, Layout().close.getCenter());
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(closes, 1);
    Open();
    Click(*frame, CPoint(600, 600));
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(beneath->presses, 0) << "the closing click does not reach the views beneath";
    EXPECT_TRUE(changes.empty());
}

TEST_F(ChordMemoryPanelTest, OpenItTakesTheWheelClosedItLetsItThrough) {
    // The panel has not been opened yet, so this event goes through. The count of 1 must then stay
    // as it is, even for the wheel at (700, 500), outside the box but over the view.
    Wheel(*frame, CPoint(200, 200), 1);
    EXPECT_EQ(beneath->wheels, 1);
    Open();
    Wheel(*frame, CPoint(200, 200), 1);
    Wheel(*frame, CPoint(700, 500), -1);
    EXPECT_EQ(beneath->wheels, 1);
}

TEST_F(ChordMemoryPanelTest, ACancelledPressEndsTheDragAndTheHeldButton) {
    Open();
    const double centre = 100 + 158 * 0.8;
    frame->platformOnMouseDown(InWell(1, centre), kLButton);
    frame->platformOnMouseCancel();
    // If the drag were still alive, 40 px up would be about 7 semitones.
    frame->platformOnMouseMoved(InWell(1, centre - 40), kLButton);
    EXPECT_EQ(panel->intervals[1], 0);
    EXPECT_TRUE(changes.empty());

    const CPoint close = Layout().close.getCenter();
    frame->platformOnMouseDown(close, kLButton);
    frame->platformOnMouseCancel();
    EXPECT_EQ(panel->pressed, ChordMemoryPanel::kNoButton);
    // The release falls on the cross, yet it does not close the panel because the cancel has
    // already forgotten which button was pressed.
    frame->platformOnMouseUp(close, kLButton);
    EXPECT_TRUE(panel->isOpen());
}

CFrame* MakeChordMemoryBoard() {
    auto* frame = new CFrame(CRect(0, 0, 300, 280), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(8, 8, 292, 272), 8));
    auto* panel = new ChordMemoryPanel(CRect(0, 0, 300, 280), 0.8);
    frame->addView(panel);
    panel->setColor(CColor(0x6e, 0xa4, 0x9b, 0xff));
    // The same 228 by 208 box as in the tests, 36 px from each side of the frame. The values cover
    // raised, zero and lowered columns in one picture.
    OpenPanel(*panel, CRect(36, 36, 264, 244), {4, 7, 0, -5});
    return frame;
}

TEST(ChordMemoryPanelLook, MatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences(MakeChordMemoryBoard, "chord_memory");
}

}  // namespace
}  // namespace zelk::test
