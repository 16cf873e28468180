// The window's overlays and keys, opened off-screen on the real engine: the
// preset browser opened through its command, wheeled, stepped with the keys
// and loaded from (the engine's block follows), a save over an existing
// name asked and answered with Return or left with Escape, the loads undone
// and redone, and a table of keys against the layers open, each key sent
// both as the host's onKeyDown and as the window's own X focus delivers it.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "document/preset_json.h"
#include "document/state_document.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "tests/editor_view/reference_image.h"
#include "ui/dialogs/sample_browser_model.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using VSTGUI::CPoint;
using VSTGUI::KeyboardEvent;
using VSTGUI::ModifierKey;
using VSTGUI::Modifiers;
using VSTGUI::VirtualKey;

// Checks how keys, wheel and saves travel through the editor's stacked overlays and what they
// leave in the document, the engine and the preset folder. Tests write preset files first, open
// the window at zoom 1, open a layer through the core's services, then send keys through one
// helper that can imitate either the host or the window's own focus. Results are read from three
// places: the core's document, the sampler's settings after a render, and the files on disk. The
// fixture replaces the editor's clock with a counter of its own, which moves on with each key
// sent.
constexpr const char* kProject = R"({"preset_name":"Board","rec_input_mode":0,"slots":[]})";

// The VST 3 virtual key codes and modifier bits a host hands to onKeyDown.
constexpr Steinberg::int16 kHostReturn = 4;
constexpr Steinberg::int16 kHostEscape = 6;
constexpr Steinberg::int16 kHostUp = 12;
constexpr Steinberg::int16 kHostDown = 14;
constexpr Steinberg::int16 kHostEnter = 19;
constexpr Steinberg::int16 kHostShift = 1;

// Builds a preset that differs from the defaults in two values, so a test can tell which file was
// loaded from the master level or the first slot's filter.
std::string PresetWith(std::int32_t master, std::int32_t lpf) {
    PresetRecord record;
    record.master_output_db = master;
    record.slots[0].filter_lpf = lpf;
    return PresetToJsonText(record);
}

// Tells Key() which of the two delivery routes to imitate; the two routes use different key codes
// and report "taken" in different ways.
enum class KeySource { kHost, kWindow };

class EditorKeysTest : public EditorViewTest {
protected:
    // The window at zoom 1, so its pixels are the layout's units.
    void OpenAtZoomOne() {
        // The project is in the engine before the editor is made, so the history starts from this
        // state rather than from an edit.
        Restore(kProject, true);
        Make();
        // Set before attaching, so the opened window runs on nowMs from the start. The lambda
        // holds this fixture by pointer and reads the current value on each call.
        editor->Core().Services().clock = [this] { return nowMs; };
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        Steinberg::ViewRect size{0, 0, 1024, 754};
        ASSERT_EQ(editor->onSize(&size), Steinberg::kResultOk);
        // Everything after this uses layout coordinates as pixels, which holds only at zoom 1, so
        // a different zoom ends the setup here.
        ASSERT_DOUBLE_EQ(Frame()->getZoom(), 1.0);
    }
    fs::path Root() const { return userData.UserData() / "PresetStorage" / "Presets"; }
    vst3::EditorCore& Core() { return editor->Core(); }
    vst3::winui::PresetBrowser* Browser() { return editor->Overlays().PresetBrowserView(); }
    vst3::winui::ModalDialog* Box() { return editor->Overlays().Box(); }

