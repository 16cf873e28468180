// The sequencer panel in the opened window over the real engine, with the
// host's transport running through the processor's block reading: steps
// painted with the mouse are played on the next bar, the playhead follows
// the transport, the panel shows and hides with the sequencer and the
// window's height with it, and references of the panel on two pages.
#include <cairo.h>

#include <string>
#include <vector>

#include "engine/control/image_builder.h"
#include "engine/sequencer/snapshot_codec.h"
#include "plugin/process_block_adapter.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/editor/sequencer_panel_fixture.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "tests/editor_view/reference_image.h"
#include "tests/plugin/stereo_block.h"
#include "ui/dialogs/dropdown_list.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/editor/chord_memory.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/menu_commands.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/swing_knob.h"
#include "ui/widgets/toggle_lane.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3;

// At 120 bpm a beat lasts 24000 samples. A bar is 96000 samples or exactly 200 blocks, but a step
// is 12.5 blocks, so every second step starts in the middle of a block and the event offsets
// matter.
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 480;                     // 0.02 beats at 120 bpm
constexpr std::int64_t kSamplesPerStep = 6000;  // a sixteenth at 120 bpm
constexpr std::int64_t kSamplesPerBar = 16 * kSamplesPerStep;

class SequencerPanelTest : public EditorViewTest {
protected:
    // The rate and block size are set before the engine is made active, and must match what Run
    // puts in its transport and blocks.
    void SetUp() override {
        TheEngine().SetSampleRate(kSampleRate, kBlock);
        TheEngine().SetActive(true);
    }

    // What the host's restore leaves in the engine: the document, and the
    // sequencer playing the same patterns.
    void Open(const SequencerDocument& sequencer, bool useSequencer = true) {
        // The editor reads this text while the engine plays the snapshot below. Both are built
        // from the same sequencer, so what the panel shows and what sounds agree from the start.
        const std::string text = StateDocumentToJsonText(R"({"preset_name":"Steps","slots":[]})",
                                                         SequencerToJsonText(sequencer), useSequencer);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().GetSequencer().SetUseSequencer(useSequencer);
        const std::vector<std::int32_t> snapshot =
            EncodeSequencerSnapshot(BuildSequencerImage(sequencer, PatternChoice{}, kTrackCount));
        ASSERT_TRUE(TheEngine().GetSequencer().SetSnapshot(snapshot.data(), snapshot.size()));
        // The counter is raised after the document, the switch and the snapshot are in place, so
        // whoever notices the change finds all three ready.
        TheEngine().Documents().RaiseStateCounter();
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        // The zoom is read once the window is attached. Pixels depends on it, so no mouse helper
        // may run before Open.
        zoom = Frame()->getZoom();
    }
    // The host restores the open project with the sequencer on or off.
    void RestoreSequencerFlag(bool useSequencer) {
        // Unlike Open, this works on a window that is already open: the new document is noticed on
        // the timer tick at the end. The engine's snapshot is left as it was.
        const std::string text =
            StateDocumentToJsonText(R"({"preset_name":"Steps","slots":[]})", SixTrackSequencerText(), useSequencer);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().GetSequencer().SetUseSequencer(useSequencer);
        TheEngine().Documents().RaiseStateCounter();
        host.Loop().FireTimers();
    }
    vst3::SequencerPanel& Panel() { return editor->Window().Sequencer(); }
    CPoint Pixels(CPoint units) const { return CPoint(units.x * zoom, units.y * zoom); }
    // The middle of a lane's cell, in window units.
    static CPoint CellOf(const CView* lane, int cell) {
        // A lane shows 16 cells across its width, and the half aims at the middle of one. In a
        // lane 320 units wide, cell 9 is hit at left + 320 * 9.5 / 16 = left + 190.
        const CRect& r = lane->getViewSize();
        return CPoint(r.left + r.getWidth() * (cell + 0.5) / 16, r.top + r.getHeight() / 2);
    }
    void Click(CPoint units) {
        Frame()->platformOnMouseDown(Pixels(units), CButtonState(kLButton));
        Frame()->platformOnMouseUp(Pixels(units), CButtonState(kLButton));
    }
    // Sends a single move straight to the end point, which suits a knob. A stroke over several
    // lane cells sends its own moves, one for each cell.
    void Drag(CPoint from, CPoint to) {
        Frame()->platformOnMouseDown(Pixels(from), CButtonState(kLButton));
        Frame()->platformOnMouseMoved(Pixels(to), CButtonState(kLButton));
        Frame()->platformOnMouseUp(Pixels(to), CButtonState(kLButton));
    }

