// The scene editor dialog: its rectangles, its buttons and chips acting on
// release over themselves, a press outside closing it at once, and its look.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/scene_editor_dialog.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

TEST(LayoutSceneEditorDialog, TheBoxIsCentredAndTheChipsEndAtItsRightMargin) {
    // Neither shown nor put in a frame: the rectangles and the hit test depend only on the view's
    // size, so a closed dialog on the stack will do.
    const SceneEditorDialog dialog(CRect(0, 0, 1024, 754));
    const SceneEditorLayout l = LayoutSceneEditorDialog(dialog);
    // The box is 460 by 236: (1024 - 460) / 2 = 282 and (754 - 236) / 2 = 259. A margin of 18 on
    // each side leaves 300 to 724 for the content.
    EXPECT_EQ(l.box, CRect(282, 259, 742, 495));
    EXPECT_EQ(SceneEditorNameRect(dialog), CRect(300, 309, 724, 341));
    // Eight chips share the 424 between the margins with seven gaps of 6: (424 - 42) / 8 = 47.75.
    // The last chip's right edge shows that the widths and gaps add up to the margin again.
    EXPECT_EQ(l.chips[0], CRect(300, 381, 347.75, 411));
    EXPECT_DOUBLE_EQ(l.chips[7].right, 724);
    EXPECT_EQ(l.ok, CRect(628, 447, 724, 477));
    // Hit order: the close button, Cancel, OK, then the chips; the edges
    // are left and top inclusive.
    struct Case {
        CPoint where;
        std::int32_t part;
        std::int32_t index;
    } const cases[] = {
        {l.close.getCenter(), SceneEditorDialog::kClosePart, -1},
        {l.cancel.getCenter(), SceneEditorDialog::kCancelPart, -1},
        {CPoint(l.ok.left, l.ok.top), SceneEditorDialog::kOkPart, -1},
        {CPoint(l.ok.right, l.ok.top), SceneEditorDialog::kNoPart, -1},
        {l.chips[3].getCenter(), SceneEditorDialog::kChipPart, 3},
        {CPoint(l.chips[0].right + 1, l.chips[0].top + 1), SceneEditorDialog::kNoPart, -1},
        {l.nameRow.getCenter(), SceneEditorDialog::kNoPart, -1},
    };
    for (const Case& c : cases) {
        const auto [part, index] = dialog.hitTest(c.where);
        EXPECT_EQ(part, c.part) << c.where.x << "," << c.where.y;
        EXPECT_EQ(index, c.index);
    }
}

// Sets the closed dialog over a counting view, and each test opens it for itself. The callbacks
// only count or collect; they never change the dialog, which lets the tests tell what it does
// alone from what its owner must do.
class SceneEditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        frame->addView(beneath);
        dialog = new SceneEditorDialog(CRect(0, 0, 1024, 754));
        frame->addView(dialog);
        dialog->onClose = [this] {
            ++closes;
            // Notes whether the dialog still counts as open while its owner is being told. The
            // field starts as true, so it can only turn false if the callback ran after the dialog
            // had closed.
            openInCallback = dialog->isOpen();
        };
        dialog->onApply = [this] { ++applies; };
        dialog->onPatternChoice = [this](int n) { choices.push_back(n); };
    }
    void TearDown() override { frame->close(); }
    SceneEditorLayout Layout() const { return LayoutSceneEditorDialog(*dialog); }
    // Press, move and release are kept apart so a test can leave a part between them, which a
    // whole click cannot do.
    void Press(CPoint p) { frame->platformOnMouseDown(p, kLButton); }
    void Move(CPoint p) { frame->platformOnMouseMoved(p, kLButton); }
    void Release(CPoint p) { frame->platformOnMouseUp(p, kLButton); }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    SceneEditorDialog* dialog = nullptr;
    int closes = 0;
    int applies = 0;
    bool openInCallback = true;
    std::vector<int> choices;
};

