// The slot commands heard through the real engine, block by block: the slot
// title sounds the slot and its release stops it (also when the root key
// changed during the hold, and when the engine's full queue dropped the
// release); a record pad records "Sampling In" and the take lands in its
// slot; a stop the full queue dropped still ends the recording; and slots
// emptied by clearing, copying an empty slot or loading a preset with an
// empty slot stay silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plugin/process_block_adapter.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/slot_views.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_timer.h"
#include "ui/editor/preset_loading.h"
#include "ui/editor/slot_commands.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;
using vst3::DispatchControl;

constexpr int kFrames = 480;  // 10 ms at 48 kHz

class SlotSoundTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        core().Services().views = &views;
        Engine& engine = *editor.engine;
        engine.SetSampleRate(48000.0, kFrames);
        engine.SetActive(true);
        for (int c = 0; c < 2; ++c) {
            output[c].assign(kFrames, 0.0f);
            outputPointers[c] = output[c].data();
            inputPointers[c] = input.data();
        }
        input.assign(kFrames, 0.0f);
        inputPointers[0] = inputPointers[1] = input.data();
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outputPointers;
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputPointers;
    }
    SlotRecord& Slot(int i) { return core().Document().samplerDocument.slots[static_cast<std::size_t>(i)]; }

    // The loudest sample of the main output over that many blocks.
    float Render(int blocks) {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < kFrames; ++i)
                input[static_cast<std::size_t>(i)] =
                    inputLevel * static_cast<float>(std::sin(0.05 * static_cast<double>(inputPhase++)));
            Steinberg::Vst::ProcessData data{};
            data.numSamples = kFrames;
            data.symbolicSampleSize = Steinberg::Vst::kSample32;
            data.numOutputs = 1;
            data.outputs = &outputBus;
            data.numInputs = 1;
            data.inputs = &inputBus;
            editor.engine->Process(adapter.Translate(data));
            for (const std::vector<float>& channel : output)
                for (float v : channel) peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }
    // A second of a loud, steady sample in slot i, looped so it sounds
    // while held.
    void FillSlot(int i) {
        SlotRecord& slot = Slot(i);
        slot.sample_data = MonoWav(std::vector<std::int16_t>(32000, 16000), 32000);
        slot.sample_id = "steady-" + std::to_string(i);
        slot.display_file_name = "Steady";
        slot.sample_length_smpl = 32000;
        slot.sample_end_smpl = 32000;
        slot.loop_mode = 1;
        core().PushSlotSampleToEngine(i);
        core().PushSamplerState();
    }
    bool SoundsWhileTitleHeld(int slot) {
        vst3::SelectSlot(core(), slot);
        DispatchControl(core(), ControlTag::kSlotTitle, 1.0);
        const float peak = Render(5);
        DispatchControl(core(), ControlTag::kSlotTitle, 0.0);
        Render(50);
        return peak > 0.05f;
    }
    // Fills the engine's pad-note and record-command queues as far as they
    // go, with releases and stops of an empty slot that change nothing.
    void FillEngineQueues() {
        const EngineHooks raw = MakeEngineHooks(editor.engine.get());
        while (raw.noteOff(editor.engine.get(), 5, 100)) {
        }
        while (raw.stopRecording(editor.engine.get(), 5)) {
        }
    }

    void EmptySlotZero(int way) {
        switch (way) {
            case 0:
                vst3::SelectSlot(core(), 0);
                DispatchControl(core(), ControlTag::kClearSlot, 1.0);
                editor.messages.Confirm();
                break;
            case 1:
                vst3::SelectSlot(core(), 5);
                DispatchControl(core(), ControlTag::kCopySlot, 1.0);
                DispatchControl(core(), ControlTag::kSlotPad + 0, 1.0);
                break;
            default: {
                const auto path = scratch.path() / "Empty.json";
                WriteBytes(path, R"({"preset_name":"Empty","slots":[{"filter_lpf":50}]})");
                ASSERT_TRUE(vst3::LoadPresetFile(core(), path));
            }
        }
    }

    SlotViews views;
    ProcessBlockAdapter adapter;
    std::vector<float> output[2];
    std::vector<float> input;
    float* outputPointers[2] = {};
    float* inputPointers[2] = {};
    Steinberg::Vst::AudioBusBuffers outputBus{};
    Steinberg::Vst::AudioBusBuffers inputBus{};
    float inputLevel = 0.0f;
    long inputPhase = 0;
};

TEST_F(SlotSoundTest, TheSlotTitleSoundsTheSlotAndItsReleaseStopsIt) {
    FillSlot(1);
    vst3::SelectSlot(core(), 1);
    EXPECT_LT(Render(2), 1e-6f);
    DispatchControl(core(), ControlTag::kSlotTitle, 1.0);
    EXPECT_GT(Render(5), 0.05f);
    DispatchControl(core(), ControlTag::kSlotTitle, 0.0);
    Render(50);  // the release's tail
    EXPECT_LT(Render(2), 1e-6f);
}

