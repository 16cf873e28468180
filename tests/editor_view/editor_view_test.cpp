// The editor view opened off-screen as a host opens it: what it draws on
// the real engine and on a fake one, the window size under zoom, content
// scale and the sequencer flag, restores reaching the window on the next
// tick, the status line's end, and what opening and closing leave in the
// engine.
#include <cstdlib>
#include <string>
#include <vector>

#include "document/little_endian.h"
#include "document/wav16.h"
#include "library/preferences.h"
#include "plugin/state_chunk.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "tests/editor_view/reference_image.h"
#include "ui/widgets/last_changed_label.h"
#include "ui/widgets/rec_meter.h"
#include "ui/widgets/rule.h"

namespace zelk::test {
namespace {

using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::ViewRect;

constexpr const char* kSequencerProject = R"({"preset_name":"Board","rec_input_mode":0,"slots":[]})";

bool Same(const ViewRect& a, int width, int height) { return a.getWidth() == width && a.getHeight() == height; }

TEST_F(EditorViewTest, OnTheRealEngineTheWindowDrawsItsPanelsAtEachZoom) {
    Restore(kSequencerProject, true);
    Make();
    ASSERT_TRUE(Attach());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->getWidth(), 1126);
    EXPECT_EQ(Window()->getHeight(), 829);
    host.Loop().FireTimers();
    ExpectMatchesReference(Frame(), 1.0, "editor_1x.png", fonts->path());
    ExpectMatchesReference(Frame(), 2.0, "editor_2x.png", fonts->path());
}

TEST_F(EditorViewTest, OnAFakeEngineTheMeterActivityAndStatusFollowItsReadings) {
    Restore(R"({"preset_name":"Board","rec_input_mode":1,"slots":[]})", true);
    fake.inputLevel = -4.0f;
    fake.activity = 0b100101;
    fake.parameterChanges = {0x45828};  // slot 2 LPF 40
    MakeOnFakeTable();
    ASSERT_TRUE(Attach());
    host.Loop().FireTimers();
    vst3::EditorWindow& window = editor->Window();
    ASSERT_NE(window.InputMeter(), nullptr);
    EXPECT_TRUE(window.InputMeter()->isActive());
    EXPECT_DOUBLE_EQ(window.InputMeter()->getLevel(), -4.0);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(window.ActivityRule(s)->isVisible(), (0b100101 >> s & 1) != 0) << s;
    EXPECT_EQ(window.StatusLabel()->getNameText(), "LPF");
    EXPECT_EQ(window.StatusLabel()->getValueText(), "40");
    ExpectMatchesReference(Frame(), 1.0, "editor_fake_1x.png", fonts->path());
    ExpectMatchesReference(Frame(), 2.0, "editor_fake_2x.png", fonts->path());
}

TEST_F(EditorViewTest, TheWindowSizeFollowsZoomContentScaleAndTheSequencerFlag) {
    Make();
    ViewRect size;
    ASSERT_EQ(editor->getSize(&size), kResultOk);
    EXPECT_TRUE(Same(size, 1126, 829)) << "the default zoom 1.1";
    // An engine with no document yet: the sampler alone, the sequencer hidden.
    ASSERT_TRUE(Attach());
    EXPECT_TRUE(Same(editor->ViewSize(), 1126, 368));
    EXPECT_EQ(Window()->getHeight(), 368);
    EXPECT_FALSE(editor->Window().SequencerPanelViews().front()->isVisible());
    // A project with the sequencer arrives: the window grows on the next tick.
    Restore(kSequencerProject, true);
    host.Loop().FireTimers();
    EXPECT_TRUE(Same(editor->ViewSize(), 1126, 829));
    EXPECT_TRUE(editor->Window().SequencerPanelViews().front()->isVisible());
    ViewRect larger{0, 0, 1536, 1131};
    ASSERT_EQ(editor->onSize(&larger), kResultOk);
    EXPECT_DOUBLE_EQ(Frame()->getZoom(), 1.5);
    EXPECT_EQ(Window()->getHeight(), 1131);
    EXPECT_DOUBLE_EQ(TheEngine().Documents().EditorWidth(), 1536.0);
    EXPECT_DOUBLE_EQ(TheEngine().Documents().EditorHeight(), 1131.0);

    // A host scale of 2: the frame draws at twice the zoom, the host is asked for twice the pixels.
    const std::size_t before = host.ResizeRequests().size();
    ASSERT_EQ(editor->setContentScaleFactor(2.0f), kResultOk);
    ASSERT_EQ(host.ResizeRequests().size(), before + 1);
    EXPECT_TRUE(Same(host.ResizeRequests().back(), 3072, 2262));
    EXPECT_DOUBLE_EQ(Frame()->getZoom(), 3.0);
    EXPECT_EQ(Window()->getWidth(), 3072);
    EXPECT_DOUBLE_EQ(TheEngine().Documents().EditorWidth(), 1536.0) << "the engine keeps zoom units, not host pixels";
    EXPECT_EQ(editor->setContentScaleFactor(2.0f), kResultOk);
    EXPECT_EQ(host.ResizeRequests().size(), before + 1) << "the same scale again asks nothing";
    for (float bad : {0.0f, -1.0f, std::nanf("")}) EXPECT_EQ(editor->setContentScaleFactor(bad), kInvalidArgument);

    // The host restores a project without the sequencer: the window drops
    // to the sampler's height on the next tick.
    Restore(kSequencerProject, false);
    host.Loop().FireTimers();
    EXPECT_TRUE(Same(editor->ViewSize(), 3072, 1005));
    EXPECT_EQ(Window()->getHeight(), 1005);
    EXPECT_FALSE(editor->Window().SequencerPanelViews().front()->isVisible());
    EXPECT_EQ(Frame()->getViewSize().getHeight(), 335);

    ViewRect proposal{0, 0, 500, 300};
    ASSERT_EQ(editor->checkSizeConstraint(&proposal), kResultOk);
    EXPECT_TRUE(Same(proposal, 1741, 570)) << "0.85 at scale 2";
    EXPECT_EQ(editor->checkSizeConstraint(nullptr), kInvalidArgument);
    EXPECT_EQ(editor->onSize(nullptr), kInvalidArgument);
}

TEST_F(EditorViewTest, AStoredWindowSizeSetsTheStartingZoomUnderTheWidthCap) {
    TheEngine().Documents().SetEditorSize(2048, 1508);
    Make();
    ViewRect size;
    editor->getSize(&size);
    EXPECT_TRUE(Same(size, 2000, 1473));
    EXPECT_DOUBLE_EQ(editor->Zoom().zoom, 1.953125);
    // Before the window opens a new scale only rescales the stored rectangle.
    ASSERT_EQ(editor->setContentScaleFactor(2.0f), kResultOk);
    editor->getSize(&size);
    EXPECT_TRUE(Same(size, 4000, 2946));
    EXPECT_TRUE(host.ResizeRequests().empty());
}

TEST_F(EditorViewTest, ARestoreWhileOpenReachesTheWindowOnTheNextTickAndWinsUntilThen) {
    Restore(kSequencerProject, true);
    Make();
    ASSERT_TRUE(Attach());
    host.Loop().FireTimers();
    editor->Core().Document().samplerDocument.preset_name = "Edited";
    Restore(R"({"preset_name":"Restored","rec_input_mode":2,"slots":[]})", true);

    // A save before the tick keeps the restore, not the editor's older copy.
    std::vector<std::uint8_t> chunk;
    WriteStateChunk(TheEngine(), chunk);
    const std::string saved(chunk.begin(), chunk.end());
    EXPECT_NE(saved.find("\"Restored\""), std::string::npos);
    EXPECT_EQ(saved.find("\"Edited\""), std::string::npos);
    EXPECT_FALSE(editor->Window().InputMeter()->isActive());

    host.Loop().FireTimers();
    EXPECT_EQ(editor->Core().Document().samplerDocument.preset_name, "Restored");
    EXPECT_TRUE(editor->Window().InputMeter()->isActive()) << "the meter follows the restored input mode";
    EXPECT_TRUE(Frame()->hasDirtyRects());
}

TEST_F(EditorViewTest, AStatusTextEndsOnTheFirstTickThreeSecondsLater) {
    MakeOnFakeTable();
    double now = 1000.0;
    editor->Core().Services().clock = [&now] { return now; };
    ASSERT_TRUE(Attach());
    fake.parameterChanges = {0x0A801};  // slot 0 MUTE on
    host.Loop().FireTimers();
    vst3::winui::LastChangedLabel* label = editor->Window().StatusLabel();
    EXPECT_EQ(label->getNameText(), "MUTE");
    EXPECT_EQ(label->getValueText(), "ON");
    now += 2999;
    host.Loop().FireTimers();
    EXPECT_EQ(label->getNameText(), "MUTE");
    now += 1;
    host.Loop().FireTimers();
    EXPECT_EQ(label->getNameText(), "");
    EXPECT_EQ(label->getValueText(), "");
}

TEST_F(EditorViewTest, TheFirstTickAsksTheHostOnceForTheZoomedSize) {
    Restore(kSequencerProject, true);
    Make();
    ASSERT_TRUE(Attach());
    const std::size_t before = host.ResizeRequests().size();
    host.Loop().FireTimers();
    ASSERT_EQ(host.ResizeRequests().size(), before + 1);
    EXPECT_TRUE(Same(host.ResizeRequests().back(), 1126, 829));
    host.Loop().FireTimers();
    EXPECT_EQ(host.ResizeRequests().size(), before + 1);
    // Opening an open editor does nothing.
    VSTGUI::CFrame* frame = Frame();
    const std::size_t timers = host.Loop().TimerCount();
    EXPECT_TRUE(editor->open(reinterpret_cast<void*>(0x1234), VSTGUI::PlatformType::kX11EmbedWindowID));
    EXPECT_EQ(Frame(), frame);
    EXPECT_EQ(host.Loop().TimerCount(), timers);
}

TEST_F(EditorViewTest, ClosingStoresTheDocumentOnlyWhenThisOpeningPulledIt) {
    // The project as an earlier editor's closing left it: no restore pending.
    const std::string project = StateDocumentToJsonText(kSequencerProject, std::nullopt, true);
    TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(project.data()),
                                          static_cast<std::int64_t>(project.size()));

