// The sample browser and the sample editor in the opened window over the
// real engine, driven with the mouse in the window's pixels: browsing into
// a folder, auditioning and loading a file, trimming and undoing, exporting
// the selection, renaming, the audition volume of both dialogs, and
// deleting a recording.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "document/wav16.h"
#include "library/file_helpers.h"
#include "library/preferences.h"
#include "library/user_folders.h"
#include "plugin/process_block_adapter.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "tests/plugin/stereo_block.h"
#include "tests/support/temp_folder.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using namespace VSTGUI;
using vst3::ControlTag;

// Prepares a folder holding one known tone, then works the two dialogs through their laid-out
// rectangles and checks the slot record, the engine and the disk. The mouse goes through the frame
// in pixels, while Chip sends a control's tag straight to the dispatcher and so opens or closes a
// dialog without a click. Both dialogs share the slot record, the engine's audition and the
// audition volume. RenderPeak runs one engine block, needed before reading the engine's audition,
// and FireTimers runs the tick that refreshes a dialog's play state.
constexpr std::size_t kToneLength = 4000;

// A sine with a peak of 12000, about 0.37 of full scale, so a played block lies well above the
// 0.05 the tests ask for. At 32000 Hz the 4000 samples last an eighth of a second. The rate
// differs on purpose from the 44100 Hz of an export, which makes the conversion visible in the
// length.
std::vector<std::uint8_t> Tone() {
    std::vector<std::int16_t> values(kToneLength);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int16_t>(std::lround(12000 * std::sin(static_cast<double>(i) * 0.05)));
    return EncodeWav16Mono(values, 32000);
}

// Creates the parent folders first, as the write needs them. A failed assertion leaves only this
// helper; the calling test goes on.
void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

// Stands in for the system's file dialog, which would block the run. It gives no path until a test
// sets the answer.
class Chooser : public vst3::FileChooser {
public:
    std::optional<std::string> Run(const vst3::FileChooserRequest&) override { return answer; }
    std::optional<std::string> answer;
};

class SampleDialogsViewTest : public EditorViewTest {
protected:
    void SetUp() override {
        TheEngine().SetSampleRate(48000.0, 64);
        TheEngine().SetActive(true);
        // The tone and the preferences that name its folder are on disk before Make builds the
        // editor, so the browser can list the folder as a root.
        Write(samples.path() / "Drums" / "tone.wav", Tone());
        Preferences preferences;
        preferences.sample_folders = {samples.path().string()};
        ASSERT_TRUE(SavePreferences(preferences));
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        // Read once the view is attached; Pixels depends on it for every click that follows.
        zoom = Frame()->getZoom();
        // The editor gets a pointer to the fixture's chooser, so an answer set later in a test is
        // the one used at the next request.
        editor->Core().Services().chooser = &chooser;
    }

    vst3::winui::LoadSampleDialog& Browser() { return *editor->Overlays().SampleBrowserView(); }
    vst3::winui::WaveformDialog& SampleEditor() { return *editor->Overlays().SampleEditorView(); }
    const SlotRecord& Slot() { return editor->Core().SelectedSlotRecord(); }
    void Chip(std::int32_t tag) { vst3::DispatchControl(editor->Core(), tag, 1.0); }
    CPoint Pixels(CPoint units) const { return CPoint(units.x * zoom, units.y * zoom); }
    void ClickAt(CPoint units) {
        Frame()->platformOnMouseDown(Pixels(units), CButtonState(kLButton));
        Frame()->platformOnMouseUp(Pixels(units), CButtonState(kLButton));
    }
    // One move is enough, as the drag is judged by where it ends. The release falls on the same
    // point as the move and adds no further travel.
    void Drag(CPoint from, CPoint to) {
        Frame()->platformOnMouseDown(Pixels(from), CButtonState(kLButton));
        Frame()->platformOnMouseMoved(Pixels(to), CButtonState(kLButton));
        Frame()->platformOnMouseUp(Pixels(to), CButtonState(kLButton));
    }
    // Gives the index in the list as shown, or -1 when the name is absent, which the deletion test
    // also uses to prove that a row has gone.
    int RowOf(const std::vector<vst3::BrowserRow>& rows, const std::string& name) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        return -1;
    }
    void ClickRoot(const std::string& name) {
        const int row = RowOf(Browser().folders, name);
        ASSERT_GE(row, 0) << name;
        // Rows are taken as 36 units high and the click lands in the middle: row 2 is hit at top +
        // 72 + 18. The sum holds for a list that is not scrolled.
        ClickAt(CPoint(200, Browser().Layout().folderRows.top + 36 * row + 18));
    }
    // The list holds folders as well as files, so this also opens a folder. The x can be moved to
    // reach a button at the end of the row.
    void ClickFile(const std::string& name, double x = 600) {
        const int row = RowOf(Browser().files, name);
        ASSERT_GE(row, 0) << name;
        ClickAt(CPoint(x, Browser().Layout().fileRows.top + 36 * row + 18));
    }
    // One block of the main output; its loudest value.
    float RenderPeak() {
        StereoBlock block;
        TheEngine().Process(adapter.Translate(block.Data()));
        return block.LeftPeak();
    }

    TempFolder samples;
    Chooser chooser;
    ProcessBlockAdapter adapter;
    double zoom = 1.0;
};