TEST_F(SlotSoundTest, TheReleaseEndsTheNoteOfThePressWhateverChangedDuringTheHold) {
    FillSlot(1);
    FillSlot(3);
    vst3::SelectSlot(core(), 1);
    DispatchControl(core(), ControlTag::kSlotTitle, 1.0);
    EXPECT_GT(Render(5), 0.05f);
    // A restore or an edit moves the root key, and another slot is selected.
    Slot(1).root_key = 72;
    core().PushSamplerState();
    vst3::SelectSlot(core(), 3);
    DispatchControl(core(), ControlTag::kSlotTitle, 0.0);
    Render(50);
    EXPECT_LT(Render(2), 1e-6f);
}

TEST_F(SlotSoundTest, AReleaseTheFullQueueDroppedIsSentOnTheNextTick) {
    vst3::EditorTimer timer(core());
    FillSlot(1);
    vst3::SelectSlot(core(), 1);
    DispatchControl(core(), ControlTag::kSlotTitle, 1.0);
    EXPECT_GT(Render(5), 0.05f);
    FillEngineQueues();
    DispatchControl(core(), ControlTag::kSlotTitle, 0.0);
    EXPECT_TRUE(core().HasDroppedReleases());
    Render(50);
    EXPECT_GT(Render(2), 0.05f) << "the dropped note-off left the note sounding";
    timer.Tick();
    EXPECT_FALSE(core().HasDroppedReleases());
    Render(50);
    EXPECT_LT(Render(2), 1e-6f);
}

TEST_F(SlotSoundTest, ARecordPadRecordsTheInputAndTheTakeLandsInItsSlot) {
    vst3::EditorTimer timer(core());
    DispatchControl(core(), ControlTag::kInputMode, 1.0);  // the input
    DispatchControl(core(), ControlTag::kInputMode, 0.0);
    core().Document().samplerDocument.rec_input_level = 100;
    core().PushRecordingInput();
    inputLevel = 0.5f;
    Render(1);
    DispatchControl(core(), ControlTag::kRecordPad + 2, 1.0);
    EXPECT_TRUE(views.recordLeds[2]);
    Render(30);  // 0.3 s
    DispatchControl(core(), ControlTag::kRecordPad + 2, 0.0);
    EXPECT_FALSE(views.recordLeds[2]);
    Render(1);
    timer.Tick();

    const SlotRecord& slot = Slot(2);
    ASSERT_FALSE(slot.sample_data.empty());
    EXPECT_NEAR(slot.sample_length_smpl, 9600, 400) << "0.3 s at 32 kHz";
    const std::optional<Int16Sample> take = ParseWavBytes(slot.sample_data);
    ASSERT_TRUE(take);
    EXPECT_EQ(take->sampleRate, 32000);
    const auto loudest = std::max_element(take->samples.begin(), take->samples.end());
    EXPECT_GT(*loudest, 4000) << "the input's sine";
    EXPECT_EQ(editor.messages.statusName, "REC SLOT 3");

    inputLevel = 0.0f;
    EXPECT_TRUE(SoundsWhileTitleHeld(2)) << "the engine plays the take";
}

TEST_F(SlotSoundTest, AStopTheFullQueueDroppedStillEndsTheRecording) {
    vst3::EditorTimer timer(core());
    core().Document().samplerDocument.rec_input_mode = 1;
    core().Document().samplerDocument.rec_input_level = 100;
    core().PushRecordingInput();
    inputLevel = 0.5f;
    DispatchControl(core(), ControlTag::kRecordPad + 0, 1.0);
    Render(10);
    FillEngineQueues();
    DispatchControl(core(), ControlTag::kRecordPad + 0, 0.0);
    EXPECT_TRUE(core().HasDroppedReleases());
    Render(1);
    timer.Tick();  // sends the stop again
    Render(1);
    timer.Tick();  // the take lands
    EXPECT_FALSE(core().HasDroppedReleases());
    EXPECT_FALSE(Slot(0).sample_data.empty());
}

TEST_F(SlotSoundTest, EmptiedSlotsAreSilent) {
    const char* const ways[] = {"cleared", "an empty slot copied onto it", "a preset with an empty slot loaded"};
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(ways[way]);
        FillSlot(0);
        ASSERT_TRUE(SoundsWhileTitleHeld(0));
        EmptySlotZero(way);
        Render(1);
        EXPECT_TRUE(Slot(0).sample_data.empty());
        EXPECT_FALSE(SoundsWhileTitleHeld(0));
    }
}

}  // namespace
}  // namespace zelk::test
