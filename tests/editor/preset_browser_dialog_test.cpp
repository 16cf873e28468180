// The preset browser and the modal box as the window will hold them: the
// views in an off-screen frame, bound to an editor core on a real engine
// and a temporary user data folder, driven by synthetic events.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/preset_json.h"
#include "sdk/vstgui/vstgui.h"
#include "tests/editor/editor_fixture.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/dialogs/preset_browser.h"
#include "ui/editor/modal_messages.h"
#include "ui/editor/preset_browser_binding.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using namespace VSTGUI;
using vst3::winui::ModalDialog;
using vst3::winui::PresetBrowser;

// Stands for a knob under the overlays.
class Knob : public CView {
public:
    using CView::CView;
    // Marks the event as consumed, as a real control would. It fills the frame beneath the
    // overlays, so a wheel event they let through is counted in turns.
    void onMouseWheelEvent(MouseWheelEvent& event) override {
        ++turns;
        event.consumed = true;
    }
    int turns = 0;
};

// Changes one value in a default record, so tests can tell by the master level alone which preset
// was loaded.
std::string PresetWithMaster(std::int32_t master) {
    PresetRecord record;
    record.master_output_db = master;
    return PresetToJsonText(record);
}

// Wires real views, messages, binding and core together the way a window would. The tests send
// events to the frame and read the results from the views, the document and the disk.
class PresetBrowserDialogTest : public ::testing::Test {
protected:
    PresetBrowserDialogTest() {
        // The record of pushed blocks is shared between tests, so it starts empty here.
        PushedBlocks().clear();
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        knob = new Knob(CRect(0, 0, 1024, 754));
        frame->addView(knob);
        // The order of addView sets the stacking: later views lie above earlier ones. The modal
        // box therefore covers the browser and its name field, and the prompt field lies over the
        // box.
        view = new PresetBrowser(CRect(0, 0, 1024, 754));
        frame->addView(view);
        nameEdit = new CTextEdit(CRect(), nullptr, 5009);
        nameEdit->setVisible(false);
        frame->addView(nameEdit);
        box = new ModalDialog(CRect(0, 0, 1024, 754));
        frame->addView(box);
        promptEdit = new CTextEdit(CRect(), nullptr, 5011);
        promptEdit->setVisible(false);
        frame->addView(promptEdit);
        messages = std::make_unique<vst3::ModalMessages>(box, promptEdit);
        binding = std::make_unique<vst3::PresetBrowserBinding>(view, nameEdit);
        // Listeners come last, because the binding and the messages take the fields in their
        // constructors and do not exist before that.
        nameEdit->setListener(binding.get());
        promptEdit->setListener(messages.get());

        vst3::EditorServices services;
        services.messages = messages.get();
        services.presetBrowser = binding.get();
        // Time comes from nowMs, so tests decide how far apart two clicks are without waiting.
        services.clock = [this] { return nowMs; };
        EngineHooks hooks = MakeEngineHooks(&engine);
        hooks.setSamplerParams = &RecordSamplerParams;
        core = std::make_unique<vst3::EditorCore>(engine, vst3::EngineLink(&engine, hooks), services);
        // The core needs the binding in its services and the binding needs the core's browser
        // commands, so this half of the link can only follow once the core exists.
        binding->Connect(core->PresetBrowser());
        // Starts the history empty, so the undo steps counted later are only the test's own.
        core->ResetUndoHistory();
    }
    // Closing the frame releases it together with the views added to it. This runs before the
    // members are destroyed, so the listeners still exist while the fields go away.
    ~PresetBrowserDialogTest() override { frame->close(); }

