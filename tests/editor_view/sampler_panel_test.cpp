// The sampler panel in the opened window, driven with the mouse in the
// window's pixels, over the real engine linked to the real controller: the
// slot record, the engine's parameter block, the host's edits and the saved
// state show a knob's change; host automation reaches the knob on the next
// tick; the refresh shows the selected slot, its modulation and the
// recording settings; and references of the panel for two slots.
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/records/slot_params.h"
#include "plugin/state_chunk.h"
#include "sdk/vstgui/ctextlabel.h"
#include "tests/editor_view/linked_editor_view_fixture.h"
#include "tests/host/host_events.h"
#include "tests/plugin/controller_test_support.h"
#include "ui/editor/control_tags.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/h_slider.h"
#include "ui/widgets/knob.h"
#include "ui/widgets/last_changed_label.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/seg_display.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using Edit = RecordingHandler::Edit;
using vst3::ControlTag;
using vst3::winui::HSlider;
using vst3::winui::Knob;
using vst3::winui::MiniKnob;

// Follows one value through its copies: the knob, the slot record, the engine's settings, the
// host's recorded edits and the saved state. A gesture writes knob, record and host edit at once,
// and the engine shows it after the block that EngineSlot runs. A host change goes the other way,
// into the engine with the block and on to the record and the knob with the next tick. One set of
// controls serves all slots, so Select decides which slot a knob pointer stands for, and pointers
// taken earlier stay in use.
constexpr int kLpfKnob = 8;
constexpr int kPanKnob = 12;

// Slots count from 0 here. The cast gives the type in which the host's edits and parameter changes
// hold their ids, so they compare directly.
std::uint32_t ParamId(int slot, SlotParam p) {
    return static_cast<std::uint32_t>(SlotParamId(slot, static_cast<int>(p)));
}

// Two slots that differ in every group of the panel; slot 1 has its loop
// off, mono voice, free LFO and a root key the display cannot show.
constexpr const char* kTwoSlots = R"({"preset_name":"Two","rec_input_mode":2,"rec_input_level":80,
  "rec_monitor_level":30,"slots":[
  {"display_file_name":"Kick","channel":3,"root_key":48,"octave":1,"coarse":-7,"fine":25,"lfo_rate":60,
   "lfo_depth":40,"lfo_phase_mode":"trig","filter_hpf":20,"filter_lpf":70,"env_attack":10,"env_release":55,
   "output_spread":-30,"output_pan":25,"output_level":90,"sample_start_pm":120,"sample_end_pm":800,
   "sample_loop_pm":400,"loop_mode":"forward","loop_crossfade_perc":35,"random_start_perc":15,"vel_to_level":70},
  {"display_file_name":"Warm Pad","channel":12,"root_key":120,"octave":-2,"coarse":12,"fine":-50,
   "lfo_phase_mode":"free","voice_mode":"mono","portamento_time":65,"filter_gain":80,"filter_vel_to_lpf":45,
   "output_pan":100,"output_level":40,"sample_start_pm":0,"sample_end_pm":1000,"loop_mode":"off"}]})";

