// The MIDI-learn overlay: clicks choose and double clicks clear the first
// zone hit, every left click is swallowed while open, setters redraw only
// on change, and its look over a panel.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/midi_learn_overlay.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// Puts the overlay above a counting view that covers the same area, so a press the overlay takes
// leaves the count beneath unchanged. The overlay starts closed with its zones already set, and
// the callbacks write the targets they are given to two separate lists.
class MidiLearnOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 400, 200), nullptr);
        beneath = new CountingView(CRect(0, 0, 400, 200));
        frame->addView(beneath);
        overlay = new MidiLearnOverlay(CRect(0, 0, 400, 200));
        frame->addView(overlay);
        // Zone 2 overlaps zone 1: the first in the list wins.
        overlay->setZones({{5, CRect(10, 10, 60, 60)}, {18, CRect(50, 10, 110, 60)}, {26, CRect(200, 10, 250, 60)}});
        overlay->onSelect = [this](int t) { selected.push_back(t); };
        overlay->onClear = [this](int t) { cleared.push_back(t); };
    }
    // Closing the frame releases it together with the views added to it, so the three raw pointers
    // are not deleted here.
    void TearDown() override { frame->close(); }
    // The time stamp tells two single clicks from a double click: presses at 5000 and 5100 on one
    // spot pair up, while the one at 9000 stands alone.
    void Press(CPoint p, std::uint64_t timeMs) {
        frame->platformOnMouseDown(p, kLButton, timeMs);
        frame->platformOnMouseUp(p, kLButton);
    }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    MidiLearnOverlay* overlay = nullptr;
    std::vector<int> selected, cleared;
};

TEST_F(MidiLearnOverlayTest, ClicksChooseDoubleClicksClearAndNothingReachesBeneath) {
    Press(CPoint(20, 20), 1000);
    EXPECT_EQ(beneath->presses, 1) << "closed: the control beneath works";
    EXPECT_TRUE(selected.empty());
    overlay->show();
    Press(CPoint(55, 20), 5000);
    EXPECT_EQ(selected, std::vector<int>{5});
    Press(CPoint(55, 20), 5100);  // the second press of a double click
    EXPECT_EQ(cleared, std::vector<int>{5});
    Press(CPoint(60, 20), 9000);  // right edge of zone 1 is zone 2's
    // Still one 5 in the list: the second press of the double click cleared and did not choose
    // again.
    EXPECT_EQ(selected, (std::vector<int>{5, 18}));
    Press(CPoint(150, 20), 12000);  // between zones
    // The point lies in the third zone, so it is the button, not the place, that keeps this from
    // choosing target 26.
    frame->platformOnMouseDown(CPoint(210, 20), kRButton);
    frame->platformOnMouseUp(CPoint(210, 20), kRButton);
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_EQ(beneath->presses, 1);
    Wheel(*frame, CPoint(20, 20), 1);
    EXPECT_EQ(beneath->wheels, 0);
    overlay->hide();
    Press(CPoint(20, 20), 20000);
    EXPECT_EQ(beneath->presses, 2);
}

TEST_F(MidiLearnOverlayTest, SettersRedrawOnlyAnOpenOverlayAndOnlyOnChange) {
    COffscreenSurface surface(400, 200);
    // Drawing uses up the pending dirty rectangles, so a later check sees just what the setter
    // under test added.
    frame->renderDirtyTo(surface);
    overlay->setCcNumbers({1, 2, 3});
    EXPECT_FALSE(frame->hasDirtyRects()) << "closed";
    overlay->show();
    frame->renderDirtyTo(surface);
    overlay->setCcNumbers({1, 2, 3});
    // No target has been selected yet and -1 stands for that, so this is not a change.
    overlay->setSelectedTarget(-1);
    EXPECT_FALSE(frame->hasDirtyRects()) << "the same values";
    overlay->setSelectedTarget(5);
    EXPECT_TRUE(frame->hasDirtyRects());
    frame->renderDirtyTo(surface);
    overlay->setCcNumbers({1, 2, 4});
    EXPECT_TRUE(frame->hasDirtyRects());
}

CFrame* MakeLearnBoard() {
    auto* frame = new CFrame(CRect(0, 0, 360, 120), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 350, 110), 8));
    auto* overlay = new MidiLearnOverlay(CRect(0, 0, 360, 120));
    frame->addView(overlay);
    // Unassigned; assigned; selected and assigned; selected, unassigned;
    // a number past the list; a negative number.
    overlay->setZones({{0, CRect(20, 30, 59, 82.8)},
                       {1, CRect(70, 30, 109, 82.8)},
                       {2, CRect(120, 30, 159, 82.8)},
                       {3, CRect(170, 30, 209, 82.8)},
                       {40, CRect(220, 30, 259, 82.8)},
                       {4, CRect(270, 40, 324, 66)}});
    // Target numbers index this list: target 1 gets 7 and target 2 gets 127, 0 means unassigned,
    // target 4 gets -5, and 40 lies past the five entries.
    overlay->setCcNumbers({0, 7, 127, 0, -5});
    overlay->setSelectedTarget(2);
    overlay->show();
    // An overlay holds one selected target, so the selected but unassigned look needs a second
    // overlay; it gets no CC numbers.
    auto* second = new MidiLearnOverlay(CRect(0, 0, 360, 120));
    frame->addView(second);
    second->setZones({{3, CRect(170, 30, 209, 82.8)}});
    second->setSelectedTarget(3);
    second->show();
    return frame;
}

TEST(MidiLearnOverlayLook, MatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences(MakeLearnBoard, "midi_learn_overlay");
}

}  // namespace
}  // namespace zelk::test