    fs::path Root() const { return userData.UserData() / "PresetStorage" / "Presets"; }
    // The middle of row n at the present scroll. Rows are 36 high, so row 1 unscrolled lies 36 +
    // 18 = 54 below the top. A row scrolled out of sight gives a point outside the list.
    CPoint FileRow(int n) const { return CPoint(600, view->Layout().presetRows.top + 36 * n + 18 - view->fileScroll); }
    void Press(CPoint p) {
        // Moves the clock past the 350 ms double-click limit, so two calls in a row count as
        // separate clicks.
        nowMs += 1000;
        frame->platformOnMouseDown(p, kLButton);
        frame->platformOnMouseUp(p, kLButton);
    }
    // A negative delta moves down the list and a positive one moves back up.
    void WheelAt(CPoint p, double delta) {
        MouseWheelEvent event;
        event.mousePosition = p;
        event.deltaY = delta;
        frame->platformOnMouseWheel(event);
    }
    // Typed into the focused field, then the edit ends as a click elsewhere ends it.
    void Type(CTextEdit* field, const std::string& text, bool endEdit = true) {
        frame->setFocusView(field);
        // Selects the old text so that the first key replaces it.
        field->selectAll();
        // An empty text sends no keys and would leave the old one in place, so Back deletes the
        // selection instead.
        if (text.empty()) {
            KeyboardEvent back;
            back.virt = VirtualKey::Back;
            frame->platformOnKeyboardEvent(back);
        }
        for (const char c : text) {
            KeyboardEvent key;
            key.character = static_cast<char32_t>(c);
            frame->platformOnKeyboardEvent(key);
        }
        // Losing the focus ends the edit and tells the listener. With endEdit false the text stays
        // in the middle of being typed.
        if (endEdit) frame->setFocusView(nullptr);
    }
    std::int32_t Master() const { return core->Document().samplerDocument.master_output_db; }

    // Declared first, so the folder outlives the core and everything else that may use it.
    TemporaryUserData userData;
    double nowMs = 50000;
    Engine engine;
    // The raw view pointers own nothing; the frame holds the views, and they are gone once it has
    // closed.
    CFrame* frame = nullptr;
    Knob* knob = nullptr;
    PresetBrowser* view = nullptr;
    CTextEdit* nameEdit = nullptr;
    ModalDialog* box = nullptr;
    CTextEdit* promptEdit = nullptr;
    // Messages and binding stand before the core, whose services point to them, so the core is
    // destroyed first.
    std::unique_ptr<vst3::ModalMessages> messages;
    std::unique_ptr<vst3::PresetBrowserBinding> binding;
    std::unique_ptr<vst3::EditorCore> core;
};