    // Blocks of the host's transport at 120 bpm, playing or stopped;
    // records the sequencer's note-ons by their sample.
    void Run(int blocks, bool playing = true) {
        // Each block gets a fresh context that lives until Process has returned. The position
        // comes from the running sample count, so successive calls continue where the last one
        // stopped.
        for (int b = 0; b < blocks; ++b) {
            Steinberg::Vst::ProcessContext context{};
            context.state = Steinberg::Vst::ProcessContext::kProjectTimeMusicValid |
                            Steinberg::Vst::ProcessContext::kTempoValid |
                            (playing ? Steinberg::Vst::ProcessContext::kPlaying : 0);
            context.tempo = 120.0;
            context.sampleRate = kSampleRate;
            // The position is given in quarter notes, and at 120 bpm there are two in a second:
            // sample 96000 becomes 96000 / 24000 = 4.0, the start of the second bar.
            context.projectTimeMusic = static_cast<double>(now) / (kSampleRate / 2.0);
            StereoBlock block(kBlock);
            block.Data().processContext = &context;
            TheEngine().Process(adapter.Translate(block.Data()));
            // Offsets count from the start of the block, so they are added before the position
            // moves on. Notes that did not come from the sequencer are left out.
            for (const EngineEvent& e : TheEngine().BlockEvents())
                if (e.fromSequencer && e.type == EngineEventType::kNoteOn) noteOns.push_back(now + e.offset);
            // A stopped transport repeats the same position, so stopped blocks do not shift the
            // later ones.
            if (playing) now += kBlock;
        }
    }
    // Note-ons from a sample on, as steps from there.
    std::vector<std::int64_t> StepsFrom(std::int64_t start) const {
        // Notes before the start are skipped, and the others must fall exactly on a step. With a
        // start of 96000, a note at 150000 gives 54000 / 6000 = step 9. The check is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        std::vector<std::int64_t> steps;
        for (std::int64_t at : noteOns) {
            if (at < start) continue;
            EXPECT_EQ((at - start) % kSamplesPerStep, 0) << at;
            steps.push_back((at - start) / kSamplesPerStep);
        }
        return steps;
    }

    ProcessBlockAdapter adapter;
    std::int64_t now = 0;
    std::vector<std::int64_t> noteOns;
    double zoom = 1.0;
};

TEST_F(SequencerPanelTest, StepsPaintedWhileItPlaysSoundOnTheNextBar) {
    Open(SixTrackSequencer());
    // 200 blocks make a bar, so this runs 100 and stops at sample 48000, the start of step 8. No
    // note may sound, because the gates are still off.
    Run(static_cast<int>(kSamplesPerBar / kBlock) / 2);  // half a bar of silence
    EXPECT_TRUE(noteOns.empty());

    // Steps 0 and 9 by clicks, 12 to 14 by one drag, and 9 off and on again.
    winui::ToggleLane* gate = Panel().GateLane();
    Click(CellOf(gate, 0));
    Click(CellOf(gate, 9));
    // The stroke is sent by hand with a move on each cell, so that step 13 is painted on the way
    // to 14.
    Frame()->platformOnMouseDown(Pixels(CellOf(gate, 12)), CButtonState(kLButton));
    Frame()->platformOnMouseMoved(Pixels(CellOf(gate, 13)), CButtonState(kLButton));
    Frame()->platformOnMouseMoved(Pixels(CellOf(gate, 14)), CButtonState(kLButton));
    Frame()->platformOnMouseUp(Pixels(CellOf(gate, 14)), CButtonState(kLButton));
    // The two clicks cancel out: step 9 goes off and then on, and must end as 1.
    Click(CellOf(gate, 9));
    Click(CellOf(gate, 9));
    const std::vector<std::int32_t>& gates =
        editor->Core().Document().sequencerDocument.tracks[0].patterns[0].lanes[kLaneGate].steps;
    // The lane stores more steps than one page shows, so the first 16 are copied out for the
    // comparison.
    EXPECT_EQ(std::vector<std::int32_t>(gates.begin(), gates.begin() + 16),
              (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0}));

    // 300 more blocks bring the total to 400, or 192000 samples, which ends just before the third
    // bar; one more block would add its first step as 16. Notes in the rest of the first bar are
    // left out by the start given to StepsFrom.
    Run(static_cast<int>(kSamplesPerBar / kBlock) * 3 / 2);  // to the end of the second bar
    EXPECT_EQ(StepsFrom(kSamplesPerBar), (std::vector<std::int64_t>{0, 9, 12, 13, 14}));
}

