// The modal box: its lines and rectangles, the overlay protocol driven by
// synthetic events through a frame, and its look at zoom 1 and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// The limit counts the joining space: 22 + 1 + 23 bytes is 46 and stays on one line, 23 + 1 + 23
// is 47 and breaks. A word longer than the limit keeps a line of its own uncut, as the 60 c's do.
// Blank lines inside the text survive and those at its end are dropped. The last case has 46
// characters but 47 bytes, so it breaks.
TEST(WrapText, LinesOfAtMost46Bytes) {
    const std::string w22(22, 'a'), w23(23, 'b'), w60(60, 'c');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } const cases[] = {
        {"", {}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a"}},
        {"a  b", {"a  b"}},  // two spaces keep an empty word
        {w22 + " " + w23, {w22 + " " + w23}},
        {w23 + " " + w23, {w23, w23}},
        {"x " + w60 + " y", {"x", w60, "y"}},
        // Bytes are counted: 23 two-byte letters fill a line.
        {std::string(22, 'e') + " \xC3\xA9" + std::string(22, 'e'),
         {std::string(22, 'e'), "\xC3\xA9" + std::string(22, 'e')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrapText(c.text), c.lines);
    }
}

// With no message the box is 102 high; n lines make it 18 * n + 116, and a prompt adds 46 for its
// field. So three lines give 54 + 116 = 170, and a prompt with two lines gives 36 + 116 + 46 =
// 198.
TEST(LayoutModalDialog, HeightsAndButtonsOnTheWholeEditor) {
    const CRect view(0, 0, 1024, 754);
    struct Case {
        ModalDialogKind kind;
        std::size_t lines;
        double height;
    } const cases[] = {{kModalAlert, 0, 102}, {kModalPrompt, 0, 148}, {kModalConfirm, 3, 170}, {kModalPrompt, 2, 198}};
    for (const Case& c : cases) {
        const ModalDialogLayout l = LayoutModalDialog(view, c.kind, c.lines, "OK", "Cancel");
        EXPECT_EQ(l.box.getHeight(), c.height);
        // The box is 360 wide, so it starts at (1024 - 360) / 2 = 332 whatever the kind.
        EXPECT_EQ(l.box.left, 332);
        EXPECT_EQ(l.box.top, (754 - c.height) / 2);
        // A button is 7 per letter plus 32 wide: "OK" takes 46 and ends 18 short of the box's
        // right edge, at 342.
        EXPECT_EQ(l.confirm.left - l.box.left, 296);
        EXPECT_EQ(l.confirm.right - l.box.left, 342);
        EXPECT_EQ(l.confirm.bottom, l.box.bottom - 18);
        EXPECT_EQ(l.cancel.isEmpty(), c.kind == kModalAlert);
        EXPECT_EQ(l.field.isEmpty(), c.kind != kModalPrompt);
        EXPECT_EQ(l.message.isEmpty(), c.lines == 0);
    }
    const ModalDialogLayout alert = LayoutModalDialog(view, kModalAlert, 0, "OK", "Cancel");
    EXPECT_EQ(alert.confirm, CRect(628, 380, 674, 410));
    const ModalDialogLayout confirm = LayoutModalDialog(view, kModalConfirm, 1, "OK", "Cancel");
    // "Cancel" is 6 * 7 + 32 = 74 wide and ends 16 left of the confirm button, so it starts at 296
    // - 16 - 74 = 206.
    EXPECT_EQ(confirm.cancel.left - confirm.box.left, 206);
    EXPECT_EQ(confirm.cancel.right - confirm.box.left, 280);
    const ModalDialogLayout prompt = LayoutModalDialog(view, kModalPrompt, 0, "Create", "Cancel");
    EXPECT_EQ(prompt.field, CRect(350, 353, 674, 385));
    EXPECT_EQ(prompt.confirm.left - prompt.box.left, 342 - (7 * 6 + 32));
    // Without the sequencer the box centres in the shorter view.
    EXPECT_EQ(LayoutModalDialog(CRect(0, 0, 1024, 335), kModalAlert, 0, "OK", "Cancel").box.top, 116.5);
}

// The box over a view that counts what gets through, answers recorded.
class ModalBoxTest : public ::testing::Test {
protected:
    // The callbacks note whether the box still counts as open while they run, which lets the tests
    // check that it closes before it reports.
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        frame->addView(beneath);
        box = new ModalDialog(CRect(0, 0, 1024, 754));
        frame->addView(box);
        box->onSubmit = [this](const std::string& text) {
            submitted.push_back(text);
            openInCallback = box->isOpen();
        };
        box->onCancel = [this] {
            ++cancels;
            openInCallback = box->isOpen();
        };
    }
    void TearDown() override { frame->close(); }
    // Worked out afresh from the box's current question, because the height and the button places
    // change with the text; call it after show().
    ModalDialogLayout Layout() const { return LayoutModalDialog(*box); }
    static CPoint Centre(const CRect& r) { return r.getCenter(); }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    ModalDialog* box = nullptr;
    std::vector<std::string> submitted;
    int cancels = 0;
    // Starts true, so a false value proves that a callback ran and found the box closed.
    bool openInCallback = true;
};

