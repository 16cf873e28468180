// The value controls as the user drives them, in an off-screen frame whose
// listener is the editor's value dispatch, over an engine linked to the
// real controller: the slot record, the engine's parameter block, the
// host's begin/perform/end edits and the saved state all show the change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/records/slot_params.h"
#include "engine/engine.h"
#include "plugin/controller.h"
#include "plugin/process_block_adapter.h"
#include "plugin/state_chunk.h"
#include "sdk/vstgui/vstgui.h"
#include "tests/editor/editor_fixture.h"
#include "tests/plugin/controller_test_support.h"
#include "tests/plugin/stereo_block.h"
#include "ui/editor/value_control_dispatch.h"
#include "ui/editor/value_control_factory.h"
#include "ui/widgets/h_slider.h"
#include "ui/widgets/knob.h"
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
using vst3::winui::SegDisplay;

// What the window's valueChanged does for the value controls.
class DispatchListener : public IControlListener {
public:
    explicit DispatchListener(vst3::EditorCore& core) : core_(core) {}
    void valueChanged(CControl* control) override {
        vst3::ApplyValueControl(core_, control->getTag(), control->getValue());
    }

private:
    // Held by reference. The fixture resets the core while the listener still exists, which works
    // because the frame whose controls call it is closed first.
    vst3::EditorCore& core_;
};

std::uint32_t ParamId(int slot, SlotParam p) {
    return static_cast<std::uint32_t>(SlotParamId(slot, static_cast<int>(p)));
}

class LinkedValueControls : public ::testing::Test {
protected:
    void SetUp() override {
        engine->SetActive(true);
        ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
        controller->setComponentHandler(&handler);
        LinkMessage message("ZelkEngineHooks", true);
        // The controller gets a raw address, so the engine has to stay alive until the controller
        // is terminated in TearDown.
        message.SetAddress(engine.get());
        ASSERT_EQ(controller->notify(&message), Steinberg::kResultOk);
        vst3::EditorServices services;
        services.messages = &messages;
        services.views = &views;
        core = std::make_unique<vst3::EditorCore>(*engine, services);
        core->OpenDocument();
        listener = std::make_unique<DispatchListener>(*core);
        frame = new CFrame(CRect(0, 0, 400, 200), nullptr);
        // At zoom 2 a unit is two window pixels, so an event position taken without the zoom would
        // miss its mark.
        frame->setZoom(2.0);
    }
    void TearDown() override {
        // Closing gives up the frame and its controls, so it comes before the core that their
        // listener writes to. The frame pointer must not be used after it.
        frame->close();
        core->CloseDocument();
        core.reset();
        controller->terminate();
        controller->release();
    }