    // A window that cannot be made: the open fails and the project is untouched.
    VSTGUI::CFrame::setWindowMakerForTesting(
        [](VSTGUI::CFrame*, void*, int, int) { return std::unique_ptr<VSTGUI::IPlatformWindow>(); });
    Make();
    EXPECT_FALSE(Attach());
    Release();
    EXPECT_EQ(Stored(), project);
    VSTGUI::CFrame::setWindowMakerForTesting(VSTGUI::OffscreenWindow::maker());

    // A restore the editor has not pulled yet survives its closing.
    Make();
    ASSERT_TRUE(Attach());
    Restore(R"({"preset_name":"Restored","slots":[]})", true);
    const std::string restored = Stored();
    Release();
    EXPECT_EQ(Stored(), restored);

    // Otherwise the editor's document is what the engine keeps.
    Make();
    ASSERT_TRUE(Attach());
    editor->Core().Document().samplerDocument.preset_name = "Kept";
    Release();
    EXPECT_NE(Stored().find("\"Kept\""), std::string::npos);
}

TEST_F(EditorViewTest, AViewReleasedWithoutRemovalLeavesNoCallbackInTheEngine) {
    Make();
    ASSERT_TRUE(Attach());
    editor->Core().Document().samplerDocument.preset_name = "Released";
    editor->release();  // the host forgot removed()
    editor = nullptr;
    // Under ASan a call into the freed view would be caught here.
    TheEngine().Documents().CallResizeCallback(800, 600);
    std::vector<std::uint8_t> chunk;
    WriteStateChunk(TheEngine(), chunk);
    EXPECT_NE(std::string(chunk.begin(), chunk.end()).find("\"Released\""), std::string::npos);
    EXPECT_EQ(host.Loop().TimerCount(), 0u);
}