TEST_F(SequencerPanelTest, TheBarLaneAndTheLengthModeEditTheSelectedTracksPattern) {
    Open(SixTrackSequencer());
    // This reference is kept for the whole test, so the test relies on edits changing the document
    // in place.
    const SequencerPattern& pattern = editor->Core().Document().sequencerDocument.tracks[0].patterns[0];
    winui::BarLane* bars = Panel().ValueLane();
    const CRect& r = bars->getViewSize();
    // The cell gives the horizontal middle of a bar, while the height from the top gives its
    // value: near the top edge is the maximum, near the bottom edge is 0.
    auto bar = [&](int cell, double fromTop) {
        return CPoint(r.left + r.getWidth() * (cell + 0.5) / 16, r.top + fromTop);
    };
    EXPECT_EQ(bars->maximum(), 127) << "velocity is shown first";

    Click(bar(3, 2));  // the top of bar 3
    // One click has to reach three places: the document, the image built for the engine and the
    // caption under the step.
    EXPECT_EQ(pattern.lanes[kLaneVelocity].steps[3], 127);
    EXPECT_EQ(editor->Core().CurrentSequencerImage().tracks[0].velocity[3], 127);
    EXPECT_EQ(Panel().StepCaption(3)->getText(), "127");
    // The three clicks at this point count as one run, each with its own effect: 0, then the
    // default of 100, then the whole lane. The earlier click on bar 3 is not part of the run, so
    // its 127 lasts until the third click.
    Click(bar(5, r.getHeight() - 2));  // the bottom of bar 5, then a double click there
    EXPECT_EQ(pattern.lanes[kLaneVelocity].steps[5], 0);
    Click(bar(5, r.getHeight() - 2));
    EXPECT_EQ(pattern.lanes[kLaneVelocity].steps[5], 100) << "a double click restores the default";
    Click(bar(5, r.getHeight() - 2));  // the third click resets the lane
    EXPECT_EQ(pattern.lanes[kLaneVelocity].steps[3], 100);
    EXPECT_EQ(pattern.lanes[kLaneVelocity].steps[5], 100);

    // The LENGTH chip shows the length lane; "Last L" then a click on the gate lane's cell 7.
    Click(CPoint(Panel().LaneChip(3)->getViewSize().getCenter()));
    EXPECT_EQ(editor->Core().State().selectedLane, kLaneLength);
    EXPECT_EQ(bars->maximum(), 100);
    EXPECT_EQ(Panel().StepCaption(0)->getText(), "75");
    // The mode lasts for one click. Cell 7 is the eighth step, so the lane's last step becomes 8,
    // and the mode and its chip go off again without a second press.
    Click(CPoint(Panel().LengthLaneChip()->getViewSize().getCenter()));
    EXPECT_TRUE(Panel().GateLane()->isLengthMode());
    EXPECT_EQ(Panel().LengthLaneChip()->getValue(), 1.0f);
    Click(CellOf(Panel().GateLane(), 7));
    EXPECT_EQ(pattern.lanes[kLaneGate].lastStep, 8);
    EXPECT_EQ(pattern.lanes[kLaneGate].steps[7], 0) << "a length click writes no step";
    EXPECT_FALSE(Panel().GateLane()->isLengthMode());
    EXPECT_EQ(Panel().LengthLaneChip()->getValue(), 0.0f);
    EXPECT_EQ(Panel().GateLane()->activeSteps(), 8);
}