TEST_F(ModalBoxTest, ClosedItLetsEverythingThroughOpenItTakesEverything) {
    EXPECT_FALSE(box->isVisible());
    Click(*frame, CPoint(10, 10));
    Wheel(*frame, CPoint(10, 10), 1);
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_EQ(beneath->wheels, 1);

    box->show(kModalConfirm, "Delete folder", "Delete folder \"Kicks\" ?", "Delete", "Cancel");
    for (const CPoint p : {CPoint(10, 10), Centre(Layout().box), Centre(Layout().title)}) Wheel(*frame, p, -3, true);
    EXPECT_EQ(beneath->wheels, 1);
    frame->platformOnMouseDown(Centre(Layout().message), kRButton);  // swallowed
    frame->platformOnMouseUp(Centre(Layout().message), kRButton);
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(cancels, 0);
}

TEST_F(ModalBoxTest, ButtonsActOnReleaseOverThemselves) {
    box->show(kModalAlert, "Load failed", "Could not read \"x.wav\".", "OK", "Cancel");
    const CPoint close = Centre(Layout().close);
    // Off and released elsewhere: nothing.
    frame->platformOnMouseDown(close, kLButton);
    EXPECT_EQ(box->pressed, ModalDialog::kCloseButton);
    // The box remembers the pressed button while pressedInside follows the pointer, so moving off
    // and back restores the click.
    frame->platformOnMouseMoved(CPoint(close.x, close.y + 100), kLButton);
    EXPECT_FALSE(box->pressedInside);
    frame->platformOnMouseUp(CPoint(close.x, close.y + 100), kLButton);
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(cancels, 0);
    // Off and back again: cancels.
    frame->platformOnMouseDown(close, kLButton);
    frame->platformOnMouseMoved(CPoint(close.x, close.y + 100), kLButton);
    frame->platformOnMouseMoved(close, kLButton);
    frame->platformOnMouseUp(close, kLButton);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(openInCallback);

    // An alert has no cancel button; a press outside cancels at once.
    box->show(kModalAlert, "Load failed", "", "OK", "Cancel");
    EXPECT_EQ(Layout().cancel, CRect());
    frame->platformOnMouseDown(CPoint(5, 5), kLButton);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(openInCallback);
    frame->platformOnMouseUp(CPoint(5, 5), kLButton);
    // The outside press that closed the box was used up by it and did not also reach the view
    // beneath.
    EXPECT_EQ(beneath->presses, 0);
}

TEST_F(ModalBoxTest, ConfirmSubmitsACopyOfTheTextOnlyWhileEnabled) {
    // The text and the enabled flag are set before show() and survive it: the box opens disabled,
    // and the later click submits "Kicks".
    box->text = "Kicks";
    box->setSubmitEnabled(false);
    box->show(kModalPrompt, "New folder", "Folder name:", "Create", "Cancel");
    Click(*frame, Centre(Layout().confirm));
    EXPECT_EQ(box->pressed, ModalDialog::kNoButton);
    box->submit();
    EXPECT_TRUE(box->isOpen());
    EXPECT_TRUE(submitted.empty());

    box->setSubmitEnabled(true);
    Click(*frame, Centre(Layout().confirm));
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(submitted, std::vector<std::string>{"Kicks"});
    EXPECT_FALSE(openInCallback);
    box->submit();  // closed: nothing
    EXPECT_EQ(submitted.size(), 1u);
    box->cancelIfOpen();
    EXPECT_EQ(cancels, 0);
}