    // A key down as the host hands it over, or as the window's X focus
    // delivers it; true when the editor took it.
    bool Key(KeySource source, Steinberg::int16 hostCode, VirtualKey key, bool shift = false) {
        // A full second passes per key, so two quick calls in a test do not look simultaneous to
        // code that asks the editor's clock.
        nowMs += 1000;
        // The host route uses hostCode and ignores key; the window route below does the opposite.
        // Callers therefore pass a matching pair, and a mismatch would go unnoticed on one of the
        // routes.
        if (source == KeySource::kHost)
            return editor->onKeyDown(0, hostCode, shift ? kHostShift : 0) == Steinberg::kResultTrue;
        KeyboardEvent event;
        event.virt = key;
        if (shift) event.modifiers.add(ModifierKey::Shift);
        Frame()->platformOnKeyboardEvent(event);
        // The frame returns nothing, so the consumed flag is what stands for the host route's
        // kResultTrue.
        return event.consumed;
    }
    // Typed into the field, which keeps the focus.
    void Type(VSTGUI::CTextEdit* field, const std::string& text) {
        // Focus comes first, because the frame hands keyboard events to the focused view.
        // Selecting all then lets the first character replace whatever the field held.
        Frame()->setFocusView(field);
        field->selectAll();
        for (const char c : text) {
            KeyboardEvent key;
            // Works byte by byte, so the text has to be plain ASCII; a multi-byte UTF-8 character
            // would arrive as several wrong ones.
            key.character = static_cast<char32_t>(c);
            Frame()->platformOnKeyboardEvent(key);
        }
    }
    void WheelAt(CPoint p, double delta) {
        VSTGUI::MouseWheelEvent event;
        event.mousePosition = p;
        event.deltaY = delta;
        Frame()->platformOnMouseWheel(event);
    }
    // What the engine plays after its next render: the master level.
    std::int32_t EngineMaster() {
        // The vectors own the sample memory and the pointer array refers into them, so both have
        // to live until Render returns. The audio itself is thrown away.
        std::array<std::vector<float>, kSamplerOutputChannels> channels;
        std::array<float*, kSamplerOutputChannels> pointers{};
        for (int i = 0; i < kSamplerOutputChannels; ++i) {
            channels[i].assign(64, 0.0f);
            pointers[i] = channels[i].data();
        }
        // A load reaches the sampler's settings when a block is rendered, so reading them without
        // this call could still show the previous preset.
        TheEngine().GetSampler().Render(nullptr, pointers.data(), kSamplerOutputChannels, 64);
        return TheEngine().GetSampler().Settings().master_output_db;
    }
    // The editor's copy of the value, as opposed to EngineMaster(), which asks the sampler.
    // Comparing both shows that a change got through.
    std::int32_t Master() { return Core().Document().samplerDocument.master_output_db; }

    double nowMs = 100000;
    // A bare model that the layers test hands to the core as its load dialog, so "sample browser
    // open" can be set and read as a plain flag.
    vst3::SampleBrowserModel sampleBrowser;
};