// Follows one list of presets through a click, steps, undo, redo and a double click. The distinct
// master levels show which load is in force.
TEST_F(PresetBrowserDialogTest, LoadStepAndWheelThenUndoAndRedoTheLoads) {
    const std::int32_t masters[] = {-3, -9, -12};
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (int i = 0; i < 3; ++i) WriteBytes(Root() / (std::string(names[i]) + ".json"), PresetWithMaster(masters[i]));
    for (int i = 0; i < 20; ++i) WriteBytes(Root() / ("Z" + std::to_string(10 + i) + ".json"), PresetWithMaster(0));

    core->PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    ASSERT_TRUE(view->isOpen());
    // Three named files and twenty from Z10 to Z29, which sort after Gamma.
    ASSERT_EQ(view->files.size(), 23u);
    EXPECT_EQ(view->folders[0].name, "Home");
    // The wheel over the header, the folders' empty part and outside the box
    // moves nothing beneath; over the files it scrolls them.
    for (const CPoint p : {CPoint(500, 120), CPoint(200, 600), CPoint(20, 20)}) WheelAt(p, -1);
    EXPECT_EQ(knob->turns, 0);
    WheelAt(CPoint(600, 400), -2);
    // Two wheel steps down make 2 * 36 = 72, one row for each step.
    EXPECT_EQ(view->fileScroll, 72);
    WheelAt(CPoint(600, 400), 5);
    // Five steps up would give 72 - 180 = -108; the scroll stops at 0.
    EXPECT_EQ(view->fileScroll, 0);

    Press(FileRow(1));
    EXPECT_EQ(Master(), -9);
    EXPECT_EQ(core->Document().samplerDocument.preset_name, "Beta");
    EXPECT_EQ(PushedBlocks().back()[1], -9);  // the engine's block follows
    EXPECT_EQ(view->name, "Beta");            // the loaded preset is highlighted
    EXPECT_TRUE(view->isOpen());

    nowMs += 100;
    // Only 100 ms after the click, so this would close the browser if a step were counted as a
    // click.
    EXPECT_TRUE(core->PresetBrowser().StepPresetSelection(+1));
    EXPECT_EQ(Master(), -12);
    EXPECT_TRUE(view->isOpen());  // stepping never counts as a double click
    EXPECT_EQ(view->name, "Gamma");
    // Stepping down the list brings the row into view.
    for (int i = 0; i < 20; ++i) core->PresetBrowser().StepPresetSelection(+1);
    // Twenty steps from Gamma in row 2 lead to row 22, the last one.
    EXPECT_EQ(view->name, "Z29");
    // All 23 rows less the visible height is the furthest scroll, which puts the last row at the
    // lower edge.
    EXPECT_EQ(view->fileScroll, 36 * 23 - view->Layout().presetRows.getHeight());

    // There were 22 loads: one click, one step and twenty more steps. Undoing twenty leaves Gamma,
    // the next gives Beta, and the last returns to the state before the first load.
    for (int i = 0; i < 20; ++i) core->Undo();
    EXPECT_EQ(Master(), -12);
    core->Undo();
    EXPECT_EQ(Master(), -9);
    EXPECT_EQ(PushedBlocks().back()[1], -9);
    core->Undo();
    EXPECT_EQ(Master(), 0);
    EXPECT_FALSE(core->CanUndo());
    core->Redo();
    EXPECT_EQ(Master(), -9);
    EXPECT_EQ(core->Document().samplerDocument.preset_name, "Beta");

    // A second click on the same row within 350 ms closes the browser.
    WheelAt(CPoint(600, 400), 30);
    // The long wheel turn has brought the list back to the top, so row 0 lies where it can be
    // clicked.
    Press(FileRow(0));
    nowMs += 100;
    // Sent by hand, since Press would add a second to the clock and turn this into a separate
    // click.
    frame->platformOnMouseDown(FileRow(0), kLButton);
    frame->platformOnMouseUp(FileRow(0), kLButton);
    EXPECT_FALSE(view->isOpen());
}