TEST_F(ModalBoxTest, ANewQuestionReplacesTheOpenOneAndACallbackMayAskAgain) {
    box->show(kModalConfirm, "One", "first", "Delete", "Cancel");
    box->show(kModalAlert, "Two", "second\nline", "OK", "Cancel");
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(box->title, "Two");
    EXPECT_EQ(box->lines, (std::vector<std::string>{"second", "line"}));
    EXPECT_EQ(Layout().box.getHeight(), 18 * 2 + 116);

    // cancel() closes the box before it calls back, so the question asked inside the callback
    // stays open; closing afterwards would take the new one down.
    box->onCancel = [this] { box->show(kModalAlert, "Three", "", "OK", "Cancel"); };
    box->cancel();
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(box->title, "Three");
    // onCancel would open the box again here, so finding it closed also proves that no callback
    // ran.
    box->hide();  // no callback
    EXPECT_FALSE(box->isOpen());
    EXPECT_TRUE(submitted.empty());
}

TEST_F(ModalBoxTest, ACancelledPressLeavesNoButtonArmed) {
    box->show(kModalConfirm, "Undo history", "Delete undo / redo history ?", "Delete", "Cancel");
    frame->platformOnMouseDown(Centre(Layout().cancel), kLButton);
    // Moving off first turns pressedInside false, so the check below can see the platform's cancel
    // put it back to true.
    frame->platformOnMouseMoved(CPoint(1, 1), kLButton);
    frame->platformOnMouseCancel();
    EXPECT_EQ(box->pressed, ModalDialog::kNoButton);
    EXPECT_TRUE(box->pressedInside);
    frame->platformOnMouseUp(Centre(Layout().cancel), kLButton);
    EXPECT_TRUE(box->isOpen());
    EXPECT_EQ(cancels, 0);
}

TEST_F(ModalBoxTest, TheBoxDimsWhatLiesBeneathAndClosedDrawsNothing) {
    frame->setBackgroundColor(kWhiteCColor);
    COffscreenSurface image(1024, 754);
    frame->renderTo(image, 1);
    EXPECT_EQ(image.getPixel(3, 3), kWhiteCColor);
    box->show(kModalAlert, "Title", "", "OK", "Cancel");
    frame->renderTo(image, 1);
    const CColor dimmed = image.getPixel(3, 3);
    // 102 is 255 * 0.4: the dimming leaves two fifths of the white.
    EXPECT_NEAR(dimmed.red, 102, 1);
    EXPECT_NEAR(dimmed.green, 102, 1);
    EXPECT_NEAR(dimmed.blue, 102, 1);
    // The alert box spans 332 to 692 by 326 to 428, so this point is inside it, near its lower
    // left corner and clear of the button that starts at 628.
    const CColor inside = image.getPixel(340, 390);
    EXPECT_EQ(inside.red, 0x14);
}

// Two overlays side by side, each 390 wide to leave room for the 360 of a box, put two kinds into
// one picture.
CFrame* MakeModalBoard() {
    auto* frame = new CFrame(CRect(0, 0, 780, 300), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 770, 290), 8));
    auto* confirm = new ModalDialog(CRect(0, 0, 390, 300));
    frame->addView(confirm);
    // By the 46-byte rule the message breaks after "good", at 45 bytes, and makes two lines.
    confirm->show(kModalConfirm, "Delete preset",
                  "Delete \"Broken Beat\" ? The file goes for good and cannot be brought back by undo.", "Delete",
                  "Cancel");
    // Set directly, so the pressed look is drawn without mouse events.
    confirm->pressed = ModalDialog::kCancelButton;
    auto* prompt = new ModalDialog(CRect(390, 0, 780, 300));
    frame->addView(prompt);
    prompt->setSubmitEnabled(false);
    prompt->show(kModalPrompt, "New folder", "Folder name:", "Create", "Cancel");
    return frame;
}

TEST(ModalBoxLook, MatchesReferenceAtZoomOneAndTwo) { ExpectMatchesReferences(MakeModalBoard, "modal_box"); }

}  // namespace
}  // namespace zelk::test