TEST_F(SequencerPanelTest, ThePlayheadFollowsTheTransport) {
    SequencerDocument sequencer = SixTrackSequencer();
    // Two lanes of different length are needed: the gate lane runs on to the second page, while
    // the velocity lane wraps every eight steps.
    sequencer.tracks[0].patterns[0].lanes[kLaneGate].lastStep = 32;
    sequencer.tracks[0].patterns[0].lanes[kLaneVelocity].lastStep = 8;
    Open(sequencer);
    winui::ToggleLane* gate = Panel().GateLane();
    EXPECT_EQ(gate->playStep(), -1) << "stopped";

    // Two steps are 25 blocks, and the extra one starts at sample 12000, exactly where step 2
    // begins.
    Run(static_cast<int>(2 * kSamplesPerStep / kBlock) + 1);  // into step 2
    host.Loop().FireTimers();
    EXPECT_EQ(gate->playStep(), 2);
    EXPECT_EQ(Panel().ValueLane()->playStep(), 2);

    // After 226 blocks the last one started at sample 108000, which is step 18. The gate lane is
    // then on the page not shown, hence -1, while the velocity lane is at 18 mod 8 = 2. Step 18
    // lies in the second bar, so the counter reads 2.
    Run(static_cast<int>(16 * kSamplesPerStep / kBlock));  // step 18: page 1 of the gate lane
    host.Loop().FireTimers();
    EXPECT_EQ(gate->playStep(), -1) << "the gate lane plays on page 1";
    EXPECT_EQ(Panel().ValueLane()->playStep(), 2) << "the eight-step lane is on its third step again";
    EXPECT_EQ(Panel().LaneChip(vst3::kBarCounterChipRow)->secondaryText(), "2");
    // The page being played is marked on its chip.
    editor->Core().State().lanePage = 1;
    // The page was written straight into the state, so the panel must be refreshed to show it. The
    // playhead is given as a cell of the page: 18 - 16 = 2.
    editor->Core().Views().RefreshSequencerPanel();
    host.Loop().FireTimers();
    EXPECT_EQ(gate->playStep(), 2);

    // A single stopped block is enough to take the playhead and the bar counter away at the next
    // tick.
    Run(1, false);
    host.Loop().FireTimers();
    EXPECT_EQ(gate->playStep(), -1);
    EXPECT_EQ(Panel().LaneChip(vst3::kBarCounterChipRow)->secondaryText(), "");
}

TEST_F(SequencerPanelTest, TheSwingKnobAndResyncReachTheEngine) {
    Open(SixTrackSequencer());
    winui::SwingKnob* swing = Panel().Swing();
    const CPoint grip = swing->getViewSize().getCenter();
    Drag(grip, CPoint(grip.x, grip.y - 40));  // 18 of the 100 positions: swing 55
    EXPECT_EQ(swing->swing(), 55);
    EXPECT_EQ(editor->Core().Document().sequencerDocument.swing_percent, 55);
    // Reading back the snapshot the engine last received covers the whole way from the knob to the
    // engine, beyond the document's own value.
    std::vector<std::int32_t> played = TheEngine().GetSequencer().LastSnapshot();
    // The decoder gets a pointer without a length, so the snapshot has to be accepted first, and
    // the test stops if it is not.
    ASSERT_TRUE(IsAcceptableSnapshot(played.data(), played.size()));
    SequencerImage image;
    DecodeSequencerSnapshot(kTrackCount, played.data(), image);
    EXPECT_EQ(image.swingPercent, 55);

    // The division drops the half block, so this is 12 * 6 = 72 blocks or 34560 samples, which is
    // 5.76 steps into the bar. The second beat starts at step 4.
    Run(static_cast<int>(kSamplesPerStep / kBlock) * 6);  // into the second beat
    Click(CPoint(Panel().ResyncChip()->getViewSize().getCenter()));
    EXPECT_TRUE(TheEngine().GetSequencer().IsResyncPending());
    // The block lets the engine move on, and the tick then brings its bar phase to the chip.
    Run(1);
    host.Loop().FireTimers();
    EXPECT_NEAR(Panel().ResyncChip()->progress(), TheEngine().GetSequencer().BarPhase(), 1e-9);
    // The phase is about 34560 / 96000 = 0.36 here. The lower bound keeps the comparison above
    // from passing with both values at zero.
    EXPECT_GT(Panel().ResyncChip()->progress(), 0.3);
}