class SamplerPanelTest : public LinkedEditorViewTest {
protected:
    void Open(const std::string& project, bool useSequencer) { OpenOnController(project, useSequencer); }
    // Refreshes the panel itself instead of waiting for a tick, so the controls can be read
    // straight after the call.
    void Select(int slot) {
        editor->Core().SelectSlot(slot);
        editor->Core().Views().SyncSamplerPanel();
    }
    const vst3::SamplerPanel& Panel() { return editor->Window().Sampler(); }
    // Finds a control by its tag and casts it to the wanted class. A tag whose control is of
    // another class gives null, so the class named must be the one the panel really builds.
    template <class C = CControl>
    C* Control(std::int32_t tag) {
        return dynamic_cast<C*>(Panel().ValueControl(tag));
    }
    // A point a knob's centre is taken from, in window units.
    CPoint KnobGrip(int k) {
        const CRect& r = Panel().SlotKnob(k)->getViewSize();
        return CPoint(r.left + 21, r.top + 32);
    }
    // The time goes with the press only. Two calls with equal points and close times make a double
    // click without any travel.
    void Drag(CPoint from, CPoint to, std::uint64_t timeMs = 0) {
        Frame()->platformOnMouseDown(Pixels(from), CButtonState(kLButton), timeMs);
        Frame()->platformOnMouseMoved(Pixels(to), CButtonState(kLButton));
        Frame()->platformOnMouseUp(Pixels(to), CButtonState(kLButton));
    }
    void Wheel(CPoint at, double delta) {
        MouseWheelEvent event;
        event.mousePosition = Pixels(at);
        event.deltaY = delta;
        Frame()->platformOnMouseWheel(event);
    }
    // One audio block, with the host's parameter changes if any.
    const SlotSettings& EngineSlot(int slot) {
        Block();
        return TheEngine().GetSampler().Settings().slots[static_cast<std::size_t>(slot)];
    }
    // Writes the state as the host would save it and reads the slot from its document part. A
    // chunk that cannot be split gives a null value, and a parse error does not throw.
    nlohmann::json SavedSlot(int slot) {
        std::vector<std::uint8_t> chunk;
        WriteStateChunk(TheEngine(), chunk);
        const std::optional<StateChunkParts> parts =
            SplitStateChunk(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        if (!parts) return {};
        const nlohmann::json state =
            nlohmann::json::parse(parts->document, parts->document + parts->documentLength, nullptr, false);
        return state["zelk_sample"]["slots"][static_cast<std::size_t>(slot)];
    }
    const SlotRecord& DocumentSlot(int slot) {
        return editor->Core().Document().samplerDocument.slots[static_cast<std::size_t>(slot)];
    }
    std::pair<std::string, std::string> Status() {
        const vst3::winui::LastChangedLabel* label = editor->Window().StatusLabel();
        return {label->getNameText(), label->getValueText()};
    }
};

TEST_F(SamplerPanelTest, AKnobDraggedWheeledAndDoubleClickedReachesRecordEngineHostAndState) {
    Open(kTwoSlots, false);
    Select(1);
    // The project gives slot 1 no LPF, so the knob starts at the default of 100, which leaves room
    // for the drag downwards.
    Knob* lpf = Panel().SlotKnob(kLpfKnob);
    ASSERT_EQ(lpf->getValue(), 100);
    // Drops whatever was recorded while opening and selecting, so the comparison below holds the
    // drag's edits alone.
    handler.edits.clear();

    const CPoint grip = KnobGrip(kLpfKnob);
    // The full travel is 240 units for 0 to 100, so 120 down takes 100 to 50.
    Drag(grip, CPoint(grip.x, grip.y + 120));  // half the travel down
    EXPECT_EQ(DocumentSlot(1).filter_lpf, 50);
    EXPECT_EQ(lpf->getValue(), 50);
    EXPECT_EQ(EngineSlot(1).filter_lpf, 50);
    const std::uint32_t lpfId = ParamId(1, SlotParam::kLpf);
    // One gesture is one bracket: begin, a single value and end. The host gets 50 of 100 as 0.5,
    // and the id is that of slot 1, the selected one.
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', lpfId, 0}, {'p', lpfId, 0.5}, {'e', lpfId, 0}}));
    EXPECT_EQ(Status(), std::make_pair(std::string("LPF"), std::string("50")));
    EXPECT_EQ(SavedSlot(1)["filter_lpf"], 50);

    handler.edits.clear();
    // The pan starts at 100, so two steps down give 98, sent to the host as 0.98.
    Wheel(KnobGrip(kPanKnob), -1);  // a notch is two steps
    EXPECT_EQ(DocumentSlot(1).output_pan, 98);
    EXPECT_EQ(EngineSlot(1).output_pan, 98);
    const std::uint32_t panId = ParamId(1, SlotParam::kPan);
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', panId, 0}, {'p', panId, 0.98}, {'e', panId, 0}}));
    EXPECT_EQ(Status(), std::make_pair(std::string("PAN"), std::string("98")));

    handler.edits.clear();
    const CPoint pan = KnobGrip(kPanKnob);
    Drag(pan, pan, 5000);
    // The second press comes 150 ms after the first and counts as a double click, which resets the
    // pan. The first press moves nothing and so must leave no edit: exactly one bracket is
    // expected for both.
    Drag(pan, pan, 5150);
    EXPECT_EQ(DocumentSlot(1).output_pan, 50) << "a fresh slot's pan";
    EXPECT_EQ(Panel().SlotKnob(kPanKnob)->getValue(), 50);
    EXPECT_EQ(EngineSlot(1).output_pan, 50);
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', panId, 0}, {'p', panId, 0.5}, {'e', panId, 0}}));
    const nlohmann::json saved = SavedSlot(1);
    EXPECT_EQ(saved["output_pan"], 50);
    EXPECT_EQ(saved["filter_lpf"], 50);
    EXPECT_EQ(DocumentSlot(0).filter_lpf, 70) << "the other slot is left alone";
}

TEST_F(SamplerPanelTest, HostAutomationReachesTheKnobOnTheNextTick) {
    Open(kTwoSlots, false);
    Knob* lpf = Panel().SlotKnob(kLpfKnob);
    ASSERT_EQ(lpf->getValue(), 70);
    // Both slots change in the same block, though only the first is on show. The second must reach
    // the record as well, or selecting it later would show an old value.
    changes.Add(ParamId(0, SlotParam::kLpf), 0, 0.3);
    changes.Add(ParamId(1, SlotParam::kLpf), 0, 0.9);
    // This call also runs the block that delivers the two changes, so it has to come before the
    // tick.
    EXPECT_EQ(EngineSlot(0).filter_lpf, 30);
    EXPECT_EQ(lpf->getValue(), 70) << "not before the tick";
    COffscreenSurface surface(Window()->getWidth(), Window()->getHeight());
    // Draws everything that is due, so the list of areas to repaint is empty. Any area found after
    // the tick then comes from the tick itself.
    Frame()->renderDirtyTo(surface);
    ASSERT_FALSE(Frame()->hasDirtyRects());
    host.Loop().FireTimers();
    EXPECT_EQ(lpf->getValue(), 30);
    EXPECT_TRUE(Frame()->hasDirtyRects());
    EXPECT_EQ(DocumentSlot(0).filter_lpf, 30);
    EXPECT_EQ(DocumentSlot(1).filter_lpf, 90);
    // What the host set is what the host has: no edit goes back to it.
    EXPECT_TRUE(handler.edits.empty());
    Select(1);
    EXPECT_EQ(lpf->getValue(), 90);
}

TEST_F(SamplerPanelTest, TheRefreshShowsTheSelectedSlotAndTheRecordingSettings) {
    Open(kTwoSlots, false);
    // The cases are opposites: polyphonic against mono for the portamento, loop on against off for
    // the crossfade and loop controls, and a triggered against a free LFO for knob 5.
    struct Case {
        int slot;
        int rootShown, channel, portamento, crossfade;
        bool portamentoShown, loopOff, delayFaded;
        const char* sampleName;
    };
    const Case cases[] = {
        {0, 48, 3, 0, 35, false, false, false, "Kick"},
        {1, 99, 12, 65, 0, true, true, true, "Warm Pad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Select(c.slot);
        EXPECT_EQ(Control(ControlTag::kRootKey)->getValue(), c.rootShown);
        EXPECT_EQ(Control(ControlTag::kChannel)->getValue(), c.channel);
        auto* portamento = Control<MiniKnob>(ControlTag::kPortamento);
        EXPECT_EQ(portamento->isVisible(), c.portamentoShown);
        EXPECT_EQ(portamento->getValue(), c.portamento);
        auto* crossfade = Control<MiniKnob>(ControlTag::kCrossfade);
        EXPECT_EQ(crossfade->getValue(), c.crossfade);
        EXPECT_EQ(crossfade->isDisabled(), c.loopOff);
        EXPECT_EQ(Panel().LoopCaption()->isDimmed(), c.loopOff);
        EXPECT_EQ(Panel().CrossfadeCaption()->isDimmed(), c.loopOff);
        EXPECT_EQ(Control<HSlider>(ControlTag::kLoopSlider)->isDimmed(), c.loopOff);
        // The end of the sample matters without a loop too, so this slider must not dim along with
        // the loop slider.
        EXPECT_FALSE(Control<HSlider>(ControlTag::kEndSlider)->isDimmed());
        EXPECT_EQ(Panel().SlotKnob(5)->isDisabled(), c.delayFaded);
        EXPECT_EQ(std::string(Panel().SampleNameLabel()->getText()), c.sampleName);
        // A copy, because the lookup of a knob's field takes a record it may change and
        // DocumentSlot gives a constant one.
        SlotRecord record = DocumentSlot(c.slot);
        for (int k = 0; k < vst3::kSlotKnobCount; ++k)
            EXPECT_EQ(Panel().SlotKnob(k)->getValue(), *vst3::SlotKnobField(record, k)) << k;
    }
    EXPECT_EQ(DocumentSlot(1).root_key, 120) << "the display clamps, the field keeps its value";
    // Input mode 2 fades the monitor knob only.
    auto* input = Control<Knob>(ControlTag::kInputLevel);
    auto* monitor = Control<Knob>(ControlTag::kMonitorLevel);
    EXPECT_EQ(input->getValue(), 80);
    EXPECT_EQ(monitor->getValue(), 30);
    EXPECT_FALSE(input->isDisabled());
    EXPECT_TRUE(monitor->isDisabled());
    EXPECT_DOUBLE_EQ(monitor->disabledOpacity(), 0.35);
}

TEST_F(SamplerPanelTest, TheInputKnobEditsTheRecordingSettingsWithoutAHostEdit) {
    Open(kTwoSlots, false);
    auto* input = Control<Knob>(ControlTag::kInputLevel);
    const CRect& r = input->getViewSize();
    // The same grip offsets as for a slot knob. One notch up is two steps, from 80 to 82.
    Wheel(CPoint(r.left + 21, r.top + 32), 1);
    EXPECT_EQ(editor->Core().Document().samplerDocument.rec_input_level, 82);
    EXPECT_EQ(Status(), std::make_pair(std::string("REC INPUT"), std::string("82")));
    // The recording level belongs to the document and not to a slot, so the status line shows it
    // but the host hears nothing.
    EXPECT_TRUE(handler.edits.empty()) << "no host parameter";
}

TEST_F(SamplerPanelTest, TheEnginesModulationOfTheSelectedSlotReachesKnobsAndSliders) {
    Restore(kTwoSlots, false);
    // The engine is replaced by a table the test fills in, so the modulation has exact values
    // instead of those of a running LFO.
    MakeOnFakeTable();
    ASSERT_TRUE(Attach());
    fake.modulatedSlot = 1;
    // The first three values belong to the start, end and loop sliders, the others to knobs. All
    // that are checked differ, so two swapped entries would show.
    fake.modulation = {5, -7, 12, 20, -30, 4, 9, -15, 25, 0, 33};
    host.Loop().FireTimers();
    EXPECT_EQ(Panel().SlotKnob(6)->modulation(), 0) << "slot 0 is selected and not modulated";
    Select(1);
    // Selecting alone does not bring the offsets; the tick reads them and compares the modulated
    // slot with the selected one.
    host.Loop().FireTimers();
    const std::pair<int, int> knobs[] = {{6, 20}, {8, -30}, {9, 4}, {10, 9}, {12, -15}, {13, 25}, {2, 33}};
    for (const auto& [k, offset] : knobs) EXPECT_EQ(Panel().SlotKnob(k)->modulation(), offset) << k;
    // The knobs without a modulation of their own must stay at 0, which catches an offset sent to
    // a neighbour.
    for (int k : {0, 1, 3, 4, 5, 7, 11}) EXPECT_EQ(Panel().SlotKnob(k)->modulation(), 0) << k;
    // The sliders count in thousandths and the offsets in hundredths, so each is ten times as
    // large: 5 becomes 50, -7 becomes -70 and 12 becomes 120.
    EXPECT_EQ(Control<HSlider>(ControlTag::kStartSlider)->modulation(), 50);
    EXPECT_EQ(Control<HSlider>(ControlTag::kEndSlider)->modulation(), -70);
    EXPECT_EQ(Control<HSlider>(ControlTag::kLoopSlider)->modulation(), 120);
}

std::string ReferencePath(const std::string& name) { return std::string(ZELK_EDITOR_REFERENCE_DIR) + "/" + name; }

// The frame at a scale against a stored reference (made by this test with
// ZELK_UPDATE_EDITOR_REFERENCE set); a failing render is kept beside the fonts.
void ExpectMatchesReference(CFrame* frame, double scale, const std::string& name, const std::filesystem::path& keep) {
    SCOPED_TRACE(name);
    const CRect size = frame->getViewSize();
    COffscreenSurface image(static_cast<int>(size.getWidth() * scale), static_cast<int>(size.getHeight() * scale));
    frame->renderTo(image, scale);
    // In this mode the picture becomes the new reference and nothing is compared, so such a run
    // proves only that the file could be written.
    if (std::getenv("ZELK_UPDATE_EDITOR_REFERENCE")) {
        ASSERT_TRUE(image.writePNG(ReferencePath(name)));
        return;
    }
    auto reference = COffscreenSurface::loadPNG(ReferencePath(name));
    ASSERT_TRUE(reference) << "missing " << ReferencePath(name);
    const ImageDifference d = CompareImages(image, *reference, 24);
    // Checked first, since a count of differing pixels means nothing between pictures of unlike
    // size.
    ASSERT_TRUE(d.sameSize);
    // One pixel in 500 may differ: a picture of 1000 by 500 allows 1000. The mean limit below also
    // catches a faint change spread over the whole picture.
    EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
    EXPECT_LT(d.meanChannelDifference, 1.0);
    // Any difference keeps the picture, even one within the tolerance, so a slow drift can be
    // looked at before it fails.
    if (d.differingPixels > 0) image.writePNG((keep / name).string());
}

TEST_F(SamplerPanelTest, ThePanelOfTwoSlotsAtZoomOneAndTwo) {
    Open(kTwoSlots, false);
    // Without the sequencer the window is only as high as the sampler panel, so the references
    // hold nothing below it.
    ASSERT_EQ(Frame()->getViewSize().getHeight(), 335);
    for (int slot : {0, 1}) {
        Select(slot);
        // Slots count from 0 in the code and from 1 in the names of the pictures.
        const std::string name = "sampler_panel_slot" + std::to_string(slot + 1);
        ExpectMatchesReference(Frame(), 1.0, name + "_1x.png", fonts->path());
        ExpectMatchesReference(Frame(), 2.0, name + "_2x.png", fonts->path());
    }
}

}  // namespace
}  // namespace zelk::test