// Saves under a taken name. The first Save only arms the question, and a second one under the same
// name writes.
TEST_F(PresetBrowserDialogTest, SavingOverAnExistingNameAsksOnTheSaveButton) {
    // Kept as text, so the file can be compared whole before and after.
    const std::string old = PresetWithMaster(-1);
    WriteBytes(Root() / "Bass.json", old);
    // Differs from the old file's -1, so overwriting must change its content.
    core->Document().samplerDocument.master_output_db = -4;
    core->Document().samplerDocument.preset_name = "Mine";

    core->PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserSave);
    ASSERT_TRUE(view->isOpen());
    EXPECT_TRUE(nameEdit->isVisible());
    // The edit field is a view apart from the browser, so it has to be laid exactly over the place
    // drawn for it.
    EXPECT_EQ(nameEdit->getViewSize(), view->Layout().nameField);
    EXPECT_EQ(nameEdit->getText().getString(), "Mine");
    const CPoint save = view->Layout().save.getCenter();

    // Refused: the question shows, Escape closes, the file stays as it was.
    Type(nameEdit, "Bass");
    EXPECT_EQ(view->name, "Bass");
    Press(save);
    // Pressing Save on a taken name writes nothing yet; it only sets this flag.
    EXPECT_TRUE(view->overwriteArmed);
    EXPECT_EQ(ReadText(Root() / "Bass.json"), old);
    core->PresetBrowser().ClosePresetBrowser();  // what Escape does with the browser on top
    EXPECT_FALSE(view->isOpen());
    EXPECT_FALSE(nameEdit->isVisible());
    EXPECT_EQ(ReadText(Root() / "Bass.json"), old);

    // A changed name no longer holds the question.
    core->PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserSave);
    Type(nameEdit, "Bass");
    Press(save);
    EXPECT_TRUE(view->overwriteArmed);
    Type(nameEdit, "Bass 2");
    EXPECT_FALSE(view->overwriteArmed);
    // Going back to the taken name does not bring the question back; Save has to be pressed anew
    // to arm it.
    Type(nameEdit, "Bass");

    // Confirmed: asked again, then Save (or Return) writes over it.
    Press(save);
    EXPECT_TRUE(view->overwriteArmed);
    // The question is still armed from the press before, so this call writes instead of asking.
    core->PresetBrowser().SavePresetFromBrowser();  // what Return does in save mode
    EXPECT_FALSE(view->isOpen());
    EXPECT_NE(ReadText(Root() / "Bass.json"), old);
    EXPECT_EQ(core->Document().samplerDocument.preset_name, "Bass");
    // "Bass 2" was typed but never saved, and no extra file is left beside the preset.
    EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{"Bass.json"});

    // "Default" gives the name and the Home folder.
    core->PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserSave);
    Press(view->Layout().defaultName.getCenter());
    EXPECT_EQ(nameEdit->getText().getString(), "Default");
}

// Takes each question through the modal box with both answers or with missing text, and checks the
// disk as well as the lists.
TEST_F(PresetBrowserDialogTest, DeletionsAndNewFoldersAskOnTheModalBox) {
    WriteBytes(Root() / "Keep.json", PresetWithMaster(0));
    WriteBytes(Root() / "Drop.json", PresetWithMaster(0));
    core->PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    ASSERT_EQ(view->files.size(), 2u);
    // Drop sorts before Keep, so its cross lies in row 0. The point is worked out once and used
    // for both presses.
    const CPoint dropCross(view->Layout().list.right - 86, FileRow(0).y);

    Press(dropCross);
    ASSERT_TRUE(box->isOpen());
    EXPECT_EQ(box->kind, vst3::winui::kModalConfirm);
    EXPECT_EQ(box->title, "Delete preset");
    EXPECT_EQ(box->confirmLabel, "Delete");
    EXPECT_FALSE(promptEdit->isVisible());
    // True means that a box was open and has been closed; the file stays, since the action did not
    // run.
    EXPECT_TRUE(messages->CancelModal());  // Escape
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(view->files.size(), 2u);

    Press(dropCross);
    // Laid out from the box as it stands now, because the button's place is taken from the open
    // question.
    Press(vst3::winui::LayoutModalDialog(*box).confirm.getCenter());
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{"Keep.json"});
    EXPECT_EQ(view->files.size(), 1u);

    Press(view->Layout().newFolder.getCenter());
    ASSERT_TRUE(box->isOpen());
    EXPECT_EQ(box->kind, vst3::winui::kModalPrompt);
    EXPECT_TRUE(promptEdit->isVisible());
    EXPECT_EQ(promptEdit->getViewSize(), vst3::winui::ModalDialogFieldRect(*box));
    EXPECT_EQ(frame->getFocusView(), promptEdit);
    EXPECT_FALSE(box->submitEnabled);  // a name is required
    // Returns true although nothing was confirmed: the key counts as used while the box stays
    // open.
    EXPECT_TRUE(messages->ConfirmModal());
    EXPECT_TRUE(box->isOpen());  // swallowed while there is no text
    // Return while typing ends the edit first and confirms with the text.
    Type(promptEdit, "Kicks", false);
    // The edit has not ended yet, so the confirmation has to fetch the text from the field itself.
    EXPECT_TRUE(messages->ConfirmModal());
    EXPECT_FALSE(box->isOpen());
    EXPECT_FALSE(promptEdit->isVisible());
    EXPECT_TRUE(fs::is_directory(Root() / "Kicks"));
    EXPECT_EQ(view->folders.size(), 2u);
    // The new folder is selected at once, at index 1 behind Home at 0.
    EXPECT_EQ(view->selectedFolder, 1);

    // The folder's cross asks too; confirmed, the selection returns Home.
    Press(CPoint(view->Layout().split - 21, view->Layout().folderRows.top + 36 + 18));
    ASSERT_TRUE(box->isOpen());
    EXPECT_EQ(box->title, "Delete folder");
    EXPECT_TRUE(messages->ConfirmModal());
    EXPECT_FALSE(fs::exists(Root() / "Kicks"));
    EXPECT_EQ(view->selectedFolder, 0);
}