    // A control as the sampler panel builds it and the refresh sets it.
    template <class C = CControl>
    C* Place(std::int32_t tag, const CRect& rect) {
        CControl* control = vst3::MakeValueControl(tag, rect, listener.get());
        // The value comes from the slot selected at this moment, so tests select a slot and edit
        // the record before placing.
        vst3::ShowDocumentValue(*control, core->Document().samplerDocument, core->SelectedSlotIndex());
        // The frame takes over the control here, so the returned pointer is borrowed and ends with
        // the frame. The result is null when the control is not of the requested class.
        frame->addView(control);
        return dynamic_cast<C*>(control);
    }
    Knob* PlaceKnob(int k, double x) { return Place<Knob>(ControlTag::kSlotKnob + k, CRect(x, 10, x + 42, 58)); }
    // Events in units, sent in the window's pixels.
    void Drag(CPoint from, CPoint to, std::uint64_t timeMs = 0) {
        frame->platformOnMouseDown(CPoint(from.x * 2, from.y * 2), CButtonState(kLButton), timeMs);
        frame->platformOnMouseMoved(CPoint(to.x * 2, to.y * 2), CButtonState(kLButton));
        frame->platformOnMouseUp(CPoint(to.x * 2, to.y * 2), CButtonState(kLButton));
    }
    void Click(CPoint at, std::uint64_t timeMs) { Drag(at, at, timeMs); }
    void Wheel(CPoint at, double delta) {
        MouseWheelEvent event;
        event.mousePosition = CPoint(at.x * 2, at.y * 2);
        event.deltaY = delta;
        frame->platformOnMouseWheel(event);
    }
    // One audio block: the sampler takes the newest parameter block.
    const SlotSettings& EngineSlot(int slot) {
        StereoBlock block;
        // New settings reach the sampler when a block is processed, so without this the returned
        // slot would still show the earlier ones.
        engine->Process(adapter.Translate(block.Data()));
        return engine->GetSampler().Settings().slots[static_cast<std::size_t>(slot)];
    }
    nlohmann::json SavedSlot(int slot) {
        std::vector<std::uint8_t> chunk;
        WriteStateChunk(*engine, chunk);
        const std::optional<StateChunkParts> parts =
            SplitStateChunk(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        // A chunk that cannot be split gives a null JSON value, which fails the caller's
        // comparison instead of reading an empty optional.
        if (!parts) return {};
        const nlohmann::json state =
            nlohmann::json::parse(parts->document, parts->document + parts->documentLength, nullptr, false);
        return state["zelk_sample"]["slots"][static_cast<std::size_t>(slot)];
    }

    TemporaryUserData userData;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    ProcessBlockAdapter adapter;
    ZelkSampleController* controller = new ZelkSampleController();
    RecordingHandler handler;
    FakeMessages messages;
    CountingViews views;
    std::unique_ptr<vst3::EditorCore> core;
    std::unique_ptr<DispatchListener> listener;
    CFrame* frame = nullptr;
};

TEST_F(LinkedValueControls, KnobDragReachesRecordEngineHostAndSavedState) {
    core->SelectSlot(1);
    Knob* lpf = PlaceKnob(8, 100);
    ASSERT_EQ(lpf->getValue(), 100);
    const std::size_t steps = core->History().Size();
    // The knob covers its 100 steps in 240 units, or 2.4 units a step: 120 down is 50 steps, so
    // 100 becomes 50.
    Drag(CPoint(121, 42), CPoint(121, 42 + 120));  // half the travel down
    EXPECT_EQ(core->Document().samplerDocument.slots[1].filter_lpf, 50);
    EXPECT_EQ(EngineSlot(1).filter_lpf, 50);
    const std::uint32_t id = ParamId(1, SlotParam::kLpf);
    // 'b', 'p' and 'e' are begin, perform and end; perform carries the value normalized over the
    // range, 50 / 100 = 0.5, and the other two carry 0.
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', id, 0}, {'p', id, 0.5}, {'e', id, 0}}));
    EXPECT_EQ(controller->getParamNormalized(id), 0.5);
    EXPECT_EQ(messages.statusName, "LPF");
    EXPECT_EQ(messages.statusValue, "50");
    EXPECT_EQ(SavedSlot(1)["filter_lpf"], 50);
    EXPECT_EQ(core->History().Size(), steps + 1);
}

TEST_F(LinkedValueControls, EveryStepOfADragIsOneEditForTheHost) {
    Knob* pan = PlaceKnob(12, 10);
    ASSERT_EQ(pan->getValue(), 50);
    // These are window pixels, the unit point (31, 42) doubled, and each move below goes up by 2
    // pixels, or 1 unit.
    frame->platformOnMouseDown(CPoint(62, 84), CButtonState(kLButton));
    // Travel counted from the press gives 0.42, 0.83, 1.25, 1.67, 2.08 and 2.5 steps, which round
    // to 0, 1, 1, 2, 2 and 3. The value thus changes on the second, fourth and sixth moves, and
    // the other three report nothing.
    for (int up = 1; up <= 6; ++up) frame->platformOnMouseMoved(CPoint(62, 84 - 2 * up), CButtonState(kLButton));
    frame->platformOnMouseUp(CPoint(62, 72), CButtonState(kLButton));
    // 6 units: round(6 / 2.4) = 3 steps, each reported as it happens.
    EXPECT_EQ(core->Document().samplerDocument.slots[0].output_pan, 53);
    const std::uint32_t id = ParamId(0, SlotParam::kPan);
    std::vector<double> performed;
    for (const Edit& e : handler.edits) {
        EXPECT_EQ(e.id, id);
        if (e.kind == 'p') performed.push_back(e.value);
    }
    ASSERT_EQ(performed.size(), 3u);
    EXPECT_DOUBLE_EQ(performed.back(), 0.53);
    EXPECT_EQ(handler.edits.size(), 9u);
}

TEST_F(LinkedValueControls, DoubleClickRestoresTheFreshSlotsValue) {
    core->Document().samplerDocument.slots[0].output_level = 20;
    // The record was written directly, so this push hands it to the engine. It also reports the
    // change to the host, so the edits are cleared next to leave just those of the double-click.
    core->PushSamplerState();
    handler.edits.clear();
    Knob* level = PlaceKnob(13, 10);
    ASSERT_EQ(level->getValue(), 20);
    Click(CPoint(31, 42), 5000);
    // 150 ms after the first click and at the same point, close enough to count as a double-click.
    Click(CPoint(31, 42), 5150);
    EXPECT_EQ(core->Document().samplerDocument.slots[0].output_level, 100);
    EXPECT_EQ(EngineSlot(0).output_level, 100);
    const std::uint32_t id = ParamId(0, SlotParam::kLevel);
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', id, 0}, {'p', id, 1.0}, {'e', id, 0}}));
}

TEST_F(LinkedValueControls, WheelOnSliderMiniKnobAndDisplay) {
    Place(ControlTag::kStartSlider, CRect(10, 100, 242.42, 112.8));
    Place(ControlTag::kRandomStart, CRect(260, 100, 274, 114));
    Place(ControlTag::kChannel, CRect(300, 100, 348, 135));
    // One notch moves these two by 2% of their range: 20 of 1000 for the slider and 2 of 100 for
    // the mini knob.
    Wheel(CPoint(100, 106), 1);
    Wheel(CPoint(267, 107), 1);
    Wheel(CPoint(320, 110), 2);  // 15/48 a notch: nothing, then the carry makes one
    // The first two notches are 30/48 = 0.625 of a step, too little to change the channel. Two
    // more bring the sum to 1.25, so it goes from 1 to 2.
    Wheel(CPoint(320, 110), 2);
    const SlotRecord& slot = core->Document().samplerDocument.slots[0];
    EXPECT_EQ(slot.sample_start_pm, 20);
    EXPECT_EQ(slot.random_start_perc, 2);
    EXPECT_EQ(slot.channel, 2);
    const SlotSettings& played = EngineSlot(0);
    EXPECT_EQ(played.sample_start_pm, 20);
    EXPECT_EQ(played.random_start_perc, 2);
    EXPECT_EQ(played.channel, 2);
    // Only the start point is a host parameter.
    const std::uint32_t id = ParamId(0, SlotParam::kStart);
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', id, 0}, {'p', id, 0.02}, {'e', id, 0}}));
    EXPECT_EQ(messages.statusName, "MIDI CHANNEL");
    EXPECT_EQ(messages.statusValue, "2");
}

TEST_F(LinkedValueControls, HostHearsOfAtMostTwoChangesAtOnce) {
    SlotRecord& slot = core->Document().samplerDocument.slots[0];
    slot.filter_hpf = 10;
    slot.filter_lpf = 90;
    core->PushSamplerState();
    EXPECT_EQ(handler.edits.size(), 6u);  // two changes: both reported
    handler.edits.clear();
    slot.filter_hpf = 20;
    slot.filter_lpf = 80;
    slot.output_pan = 10;
    core->PushSamplerState();  // three: a load or paste, only remembered
    EXPECT_TRUE(handler.edits.empty());
    EXPECT_EQ(EngineSlot(0).output_pan, 10);
    // The next knob turn is measured against what was remembered.
    PlaceKnob(6, 10);
    // 24 units at 2.4 a step are 10 steps. A single edit in the list below shows that LPF and pan
    // are not reported late.
    Drag(CPoint(31, 42), CPoint(31, 42 - 24));  // HPF 20 -> 30
    const std::uint32_t id = ParamId(0, SlotParam::kHpf);
    EXPECT_EQ(handler.edits, (std::vector<Edit>{{'b', id, 0}, {'p', id, 0.3}, {'e', id, 0}}));
}

TEST(ValueControlFactory, EveryValueTagMakesItsControlFromTheTable) {
    struct Case {
        std::int32_t tag;
        const char* kind;
        float minimum, maximum;
        // An empty optional stands for a control that has no value to restore on a double-click.
        std::optional<std::int32_t> fallback;
    };
    const Case cases[] = {
        {6000, "knob", -2, 2, 0},      {6003, "knob", 0, 100, 18},         {6012, "knob", 0, 100, 50},
        {6013, "knob", 0, 100, 100},   {6300, "knob", 0, 100, {}},         {6301, "knob", 0, 100, {}},
        {6203, "mini", 0, 100, 100},   {6204, "mini", 0, 100, 0},          {5008, "mini", 0, 1000, {}},
        {6101, "slider", 0, 1000, {}}, {2020, "large display", 1, 16, {}}, {2021, "small display", 1, 99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // owned() adopts the reference the factory returns, so the control is freed at the end of
        // each round. No listener is needed, as no value is changed here.
        SharedPointer<CControl> control = owned(vst3::MakeValueControl(c.tag, CRect(0, 0, 42, 48), nullptr));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->getTag(), c.tag);
        EXPECT_EQ(control->getMin(), c.minimum);
        EXPECT_EQ(control->getMax(), c.maximum);
        const std::string kind = c.kind;
        // The class is found by casting, so each branch checks that the row expected that kind; a
        // factory returning the wrong class fails on the comparison.
        if (auto* knob = dynamic_cast<Knob*>(control.get())) {
            EXPECT_EQ(kind, "knob");
            EXPECT_EQ(knob->defaultValue(), c.fallback);
        } else if (auto* mini = dynamic_cast<MiniKnob*>(control.get())) {
            EXPECT_EQ(kind, "mini");
            EXPECT_EQ(mini->defaultValue(), c.fallback);
        } else if (dynamic_cast<HSlider*>(control.get()) != nullptr) {
            EXPECT_EQ(kind, "slider");
        } else if (auto* display = dynamic_cast<SegDisplay*>(control.get())) {
            EXPECT_EQ(kind, display->isLarge() ? "large display" : "small display");
        } else {
            ADD_FAILURE() << "no value control";
        }
    }
    auto* lpf = dynamic_cast<Knob*>(vst3::MakeValueControl(6008, CRect(0, 0, 42, 48), nullptr));
    ASSERT_NE(lpf, nullptr);
    EXPECT_EQ(lpf->label(), "LPF");
    EXPECT_EQ(lpf->tickCount(), 11);
    // Never added to a frame, so the test still holds the reference and has to give it up itself.
    lpf->forget();
    // A tag that is not a value control makes no control, so callers have to expect null.
    EXPECT_EQ(vst3::MakeValueControl(2000, CRect(0, 0, 10, 10), nullptr), nullptr);
    EXPECT_EQ(vst3::ColorFromRgba(0x429984ff), (CColor{0x42, 0x99, 0x84, 0xff}));
}

}  // namespace
}  // namespace zelk::test