TEST_F(EditorViewTest, ClosingLetsGoOfTheHeldNoteTheAuditionAndTheRecordPads) {
    MakeOnFakeTable();
    ASSERT_TRUE(Attach());
    vst3::EditorCore& core = editor->Core();
    SlotRecord& slot = core.SelectedSlotRecord();
    slot.sample_data = EncodeWav16Mono(std::vector<std::int16_t>(64, 1000), 32000);
    slot.sample_length_smpl = 64;
    slot.sample_end_smpl = 64;
    core.HoldSlotNote(0, 61);
    core.StartRecordPad(4);
    core.RestartAudition();
    fake.calls.clear();
    Release();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"noteOff 0 61", "stopAudition", "stopRecording 4"}));
}

TEST_F(EditorViewTest, TheEnginesResizeRequestReachesTheHostOnlyWhileOpen) {
    Restore(kSequencerProject, true);
    Make();
    ASSERT_TRUE(Attach());
    const std::size_t before = host.ResizeRequests().size();
    TheEngine().Documents().CallResizeCallback(1024, 335);
    ASSERT_EQ(host.ResizeRequests().size(), before + 1);
    EXPECT_TRUE(Same(host.ResizeRequests().back(), 1126, 829)) << "snapped to the window shown: the sequencer is on";
    host.Remove();
    TheEngine().Documents().CallResizeCallback(1024, 754);
    EXPECT_EQ(host.ResizeRequests().size(), before + 1);
}

TEST_F(EditorViewTest, AnEngineGoneBeforeTheWindowClosesIsNotCalled) {
    Make();
    ASSERT_TRUE(Attach());
    fake.engine.reset();  // the host released the processor first
    host.Loop().FireTimers();
    Release();  // under ASan a call into the freed engine would be caught
}

TEST_F(EditorViewTest, ThePreferencesCapTheStartingZoom) {
    Preferences preferences;
    preferences.drums_ui_max_width = 1000;
    ASSERT_TRUE(SavePreferences(preferences));
    Make();
    ViewRect size;
    editor->getSize(&size);
    EXPECT_TRUE(Same(size, 1000, 736));
}

TEST_F(EditorViewTest, ASaveOfANameThatIsNotUtf8GivesJsonWithReplacementCharacters) {
    Make();
    ASSERT_TRUE(Attach());
    editor->Core().Document().samplerDocument.preset_name = "Bad \xC3\x28 name";
    std::vector<std::uint8_t> chunk;
    WriteStateChunk(TheEngine(), chunk);
    const std::uint32_t length = GetLe32(chunk.data() + 8);
    const std::string document(chunk.begin() + 12, chunk.begin() + 12 + length);
    const std::optional<std::string> preset = ExtractPresetBytes(document);
    ASSERT_TRUE(preset) << "the saved document is JSON";
    EXPECT_NE(preset->find("Bad \xEF\xBF\xBD( name"), std::string::npos);
}

}  // namespace
}  // namespace zelk::test