TEST_F(EditorKeysTest, TheBrowserOpensOverThePanelsStepsLoadsAndItsLoadsUndo) {
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    const std::int32_t masters[] = {-3, -9, -12};
    for (int i = 0; i < 3; ++i) WriteBytes(Root() / (std::string(names[i]) + ".json"), PresetWith(masters[i], 20 + i));
    // Twenty more files, Z10 to Z29, sort after the three named ones and make the list longer than
    // the box, so the wheel has something to scroll. Together that is the 23 files expected below.
    for (int i = 0; i < 20; ++i) WriteBytes(Root() / ("Z" + std::to_string(10 + i) + ".json"), PresetWith(0, 50));
    OpenAtZoomOne();

    // The overlays are the frame's last views: settings, popup list, chord
    // memory, scene editor, its name field, preset browser, its name field,
    // sample editor, its name field, sample browser, About box, box, prompt
    // field.
    VSTGUI::CFrame* frame = Frame();
    const std::int32_t n = frame->getNbViews();
    // Later views are drawn over earlier ones and get the mouse first, so these positions are the
    // stacking order. A new overlay added at the end shifts all of these offsets.
    EXPECT_EQ(frame->getView(n - 13), editor->Overlays().Menus().Settings());
    EXPECT_EQ(frame->getView(n - 12), editor->Overlays().Menus().PopupList());
    EXPECT_EQ(frame->getView(n - 11), editor->Overlays().ChordMemoryPanelView());
    EXPECT_EQ(frame->getView(n - 10), editor->Overlays().SceneEditorView());
    EXPECT_EQ(frame->getView(n - 9), editor->Overlays().SceneNameField());
    EXPECT_EQ(frame->getView(n - 8), Browser());
    EXPECT_EQ(frame->getView(n - 7), editor->Overlays().PresetNameField());
    EXPECT_EQ(frame->getView(n - 6), editor->Overlays().SampleEditorView());
    EXPECT_EQ(frame->getView(n - 5), editor->Overlays().SampleNameField());
    EXPECT_EQ(frame->getView(n - 4), editor->Overlays().SampleBrowserView());
    EXPECT_EQ(frame->getView(n - 3), editor->Overlays().Menus().About());
    EXPECT_EQ(frame->getView(n - 2), Box());
    EXPECT_EQ(frame->getView(n - 1), editor->Overlays().PromptField());

    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);  // the Presets chip's command
    ASSERT_TRUE(Browser()->isOpen());
    ASSERT_EQ(Browser()->files.size(), 23u);
    // Compared before any scrolling or stepping, since both would change the picture.
    ExpectMatchesReference(frame, 1.0, "editor_preset_browser_1x.png", fonts->path());

    // Two notches move 72 units, so one notch is 36.
    WheelAt(CPoint(600, 400), -2);
    EXPECT_EQ(Browser()->fileScroll, 72);
    WheelAt(CPoint(20, 20), -2);  // outside the box: taken, nothing scrolls
    EXPECT_EQ(Browser()->fileScroll, 72);
    // Five notches up would be 180 units from a scroll of 72, so this also checks that the scroll
    // stops at 0.
    WheelAt(CPoint(600, 400), 5);
    EXPECT_EQ(Browser()->fileScroll, 0);

    // No preset of the document's name is listed: Down starts at the first.
    EXPECT_TRUE(Key(KeySource::kHost, kHostDown, VirtualKey::Down));
    EXPECT_EQ(Master(), -3);
    EXPECT_EQ(EngineMaster(), -3);
    // The filter tells the files apart too: Alpha was written with 20 + 0, Beta with 20 + 1.
    EXPECT_EQ(TheEngine().GetSampler().Settings().slots[0].filter_lpf, 20);
    EXPECT_TRUE(Key(KeySource::kWindow, kHostDown, VirtualKey::Down));
    EXPECT_EQ(EngineMaster(), -9);
    EXPECT_EQ(Core().Document().samplerDocument.preset_name, "Beta");
    EXPECT_EQ(Browser()->name, "Beta");
    EXPECT_TRUE(Key(KeySource::kHost, kHostUp, VirtualKey::Up));
    EXPECT_EQ(EngineMaster(), -3);
    EXPECT_TRUE(Browser()->isOpen()) << "stepping never counts as a double click";

    // The loads so far were Alpha, Beta, Alpha. Undo walks back through -9 and -3 to the 0 of the
    // opened project, one step per load.
    Core().Undo();
    EXPECT_EQ(EngineMaster(), -9);
    Core().Undo();
    EXPECT_EQ(EngineMaster(), -3);
    Core().Undo();
    EXPECT_EQ(Master(), 0);
    EXPECT_EQ(EngineMaster(), 0);
    EXPECT_FALSE(Core().CanUndo()) << "the history starts where the window opened";
    Core().Redo();
    // One redo from the start brings back the first load, Alpha, and its name with it.
    EXPECT_EQ(EngineMaster(), -3);
    EXPECT_EQ(Core().Document().samplerDocument.preset_name, "Alpha");

    EXPECT_TRUE(Key(KeySource::kHost, kHostEscape, VirtualKey::Escape));
    EXPECT_FALSE(Browser()->isOpen());
    // With the browser closed no layer wants Escape, so it is reported as not taken and stays with
    // the host.
    EXPECT_FALSE(Key(KeySource::kHost, kHostEscape, VirtualKey::Escape));
}