TEST_F(SceneEditorDialogTest, ClosedItLetsEverythingThroughOpenItTakesEverything) {
    EXPECT_FALSE(dialog->isVisible());
    // The point lies outside the box, which starts at 282, 259. This is the one press that reaches
    // the view beneath; the count must stay at 1 for the rest of the test.
    Click(*frame, CPoint(10, 10));
    EXPECT_EQ(beneath->presses, 1);
    dialog->show(2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->scene, 2);
    // A wheel turn outside the box is swallowed but, unlike a press there, does not close the
    // dialog, as the clicks that follow need it open.
    Wheel(*frame, CPoint(10, 10), 1);
    EXPECT_EQ(beneath->wheels, 0);
    // Inside the box but on no part: handled, nothing else.
    Click(*frame, Layout().title.getCenter());
    Click(*frame, Layout().nameRow.getCenter());
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(closes + applies, 0);
    // A press outside closes at once, on the press.
    Press(CPoint(10, 10));
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(openInCallback);
    // The press has already closed the dialog, and the release that ends the gesture must not
    // reach the view beneath as a new press.
    Release(CPoint(10, 10));
    EXPECT_EQ(beneath->presses, 1);
    // Hiding calls nothing.
    dialog->show(0);
    dialog->hide();
    EXPECT_EQ(closes, 1);
}

TEST_F(SceneEditorDialogTest, PartsActOnReleaseOverThemselves) {
    dialog->show(0);
    const CPoint ok = Layout().ok.getCenter();
    Press(ok);
    // The OK button's middle is at 462, so 60 lower is 522, below the box's bottom edge at 495.
    // Only a press out there closes the dialog; dragging out and releasing merely drops the click,
    // and the next press finds it still open.
    Move(CPoint(ok.x, ok.y + 60));
    EXPECT_FALSE(dialog->pressedInside);
    Release(CPoint(ok.x, ok.y + 60));
    EXPECT_EQ(applies, 0);
    Press(ok);
    Move(CPoint(ok.x, ok.y + 60));
    // Leaving the button does not end the press: coming back before the release arms it again.
    Move(ok);
    Release(ok);
    EXPECT_EQ(applies, 1);
    EXPECT_TRUE(dialog->isOpen()) << "the editor closes it after applying";

    // Pressed on one chip and released on its neighbour, neither is chosen, so the index must
    // match as well as the part.
    Press(Layout().chips[2].getCenter());
    Release(Layout().chips[3].getCenter());
    EXPECT_TRUE(choices.empty());
    Click(*frame, Layout().chips[4].getCenter());
    // Patterns are reported counting from 1, so chip index 4 gives 5.
    EXPECT_EQ(choices, std::vector<int>{5});
    EXPECT_EQ(dialog->selectedPattern, 0) << "the editor gives the choice back";

    Click(*frame, Layout().cancel.getCenter());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(closes, 1);
    dialog->show(0);
    Click(*frame, Layout().close.getCenter());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(dialog->pressedPart, SceneEditorDialog::kNoPart);
}

TEST_F(SceneEditorDialogTest, ACancelledPressLeavesNothingArmed) {
    dialog->show(0);
    Press(Layout().ok.getCenter());
    // A cancelled gesture gets no release, so the cancel itself must clear both the part and the
    // index, or the button would stay drawn as held.
    dialog->onMouseCancel();
    EXPECT_EQ(dialog->pressedPart, SceneEditorDialog::kNoPart);
    EXPECT_EQ(dialog->pressedIndex, -1);
}

// Two dialogs side by side, each in a view 500 wide that leaves room for the box of 460. The
// pressed fields are written directly instead of through mouse events, so the held look is drawn
// without running any gesture or callback.
CFrame* MakeSceneEditorBoard() {
    auto* frame = new CFrame(CRect(0, 0, 1000, 300), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 990, 290), 8));
    // A chosen pattern in a track's colour, and a chip held down.
    auto* chosen = new SceneEditorDialog(CRect(0, 0, 500, 300));
    frame->addView(chosen);
    chosen->show(2);
    chosen->setSelectedPattern(3);
    chosen->setAccent(CColor(0x53, 0x94, 0xa7, 0xff));
    chosen->pressedPart = SceneEditorDialog::kChipPart;
    chosen->pressedIndex = 5;
    // Nothing chosen, Cancel held, the selected chip pressed too.
    auto* plain = new SceneEditorDialog(CRect(500, 0, 1000, 300));
    frame->addView(plain);
    plain->show(7);
    plain->setSelectedPattern(8);
    plain->pressedPart = SceneEditorDialog::kCancelPart;
    return frame;
}

TEST(SceneEditorLook, MatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences(MakeSceneEditorBoard, "scene_editor");
}

}  // namespace
}  // namespace zelk::test