TEST_F(SampleDialogsViewTest, BrowseAuditionAndLoadAFileIntoTheSelectedSlot) {
    // A slot other than the first, so a load that ignored the selection would show in the slot
    // numbers checked below.
    editor->Core().SelectSlot(2);
    Chip(ControlTag::kLoadSample);
    ASSERT_TRUE(Browser().isOpen());
    EXPECT_EQ(Browser().slot, 2);
    ClickRoot(samples.path().filename().string());
    ClickFile("Drums");
    EXPECT_EQ(Browser().pathText, "Drums");
    EXPECT_TRUE(Browser().canGoUp);
    // Audition is switched on before the file is clicked, so the same click both loads the file
    // and starts it.
    ClickAt(Browser().Layout().audition.getCenter());
    EXPECT_TRUE(Browser().auditionOn);
    // The tone has one channel, so asking for the right one must still load all 4000 samples.
    ClickAt(Browser().Layout().channel.getCenter());
    EXPECT_EQ(Browser().channelLabel, "RIGHT");
    EXPECT_TRUE(editor->Core().SampleBrowser().State().useRightChannel);

    ClickFile("tone.wav");
    EXPECT_EQ(Slot().display_file_name, "tone");
    EXPECT_EQ(Slot().sample_length_smpl, static_cast<std::int32_t>(kToneLength));
    EXPECT_EQ(Browser().currentFileName, "tone.wav");
    // The engine plays the slot's new sample at once.
    EXPECT_GT(RenderPeak(), 0.05f);
    EXPECT_TRUE(TheEngine().GetSampler().Audition().active);
    EXPECT_EQ(TheEngine().GetSampler().Audition().slot, 2);

    ClickAt(Browser().Layout().upRow.getCenter());
    EXPECT_EQ(Browser().pathText, "");
    Chip(ControlTag::kLoadSample);  // the chip closes it again, and the audition with it
    EXPECT_FALSE(Browser().isOpen());
    // Closing only asks for the stop; the engine acts on it in its next block, so one is run
    // before the check.
    RenderPeak();
    EXPECT_FALSE(TheEngine().GetSampler().Audition().active);
}

TEST_F(SampleDialogsViewTest, TrimUndoExportAndRenameInTheSampleEditor) {
    Chip(ControlTag::kEditSample);
    EXPECT_FALSE(SampleEditor().isOpen()) << "an empty slot has nothing to edit";
    editor->Core().SampleBrowser().LoadSampleFileIntoSlot(samples.path() / "Drums" / "tone.wav");
    Chip(ControlTag::kEditSample);
    ASSERT_TRUE(SampleEditor().isOpen());
    EXPECT_EQ(SampleEditor().samples.size(), kToneLength);
    EXPECT_EQ(SampleEditor().title, "SAMPLE 1 : tone");

    // A height just below the top edge of the wave, where a press takes hold of a selection edge.
    const double strip = SampleEditor().Layout().wave.top + 9;
    // Grabbed a little inside the area: the window's pixels round.
    Drag(CPoint(SampleEditor().XOf(0) + 3, strip), CPoint(SampleEditor().XOf(1000) + 3, strip));
    // The end is grabbed 3 units inside and let go 3 units inside, so the offset cancels and the
    // edge lands near 3000. The 5 samples allowed below cover the rounding to whole pixels.
    Drag(CPoint(SampleEditor().XOf(kToneLength) - 3, strip), CPoint(SampleEditor().XOf(3000) - 3, strip));
    const std::int32_t start = Slot().sample_start_smpl;
    const std::int32_t end = Slot().sample_end_smpl;
    EXPECT_NEAR(start, 1000, 5);
    EXPECT_NEAR(end, 3000, 5);
    EXPECT_EQ(SampleEditor().selectionStart, start);

    const fs::path target = samples.path() / "out" / "selection.wav";
    // The folder is made and the answer set before the click, because the export runs within the
    // click and the file is read right after it.
    fs::create_directories(target.parent_path());
    chooser.answer = target.string();
    ClickAt(SampleEditor().Layout().saveSelection.getCenter());
    std::string written;
    ASSERT_TRUE(ReadFileToString(target, written));
    const std::optional<Int16Sample> exported =
        ParseWavBytes(std::vector<std::uint8_t>(written.begin(), written.end()));
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->sampleRate, 44100);
    // The file is converted from 32000 to 44100 Hz, so its length grows by that ratio: a selection
    // of 2000 samples gives 2756.25, rounded to 2756. The expectation uses the real edges, since
    // the drags are only near 1000 and 3000.
    EXPECT_EQ(exported->samples.size(), static_cast<std::size_t>(std::lround(44100.0 / 32000.0 * (end - start))));

    editor->Core().StartNewUndoStep();  // as a pause longer than the merge window would
    ClickAt(SampleEditor().Layout().trim.getCenter());
    // Trimming keeps the samples from start to end and makes them the whole sample, so the
    // selection begins at 0 again.
    EXPECT_EQ(Slot().sample_length_smpl, end - start);
    EXPECT_EQ(SampleEditor().samples.size(), static_cast<std::size_t>(end - start));
    EXPECT_EQ(SampleEditor().selectionStart, 0);
    ClickAt(SampleEditor().Layout().undo.getCenter());
    EXPECT_EQ(Slot().sample_length_smpl, static_cast<std::int32_t>(kToneLength));
    EXPECT_EQ(SampleEditor().samples.size(), kToneLength);

    CTextEdit* name = editor->Overlays().SampleNameField();
    ASSERT_TRUE(name->isVisible());
    EXPECT_EQ(name->getText().getString(), "tone");
    name->setText("Bright Tone.wav");
    // Passes the text on as a finished entry would. The extension is dropped from the name, and
    // the dialog's title follows at once.
    editor->valueChanged(name);
    EXPECT_EQ(Slot().display_file_name, "Bright Tone");
    EXPECT_EQ(SampleEditor().title, "SAMPLE 1 : Bright Tone");

    // Closed and opened again, the field is back in full view.
    Chip(ControlTag::kEditSample);
    EXPECT_FALSE(name->isVisible());
    Chip(ControlTag::kEditSample);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(name->getAlphaValue(), 1.0f);
}