TEST_F(EditorKeysTest, SavingOverAnExistingNameAsksReturnConfirmsEscapeKeepsTheFile) {
    const std::string old = PresetWith(-1, 10);
    WriteBytes(Root() / "Bass.json", old);
    OpenAtZoomOne();
    // The file holds -1 and the document now -6, so the level read back later shows which of the
    // two is on disk.
    Core().Document().samplerDocument.master_output_db = -6;
    VSTGUI::CTextEdit* nameField = editor->Overlays().PresetNameField();

    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserSave);
    ASSERT_TRUE(Browser()->isOpen());
    ASSERT_TRUE(nameField->isVisible());
    EXPECT_EQ(nameField->getViewSize(), Browser()->Layout().nameField);
    // Return while typing ends the edit, then saves: the name exists, so it asks.
    Type(nameField, "bass");
    // The typed "bass" differs from Bass.json in case alone and still counts as an existing name.
    // One Return both commits the field and starts the save.
    EXPECT_TRUE(Key(KeySource::kHost, kHostReturn, VirtualKey::Return));
    EXPECT_TRUE(Browser()->overwriteArmed);
    EXPECT_TRUE(Browser()->isOpen());
    EXPECT_EQ(ReadText(Root() / "Bass.json"), old);
    EXPECT_TRUE(Key(KeySource::kWindow, kHostEscape, VirtualKey::Escape));
    EXPECT_FALSE(Browser()->isOpen());
    EXPECT_FALSE(nameField->isVisible());
    EXPECT_EQ(ReadText(Root() / "Bass.json"), old);

    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserSave);
    // A question left with Escape must not stay armed, or the next save would overwrite without
    // asking.
    EXPECT_FALSE(Browser()->overwriteArmed);
    Type(nameField, "Bass");
    EXPECT_TRUE(Key(KeySource::kWindow, kHostReturn, VirtualKey::Return));
    EXPECT_TRUE(Browser()->overwriteArmed);
    // The first Return armed the question and this second key answers it, so the overwrite takes
    // two separate key presses.
    EXPECT_TRUE(Key(KeySource::kHost, kHostEnter, VirtualKey::Enter));  // the keypad's Enter confirms too
    EXPECT_FALSE(Browser()->isOpen());
    // Exactly one name shows that the save replaced the file and left neither a second preset nor
    // a temporary file behind.
    EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{"Bass.json"});
    PresetRecord written;
    std::string otherVersion;
    // The stored file is unwrapped first; the parser below gets the preset part of it.
    const std::optional<std::string> preset = ExtractPresetBytes(ReadText(Root() / "Bass.json"));
    ASSERT_TRUE(preset);
    ASSERT_EQ(ParsePresetJson(*preset, written, otherVersion), kPresetRead);
    EXPECT_EQ(written.master_output_db, -6);
    EXPECT_EQ(Core().Document().samplerDocument.preset_name, "Bass");
}

// What is open when the key comes.
enum class Layers { kNone, kPresets, kSaveTyping, kQuestionOverPresets, kBothBrowsers, kPromptNeedingText };

// One row of the key table: what is open, the key in both codings, and the state expected
// afterwards. The three open flags describe the layers after the key, confirmed counts how often
// the dialog's callback ran, and loaded says whether the document's preset name moved away from
// "Board".
struct KeyCase {
    const char* what;
    Layers layers;
    Steinberg::int16 hostCode;
    VirtualKey key;
    bool shift;
    // Whether the editor claims the key; false leaves it to the host or to the text field.
    bool taken;
    bool boxOpen, presetsOpen, samplesOpen;
    int confirmed;
    bool loaded;
};