// The box holds one question at a time, so a new one discards the action of the old instead of
// queueing it.
TEST_F(PresetBrowserDialogTest, ANewQuestionReplacesTheOpenOneAndNoBoxRunsNothing) {
    int first = 0, second = 0;
    messages->AskConfirm("One", "first ?", "Do", [&] { ++first; });
    messages->AskConfirm("Two", "second ?", "Do", [&] { ++second; });
    EXPECT_EQ(box->title, "Two");
    EXPECT_TRUE(messages->ConfirmModal());
    // The replaced question's action is dropped for good; confirming runs only the second.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    std::vector<std::string> typed;
    messages->AskPrompt(
        "Name", "Name:", "OK", "x", [&](const std::string& t) { typed.push_back(t); }, false);
    // The final false means that text is not required; true makes the button depend on there being
    // some.
    EXPECT_TRUE(box->submitEnabled);
    EXPECT_EQ(promptEdit->getText().getString(), "x");
    messages->ShowAlert("Load failed", "Could not read \"x.wav\".");  // replaces the prompt
    EXPECT_EQ(box->kind, vst3::winui::kModalAlert);
    EXPECT_FALSE(promptEdit->isVisible());
    EXPECT_TRUE(messages->ConfirmModal());
    // Confirming the alert must not run the action of the prompt it replaced.
    EXPECT_TRUE(typed.empty());

    messages->AskPrompt(
        "Name", "Name:", "OK", "", [&](const std::string& t) { typed.push_back(t); }, false);
    EXPECT_TRUE(messages->ConfirmModal());  // no text required: an empty one goes
    EXPECT_EQ(typed, std::vector<std::string>{""});
    messages->AskPrompt(
        "Name", "Name:", "OK", "abc", [&](const std::string& t) { typed.push_back(t); }, true);
    Type(promptEdit, "", true);
    // Where text is required, the button follows the field: off once it has been emptied, on again
    // after one letter.
    EXPECT_FALSE(box->submitEnabled);
    Type(promptEdit, "z", true);
    EXPECT_TRUE(box->submitEnabled);
    EXPECT_TRUE(messages->CancelModal());
    EXPECT_FALSE(promptEdit->isVisible());
    // Still the one entry from the confirmed empty prompt; cancelling passes no text on.
    EXPECT_EQ(typed.size(), 1u);
    EXPECT_FALSE(messages->CancelModal());  // nothing open

    // Built without a box or a field. Questions are then dropped, and neither action runs, so a
    // deletion cannot go through unasked.
    vst3::ModalMessages missing(nullptr, nullptr);
    int ran = 0;
    missing.AskConfirm("Delete", "?", "Delete", [&] { ++ran; });
    missing.AskPrompt(
        "New", "Name:", "OK", "a", [&](const std::string&) { ++ran; }, false);
    missing.ShowAlert("t", "m");
    // False, because no question was kept that could be confirmed.
    EXPECT_FALSE(missing.ConfirmModal());
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace zelk::test