TEST_F(SampleDialogsViewTest, PlayHeldSoundsTheSelectionAndMovesTheCursor) {
    editor->Core().SampleBrowser().LoadSampleFileIntoSlot(samples.path() / "Drums" / "tone.wav");
    Chip(ControlTag::kEditSample);
    const CPoint play = SampleEditor().Layout().play.getCenter();
    // Only the press is sent, so the button stays held while the block and the tick run.
    Frame()->platformOnMouseDown(Pixels(play), CButtonState(kLButton));
    EXPECT_GT(RenderPeak(), 0.05f);
    host.Loop().FireTimers();
    EXPECT_TRUE(SampleEditor().playing);
    EXPECT_GE(SampleEditor().playPosition, 0.0);
    // Released far from the button: letting go anywhere must end the sound, or it would go on
    // after the pointer had left the button.
    Frame()->platformOnMouseUp(Pixels(CPoint(3, 3)), CButtonState(kLButton));
    RenderPeak();
    EXPECT_FALSE(TheEngine().GetSampler().Audition().active);
    host.Loop().FireTimers();
    EXPECT_FALSE(SampleEditor().playing);
}

TEST_F(SampleDialogsViewTest, BothLevelBarsSetTheAuditionVolumeAndTheEditorLeavesForAnEmptySlot) {
    double now = 50000.0;
    // The clock is the test's own variable, in milliseconds, so the three seconds pass without
    // waiting.
    editor->Core().Services().clock = [&now] { return now; };
    editor->Core().SampleBrowser().LoadSampleFileIntoSlot(samples.path() / "Drums" / "tone.wav");
    Chip(ControlTag::kLoadSample);
    ClickAt(Browser().Layout().audition.getCenter());
    ASSERT_TRUE(Browser().auditionOn);
    const CPoint bar = Browser().Layout().levelBar.getCenter();
    // The first press is at the middle of the bar and the drag goes 30 units right. The value is
    // read back rather than fixed, and the sample editor must later show the same one.
    Drag(bar, CPoint(bar.x + 30, bar.y));
    const int raised = editor->Core().AuditionVolume();
    EXPECT_GT(raised, 80);
    EXPECT_EQ(Browser().level, raised);
    Chip(ControlTag::kLoadSample);

    Chip(ControlTag::kEditSample);
    ASSERT_TRUE(SampleEditor().isOpen());
    EXPECT_EQ(SampleEditor().volume, raised);
    const CPoint play = SampleEditor().Layout().play.getCenter();
    Frame()->platformOnMouseDown(Pixels(play), CButtonState(kLButton));
    // A short press on play is enough to bring up the volume bar, and with the clock standing
    // still its time counts from 50000.
    Frame()->platformOnMouseUp(Pixels(play), CButtonState(kLButton));
    ASSERT_TRUE(SampleEditor().volumeShown) << "for three seconds after the audition";
    const CPoint volume = SampleEditor().Layout().volume.getCenter();
    Drag(volume, CPoint(volume.x - 30, volume.y));
    const int lowered = editor->Core().AuditionVolume();
    EXPECT_LT(lowered, raised - 10);
    EXPECT_EQ(SampleEditor().volume, lowered);
    // At 52999 the bar is still due and at 53000 it is gone, which pins the limit to exactly 3000
    // ms. Each change of the clock needs a tick before the dialog notices.
    now += 2999.0;
    host.Loop().FireTimers();
    EXPECT_TRUE(SampleEditor().volumeShown);
    now += 1.0;
    host.Loop().FireTimers();
    EXPECT_FALSE(SampleEditor().volumeShown);

    // A pad sends 1 when pressed and 0 when released. Tags count from the first slot, so plus 1
    // selects slot index 1.
    vst3::DispatchControl(editor->Core(), ControlTag::kSlotPad + 1, 1.0);
    vst3::DispatchControl(editor->Core(), ControlTag::kSlotPad + 1, 0.0);
    EXPECT_EQ(editor->Core().SelectedSlotIndex(), 1);
    EXPECT_FALSE(SampleEditor().isOpen()) << "slot 2 holds no sample";
    EXPECT_FALSE(editor->Overlays().SampleNameField()->isVisible());
}