TEST_F(EditorKeysTest, KeysAgainstTheOpenLayers) {
    WriteBytes(Root() / "Alpha.json", PresetWith(-3, 20));
    WriteBytes(Root() / "Beta.json", PresetWith(-9, 30));
    OpenAtZoomOne();
    using L = Layers;
    using V = VirtualKey;
    // The rows fix the order in which layers are asked. A question box comes before the browser
    // beneath it, so Return there gives confirmed 1 with the presets still open. With both
    // browsers open, Return closes the presets while Escape closes the samples. A held Shift
    // leaves the browser's keys unclaimed.
    const KeyCase cases[] = {
        {"nothing open: Escape", L::kNone, kHostEscape, V::Escape, false, false, false, false, false, 0, false},
        {"nothing open: Return", L::kNone, kHostReturn, V::Return, false, false, false, false, false, 0, false},
        {"nothing open: Down", L::kNone, kHostDown, V::Down, false, false, false, false, false, 0, false},
        {"browser: Escape closes it", L::kPresets, kHostEscape, V::Escape, false, true, false, false, false, 0, false},
        {"browser: Return closes it", L::kPresets, kHostReturn, V::Return, false, true, false, false, false, 0, false},
        {"browser: Down loads", L::kPresets, kHostDown, V::Down, false, true, false, true, false, 0, true},
        {"browser: Shift+Escape untouched", L::kPresets, kHostEscape, V::Escape, true, false, false, true, false, 0,
         false},
        {"browser: Shift+Down untouched", L::kPresets, kHostDown, V::Down, true, false, false, true, false, 0, false},
        {"typing a name: Up is the field's", L::kSaveTyping, kHostUp, V::Up, false, false, false, true, false, 0,
         false},
        {"question over it: Escape cancels", L::kQuestionOverPresets, kHostEscape, V::Escape, false, true, false, true,
         false, 0, false},
        {"question over it: Return confirms", L::kQuestionOverPresets, kHostReturn, V::Return, false, true, false, true,
         false, 1, false},
        {"question over it: Down moves nothing", L::kQuestionOverPresets, kHostDown, V::Down, false, false, true, true,
         false, 0, false},
        {"both browsers: Return takes the presets", L::kBothBrowsers, kHostReturn, V::Return, false, true, false, false,
         true, 0, false},
        {"both browsers: Escape takes the samples", L::kBothBrowsers, kHostEscape, V::Escape, false, true, false, true,
         false, 0, false},
        {"prompt without text: Return swallowed", L::kPromptNeedingText, kHostReturn, V::Return, false, true, true,
         false, false, 0, false},
    };
    for (const KeySource source : {KeySource::kHost, KeySource::kWindow}) {
        // All rows share one window, so each pass first undoes what the one before may have left
        // open, focused or loaded.
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (source == KeySource::kHost ? " (host)" : " (window)"));
            // Nothing open, the document back to its own name.
            editor->Overlays().Messages()->HideModalDialog();
            Core().PresetBrowser().ClosePresetBrowser();
            sampleBrowser.open = false;
            Core().Services().loadSampleDialog = &sampleBrowser;
            // A name field still focused from a typing row would otherwise take the keys of the
            // next one.
            Frame()->setFocusView(nullptr);
            // No file is called Board, so Down starts at the first preset and any load is visible
            // as a changed name.
            Core().Document().samplerDocument.preset_name = "Board";
            int confirmed = 0;
            switch (c.layers) {
                case L::kNone:
                    break;
                case L::kPresets:
                    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
                    break;
                case L::kSaveTyping:
                    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserSave);
                    // Typing leaves the focus in the field, which is what makes Up belong to it.
                    Type(editor->Overlays().PresetNameField(), "Mine");
                    break;
                case L::kQuestionOverPresets:
                    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
                    Core().Services().messages->AskConfirm("Delete preset", "Delete \"Alpha\" ?", "Delete",
                                                           [&] { ++confirmed; });
                    break;
                case L::kBothBrowsers:
                    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
                    sampleBrowser.open = true;
                    break;
                case L::kPromptNeedingText:
                    // The last argument demands text. With the empty start text, Return is claimed
                    // but the box stays open and the callback does not run.
                    Core().Services().messages->AskPrompt(
                        "New folder", "Folder name:", "Create", "", [&](const std::string&) { ++confirmed; }, true);
                    break;
            }
            EXPECT_EQ(Key(source, c.hostCode, c.key, c.shift), c.taken);
            EXPECT_EQ(Box()->isOpen(), c.boxOpen);
            EXPECT_EQ(Browser()->isOpen(), c.presetsOpen);
            EXPECT_EQ(sampleBrowser.open, c.samplesOpen);
            EXPECT_EQ(confirmed, c.confirmed);
            EXPECT_EQ(Core().Document().samplerDocument.preset_name != "Board", c.loaded);
        }
    }
    // A key let go is not looked at.
    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    // Escape would close the browser if the release were treated like a press.
    EXPECT_EQ(editor->onKeyUp(0, kHostEscape, 0), Steinberg::kResultFalse);
    EXPECT_TRUE(Browser()->isOpen());
    // The model is a member of this derived fixture and is destroyed before the members of the
    // base class, so the core must not keep a pointer to it.
    Core().Services().loadSampleDialog = nullptr;
}