TEST_F(SequencerPanelTest, SwitchingTheSequencerOffShrinksTheWindowAndHidesThePanel) {
    Open(SixTrackSequencer());
    const std::vector<CView*>& views = editor->Window().SequencerPanelViews();
    // The count is asserted first, because the visibility loops below would pass on an empty list
    // without checking a view.
    ASSERT_EQ(views.size(), 70u);
    for (CView* view : views) EXPECT_TRUE(view->isVisible());
    // Resize requests are in pixels, so the expected sizes are window units times this scale,
    // rounded. The width stays at 1024 units and the height changes between 335 and 754.
    const double scale = zoom;
    vst3::ToggleChordMemoryPanel(editor->Core());
    ASSERT_TRUE(editor->Overlays().ChordMemoryPanelView()->isOpen());
    editor->Core().Document().useSequencer = false;
    editor->Core().Views().ApplySequencerVisibility();
    // The last request is read next, which is not allowed on an empty list, so the test must stop
    // here if none was made.
    ASSERT_FALSE(host.ResizeRequests().empty());
    EXPECT_EQ(host.ResizeRequests().back().getWidth(), static_cast<int>(std::lround(1024 * scale)));
    EXPECT_EQ(host.ResizeRequests().back().getHeight(), static_cast<int>(std::lround(335 * scale)));
    for (CView* view : views) EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(editor->Overlays().ChordMemoryPanelView()->isOpen()) << "closed with the sequencer";

    editor->Core().Document().useSequencer = true;
    editor->Core().Views().ApplySequencerVisibility();
    EXPECT_EQ(host.ResizeRequests().back().getHeight(), static_cast<int>(std::lround(754 * scale)));
    for (CView* view : views) EXPECT_TRUE(view->isVisible());
}

