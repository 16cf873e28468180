// The scene editor in the opened window on the real engine: opened for a
// scene, its name field laid over the name row and focused, Return applies
// what was typed, Escape and a click outside close it without a change,
// hiding the sequencer closes it; and its look over the window.
#include <string>

#include "document/sequencer_json_writer.h"
#include "tests/editor/scene_fixture.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "tests/editor_view/reference_image.h"
#include "ui/editor/scene_commands.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;

// The project part holds no slots, since what these tests read comes from the sequencer text that
// Open joins to it.
constexpr const char* kProject = R"({"preset_name":"Scenes","slots":[]})";

class SceneEditorViewTest : public EditorViewTest {
protected:
    // Leaves the engine as a restored host would, then opens the window on it. The document, the
    // sequencer switch and the raised counter come before Make and Attach, and the timers run
    // last, so a test starts with scene 2 named "Break". A failed assertion returns from this
    // helper alone.
    void Open() {
        SequencerDocument document = SceneDocument();
        document.chordPresets[2].name = "Break";
        const std::string text = StateDocumentToJsonText(kProject, SequencerToJsonText(document), true);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().GetSequencer().SetUseSequencer(true);
        TheEngine().Documents().RaiseStateCounter();
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
    }
    vst3::winui::SceneEditorDialog* Dialog() { return editor->Overlays().SceneEditorView(); }
    CTextEdit* NameField() { return editor->Overlays().SceneNameField(); }
    const SequencerScene& Scene(int n) {
        return editor->Core().Document().sequencerDocument.chordPresets[static_cast<std::size_t>(n)];
    }
};

TEST_F(SceneEditorViewTest, ReturnAppliesTheTypedNameEscapeAndAClickOutsideKeepIt) {
    Open();
    ASSERT_TRUE(editor->Core().Document().sequencerAttached);
    vst3::OpenSceneEditor(editor->Core(), 2);
    ASSERT_TRUE(Dialog()->isOpen());
    EXPECT_EQ(Dialog()->scene, 2);
    EXPECT_TRUE(NameField()->isVisible());
    EXPECT_EQ(NameField()->getViewSize(), vst3::winui::SceneEditorNameRect(*Dialog()));
    EXPECT_EQ(NameField()->getText().getString(), "Break");
    EXPECT_EQ(Frame()->getFocusView(), NameField());

    // The spaces around the word test trimming: the document must end up with "Drop", and
    // reopening must show that name.
    NameField()->setText("  Drop  ");
    editor->Dialogs().ConfirmTopmostDialog(Frame());
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_FALSE(NameField()->isVisible());
    EXPECT_EQ(Scene(2).name, "Drop");

    vst3::OpenSceneEditor(editor->Core(), 2);
    EXPECT_EQ(NameField()->getText().getString(), "Drop");
    NameField()->setText("Lost");
    editor->Dialogs().CloseTopmostDialog(Frame());
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_EQ(Scene(2).name, "Drop");

    // Scene 4 has an empty name, so a "Lost" that leaked through would show at once.
    vst3::OpenSceneEditor(editor->Core(), 4);
    NameField()->setText("Lost");
    const double zoom = Frame()->getZoom();
    // The frame takes mouse positions in pixels, so the window point (5, 700), which lies outside
    // the editor, is multiplied by the zoom.
    Frame()->platformOnMouseDown(CPoint(5 * zoom, 700 * zoom), CButtonState(kLButton));
    Frame()->platformOnMouseUp(CPoint(5 * zoom, 700 * zoom), CButtonState(kLButton));
    EXPECT_FALSE(Dialog()->isOpen());
    // The dialog is closed by the click itself; the field is checked after a timer tick.
    host.Loop().FireTimers();
    EXPECT_FALSE(NameField()->isVisible());
    EXPECT_EQ(Scene(4).name, "");

    // Hiding the sequencer closes it.
    vst3::OpenSceneEditor(editor->Core(), 1);
    // Writing the flag changes the document alone. ApplySequencerVisibility carries it to the
    // views, which closes the editor and sets its scene to -1, meaning none.
    editor->Core().Document().useSequencer = false;
    editor->Core().Views().ApplySequencerVisibility();
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_EQ(editor->Core().State().sceneEditorScene, -1);
}

TEST_F(SceneEditorViewTest, TheOpenEditorOverTheWindowAtZoomOneAndTwo) {
    Open();
    vst3::OpenSceneEditor(editor->Core(), 2);
    // The pattern is chosen while the editor is open, and a tick runs before drawing, so both
    // pictures show the state after the choice.
    vst3::ChooseScenePattern(editor->Core(), 4);
    host.Loop().FireTimers();
    ExpectMatchesReference(Frame(), 1.0, "scene_editor_window_1x.png", fonts->path());
    ExpectMatchesReference(Frame(), 2.0, "scene_editor_window_2x.png", fonts->path());
}

}  // namespace
}  // namespace zelk::test