TEST_F(EditorKeysTest, ARestoreStartsTheHistoryAnewAndTheOverlaysFollowTheWindowsHeight) {
    WriteBytes(Root() / "Alpha.json", PresetWith(-3, 20));
    OpenAtZoomOne();
    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    EXPECT_TRUE(Key(KeySource::kHost, kHostDown, VirtualKey::Down));
    ASSERT_TRUE(Core().CanUndo());

    // The host restores a project without the sequencer: the history holds
    // only what was restored, and the overlays cover the shorter window.
    Restore(kProject, false);
    // The restore is picked up on the timer tick, so the checks below would fail without it.
    host.Loop().FireTimers();
    EXPECT_FALSE(Core().CanUndo());
    // Without the sequencer the layout is 335 units high instead of 754.
    EXPECT_EQ(Browser()->getViewSize(), VSTGUI::CRect(0, 0, 1024, 335));
    EXPECT_EQ(Box()->getViewSize(), VSTGUI::CRect(0, 0, 1024, 335));

    // A field whose dialog closed behind its back goes on the next tick.
    Core().Services().messages->AskPrompt("New folder", "Folder name:", "Create", "x", nullptr, false);
    VSTGUI::CTextEdit* prompt = editor->Overlays().PromptField();
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->getViewSize(), vst3::winui::ModalDialogFieldRect(*Box()));
    // Hides the box directly instead of through the messages service, so the field is not told and
    // is left for the tick to clean up.
    Box()->hide();
    host.Loop().FireTimers();
    EXPECT_FALSE(prompt->isVisible());
}

TEST_F(EditorKeysTest, ReturnWhileTypingInThePromptConfirmsWithTheTypedText) {
    OpenAtZoomOne();
    std::vector<std::string> typed;
    Core().Services().messages->AskPrompt(
        "New folder", "Folder name:", "Create", "", [&](const std::string& text) { typed.push_back(text); }, true);
    VSTGUI::CTextEdit* prompt = editor->Overlays().PromptField();
    ASSERT_EQ(Frame()->getFocusView(), prompt);
    // Submitting stays disabled while required text is missing; typing has to enable it before
    // Return can work.
    EXPECT_FALSE(Box()->submitEnabled);
    Type(prompt, "Kicks");
    EXPECT_TRUE(Key(KeySource::kWindow, kHostReturn, VirtualKey::Return));
    // A single entry shows that one Return committed the field and confirmed the box without
    // running the callback twice.
    EXPECT_EQ(typed, std::vector<std::string>{"Kicks"});
    EXPECT_FALSE(Box()->isOpen());
    EXPECT_FALSE(prompt->isVisible());
}

TEST_F(EditorKeysTest, AQuestionAskedWhileTheWindowIsClosedRunsNothing) {
    Make();
    int ran = 0;
    // Asked between Make() and Attach(), when there is no window to show it in. Attaching
    // afterwards must not bring the question back.
    Core().Services().messages->AskConfirm("Delete folder", "Delete \"x\" ?", "Delete", [&] { ++ran; });
    ASSERT_TRUE(Attach());
    ASSERT_NE(Core().Services().messages, nullptr);
    host.Remove();
    // The messages service has to remain callable after removal too, and so does the preset
    // browser command below.
    Core().Services().messages->AskConfirm("Delete folder", "Delete \"x\" ?", "Delete", [&] { ++ran; });
    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace zelk::test