TEST_F(SequencerPanelTest, ASecondPressOnAControllerLaneChipOpensItsTargetMenuBesideTheBarLane) {
    // The other lane starts with a target of its own, Fine or Pan, so a choice written to the
    // wrong controller lane would show. The length lane is the counterexample: its chip has no
    // menu.
    struct Case {
        int row;
        int lane;
        bool menu;
        ControlTarget before;  // the other controller lane's target, kept
    } const cases[] = {
        {5, kLaneCcA, true, ControlTarget::kFine},
        {6, kLaneCcB, true, ControlTarget::kPan},
        {3, kLaneLength, false, ControlTarget::kOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        SequencerDocument sequencer = SixTrackSequencer();
        // The lane under test starts at off, and the value to be kept goes to the other one. In
        // the third case both are off.
        sequencer.tracks[0].control_a_target = c.lane == kLaneCcB ? c.before : ControlTarget::kOff;
        sequencer.tracks[0].control_b_target = c.lane == kLaneCcA ? c.before : ControlTarget::kOff;
        // Each case opens its own window, so both ways out of the loop body call Release before
        // the next one.
        Open(sequencer);
        winui::DropdownList* list = editor->Overlays().Menus().PopupList();
        const CPoint chip = Panel().LaneChip(c.row)->getViewSize().getCenter();
        Click(chip);
        EXPECT_EQ(editor->Core().State().selectedLane, c.lane);
        EXPECT_FALSE(list->isOpen()) << "the first press selects the lane";
        Click(chip);
        EXPECT_EQ(editor->Core().State().selectedLane, c.lane);
        EXPECT_EQ(Panel().LaneChip(c.row)->getValue(), 1.0f) << "the selected lane's chip stays lit";
        // The rest of the case depends on this, so a mismatch ends the test instead of clicking in
        // a list that is not there.
        ASSERT_EQ(list->isOpen(), c.menu);
        if (!c.menu) {
            Release();
            continue;
        }
        EXPECT_EQ(editor->Core().State().dropdownPurpose, DropdownPurpose::kControlTarget);
        const CRect& lane = Panel().ValueLane()->getViewSize();
        // The left edge of the list has to lie within the width of the bar lane, not over the chip
        // that was pressed.
        EXPECT_GT(list->listRect.left, lane.left);
        EXPECT_LT(list->listRect.left, lane.right);
        // The entry is looked up by its label, so the test does not depend on the order of the
        // menu. -1 means not found and is caught before it is used as an index.
        int hpf = -1;
        for (std::size_t i = 0; i < list->items.size(); ++i)
            if (list->items[i].label == "HPF") hpf = static_cast<int>(i);
        ASSERT_GE(hpf, 0);
        Click(list->itemRect(hpf).getCenter());
        EXPECT_FALSE(list->isOpen());
        const SequencerTrack& track = editor->Core().Document().sequencerDocument.tracks[0];
        EXPECT_EQ(c.lane == kLaneCcA ? track.control_a_target : track.control_b_target, ControlTarget::kHpf);
        EXPECT_EQ(c.lane == kLaneCcA ? track.control_b_target : track.control_a_target, c.before);
        EXPECT_EQ(Panel().LaneChip(c.row)->secondaryText(), "HPF");
        Release();
    }
}

TEST_F(SequencerPanelTest, HidingTheSequencerClosesThePopupListAndTellsTheSettingsDialog) {
    Open(SixTrackSequencer());
    winui::SettingsDialog* settings = editor->Overlays().Menus().Settings();
    winui::DropdownList* list = editor->Overlays().Menus().PopupList();
    vst3::OpenSettingsDialog(editor->Core());
    // The menu is opened after the dialog, so both are up at once: the list must go while the
    // dialog stays and is updated.
    vst3::ShowDirectionMenu(editor->Core());
    ASSERT_TRUE(settings->isOpen());
    ASSERT_TRUE(list->isOpen());
    EXPECT_TRUE(settings->sequencerShown);

    // The host restores a project without the sequencer while both are open.
    RestoreSequencerFlag(false);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(editor->Core().State().dropdownPurpose, DropdownPurpose::kNone);
    EXPECT_TRUE(settings->isOpen());
    EXPECT_FALSE(settings->sequencerShown) << "no width setting without the sequencer";

    // The dialog has stayed open since the start, so this shows that it follows the flag in both
    // directions.
    RestoreSequencerFlag(true);
    EXPECT_TRUE(settings->sequencerShown);
}

// The panel's part of the window, y 335 to 754, drawn at a scale.
void ExpectPanelMatches(CFrame* frame, double scale, const std::string& name, const std::filesystem::path& keep) {
    SCOPED_TRACE(name);
    const CRect size = frame->getViewSize();
    // The whole window is drawn first and the panel is then cut out of it, so the picture includes
    // whatever the window draws over or behind the panel.
    COffscreenSurface window(static_cast<int>(size.getWidth() * scale), static_cast<int>(size.getHeight() * scale));
    frame->renderTo(window, scale);
    COffscreenSurface panel(window.getWidth(), static_cast<int>((754 - 335) * scale));
    cairo_t* cr = cairo_create(panel.getSurface());
    // The window is shifted up so that its row 335 lands on the top row of the panel picture; at
    // scale 2 that is pixel row 670. The lower edge is cut by the size of the surface.
    cairo_set_source_surface(cr, window.getSurface(), 0, -335 * scale);
    cairo_paint(cr);
    cairo_destroy(cr);
    // With this variable set, the run writes the reference picture and returns without comparing
    // anything.
    if (std::getenv("ZELK_UPDATE_EDITOR_REFERENCE")) {
        ASSERT_TRUE(panel.writePNG(ReferencePath(name)));
        return;
    }
    auto reference = COffscreenSurface::loadPNG(ReferencePath(name));
    ASSERT_TRUE(reference) << "missing " << ReferencePath(name);
    const ImageDifference d = CompareImages(panel, *reference, 24);
    ASSERT_TRUE(d.sameSize);
    // One pixel in 500 may differ: in a picture of 1024 by 419 that is 858 pixels. The mean below
    // also limits small differences spread over the whole picture.
    EXPECT_LE(d.differingPixels, static_cast<size_t>(panel.getWidth() * panel.getHeight() / 500));
    EXPECT_LT(d.meanChannelDifference, 1.0);
    // The drawn picture is kept whenever a pixel differs, even if the limits were met, so that it
    // can be laid beside the reference.
    if (d.differingPixels > 0) panel.writePNG((keep / name).string());
}

TEST_F(SequencerPanelTest, ThePanelOnItsFirstAndSecondPageMatchesItsReferences) {
    SequencerDocument sequencer = SixTrackSequencer();
    SequencerPattern& pattern = sequencer.tracks[0].patterns[0];
    // The gates are spread over both pages, steps 16 to 26 being on the second, so each reference
    // has something to show.
    for (int s : {0, 3, 4, 8, 11, 12, 15, 16, 18, 22, 26})
        pattern.lanes[kLaneGate].steps[static_cast<std::size_t>(s)] = 1;
    for (int s : {3, 11, 18}) pattern.lanes[kLaneTie].steps[static_cast<std::size_t>(s)] = 2;
    pattern.lanes[kLaneTie].steps[12] = 1;
    // The formula gives uneven bars between 40 and 127: step 0 has 40, step 1 has 69 and step 3
    // has 127.
    for (int s = 0; s < 28; ++s) pattern.lanes[kLaneVelocity].steps[static_cast<std::size_t>(s)] = 40 + (s * 29) % 88;
    for (int lane = 0; lane < kLaneCount; ++lane) pattern.lanes[static_cast<std::size_t>(lane)].lastStep = 28;
    sequencer.tracks[0].patterns[2].lanes[kLaneGate].steps[0] = 1;
    sequencer.tracks[0].control_a_target = ControlTarget::kLpf;
    sequencer.swing_percent = 62;
    sequencer.chordPresets[1].name = "Intro";
    sequencer.chordPresets[1].patterns[0] = 1;  // the pattern with gates: a content mark
    sequencer.chordPresets[2].patterns[0] = 2;  // an empty pattern: none
    Open(sequencer);
    // A named scene shows its name, while an unnamed one shows its number counted from one, so
    // index 2 reads "Scene 3".
    EXPECT_EQ(Panel().SceneChip(1)->text(), "Intro");
    EXPECT_EQ(Panel().SceneChip(2)->text(), "Scene 3");
    const double scales[] = {1.0, 2.0};
    for (const double scale : scales)
        ExpectPanelMatches(Frame(), scale,
                           scale == 1.0 ? "sequencer_panel_page1_1x.png" : "sequencer_panel_page1_2x.png",
                           userData.UserData());
    // The second page: the last twelve steps, the rest past the lanes' length.
    Click(CPoint(Panel().PageChip(1)->getViewSize().getCenter()));
    EXPECT_EQ(editor->Core().State().lanePage, 1);
    // Cell 11 of the second page is step 16 + 11 = 27, whose velocity is 40 + 783 mod 88 = 119.
    // Cell 12 is step 28, past the length of 28 steps, so its caption is empty.
    EXPECT_EQ(Panel().StepCaption(11)->getText(), std::to_string(40 + (27 * 29) % 88));
    EXPECT_EQ(Panel().StepCaption(12)->getText(), "");
    ExpectPanelMatches(Frame(), 1.0, "sequencer_panel_page2_1x.png", userData.UserData());
}

}  // namespace
}  // namespace zelk::test