TEST_F(SampleDialogsViewTest, DownStepsThroughTheFilesAndEscapeClosesTheTopmostDialog) {
    Write(samples.path() / "Drums" / "tone 2.wav", Tone());
    Chip(ControlTag::kLoadSample);
    ClickRoot(samples.path().filename().string());
    ClickFile("Drums");
    // Sends a key to the frame and tells whether it was used, so an ignored key fails even when
    // the state happens to be right.
    const auto key = [this](VirtualKey virt) {
        KeyboardEvent event;
        event.virt = virt;
        Frame()->platformOnKeyboardEvent(event);
        return static_cast<bool>(event.consumed);
    };
    // With no file chosen yet, Down takes the first one and loads it into the slot, just as a
    // click would.
    EXPECT_TRUE(key(VirtualKey::Down));
    EXPECT_EQ(Slot().source_file_name, "tone 2.wav");  // "tone 2" sorts before "tone."
    EXPECT_TRUE(key(VirtualKey::Down));
    EXPECT_EQ(Slot().source_file_name, "tone.wav");
    EXPECT_TRUE(Browser().isOpen()) << "stepping never counts as a double click";
    EXPECT_TRUE(key(VirtualKey::Escape));
    EXPECT_FALSE(Browser().isOpen());

    Chip(ControlTag::kEditSample);
    ASSERT_TRUE(SampleEditor().isOpen());
    Frame()->platformOnMouseDown(Pixels(SampleEditor().Layout().play.getCenter()), CButtonState(kLButton));
    EXPECT_GT(RenderPeak(), 0.05f);
    // Escape comes while play is still held: closing has to stop the audition itself, as no
    // release has arrived.
    EXPECT_TRUE(key(VirtualKey::Escape));
    EXPECT_FALSE(SampleEditor().isOpen());
    EXPECT_FALSE(editor->Overlays().SampleNameField()->isVisible());
    RenderPeak();
    EXPECT_FALSE(TheEngine().GetSampler().Audition().active);
    // The release arrives after the dialog has closed. It ends the press begun above and must do
    // no harm.
    Frame()->platformOnMouseUp(Pixels(CPoint(3, 3)), CButtonState(kLButton));
}

TEST_F(SampleDialogsViewTest, ARecordingIsDeletedAfterTheQuestion) {
    const fs::path take = RecordingsFolderPath() / "take 1.wav";
    // Written before the browser is opened, so the list shows it. The Recordings root is there
    // without being named in the preferences.
    Write(take, Tone());
    Chip(ControlTag::kLoadSample);
    ClickRoot("Recordings");
    ASSERT_GE(RowOf(Browser().files, "take 1.wav"), 0);
    // 86 units left of the list's right edge lies the row's delete button. The click must only
    // ask, so the file is still there until the box is confirmed.
    ClickFile("take 1.wav", Browser().Layout().list.right - 86);
    EXPECT_TRUE(fs::exists(take));
    ASSERT_TRUE(editor->Overlays().Box()->isOpen());
    EXPECT_EQ(editor->Overlays().Box()->title, "Delete recording");
    editor->Dialogs().ConfirmTopmostDialog(Frame());
    EXPECT_FALSE(fs::exists(take));
    EXPECT_EQ(RowOf(Browser().files, "take 1.wav"), -1);
}

}  // namespace
}  // namespace zelk::test
