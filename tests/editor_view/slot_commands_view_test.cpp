// The slot commands in the opened window over the real engine, the window's
// pads and chips driven with the mouse in its pixels; the engine's sound and
// the saved state show the result: the slot
// title sounds the slot until its release, a record pad records "Sampling
// In" and the take lands in its slot on a tick, copying slot 1 onto slot 3
// copies its track, clearing resets the slot and its track, and undo
// restores each.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/preset_json.h"
#include "document/sequencer_json_writer.h"
#include "document/wav16.h"
#include "plugin/process_block_adapter.h"
#include "plugin/state_chunk.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_window.h"
#include "ui/editor/sampler_panel.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/input_toggle.h"
#include "ui/widgets/model_title.h"
#include "ui/widgets/pad_button.h"
#include "ui/widgets/top_bar_chip.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;

// At 48000 Hz a block of this size lasts 10 ms, which gives the times behind the block counts in
// the tests.
constexpr int kFrames = 480;

class SlotCommandsViewTest : public EditorViewTest {
protected:
    void SetUp() override {
        TheEngine().SetSampleRate(48000.0, kFrames);
        TheEngine().SetActive(true);
        // The pointers are taken after the buffers have their final size, because assign may move
        // the memory. The buses keep these addresses for the whole test, so the buffers must not
        // be resized later.
        for (int c = 0; c < 2; ++c) {
            output[c].assign(kFrames, 0.0f);
            outputPointers[c] = output[c].data();
        }
        input.assign(kFrames, 0.0f);
        // Both input channels read the same buffer, so a recording gets the same signal on the
        // left and the right.
        inputPointers[0] = inputPointers[1] = input.data();
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outputPointers;
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputPointers;
    }

    // A project with a steady looped sample in slot 1 (index 1) and a
    // sequencer of six tracks told apart by their first pattern's gate lane.
    void OpenProject() {
        PresetRecord preset;
        SlotRecord& slot = preset.slots[1];
        // One second of a constant value at 32 kHz. 16000 / 32768 is a level of about 0.49, well
        // above the threshold used for hearing the slot.
        slot.sample_data = EncodeWav16Mono(std::vector<std::int16_t>(32000, 16000), 32000);
        slot.sample_id = "steady";
        slot.display_file_name = "Steady";
        slot.sample_length_smpl = 32000;
        slot.sample_end_smpl = 32000;
        slot.loop_mode = 1;
        // 61 differs from the 100 that an untouched or cleared slot has, so a copy, a clear and an
        // undo can each be told from the saved state.
        slot.filter_lpf = 61;
        for (int i = 0; i < 6; ++i) preset.slots[static_cast<std::size_t>(i)].channel = i + 1;
        SequencerDocument sequencer;
        sequencer.tracks.assign(6, SequencerTrack{});
        for (int t = 0; t < 6; ++t) {
            sequencer.tracks[static_cast<std::size_t>(t)].patterns.assign(8, SequencerPattern{});
            // Each track gets its own length: 5 for track 1, 6 for track 2 and 7 for track 3.
            // Without that, a copied or cleared track could not be told from its neighbours.
            sequencer.tracks[static_cast<std::size_t>(t)].patterns[0].lanes[0].lastStep = 4 + t;
        }
        const std::string text =
            StateDocumentToJsonText(PresetToJsonText(preset), SequencerToJson(sequencer).dump(), true);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().Documents().RaiseStateCounter();
        // The engine plays what the host restored.
        const std::vector<float> samples(32000, 16000.0f / 32768.0f);
        const EngineHooks hooks = MakeEngineHooks(&TheEngine());
        // The engine is handed the sample directly, at the same level, length and rate as the one
        // in the document, so that what sounds matches what the window shows.
        hooks.setSlotSample(&TheEngine(), 1, samples.data(), 32000, 32000.0);
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
    }
    // The window's pad, chip or button of a tag.
    VSTGUI::CControl* ControlOf(std::int32_t tag) {
        vst3::EditorWindow& window = editor->Window();
        const vst3::SamplerChips& chips = window.Sampler().Chips();
        // The pads are found by range, six tags from each base, and the single controls by the
        // switch. An unknown tag gives null, which Mouse turns into a failure.
        if (tag >= ControlTag::kSlotPad && tag < ControlTag::kSlotPad + 6)
            return window.Slots().SlotPad(tag - ControlTag::kSlotPad);
        if (tag >= ControlTag::kRecordPad && tag < ControlTag::kRecordPad + 6)
            return window.Slots().RecordPad(tag - ControlTag::kRecordPad);
        switch (tag) {
            case ControlTag::kCopySlot:
                return chips.copySlot;
            case ControlTag::kClearSlot:
                return chips.clearSlot;
            case ControlTag::kSlotTitle:
                return chips.slotTitle;
            case ControlTag::kInputMode:
                return chips.inputMode;
            case ControlTag::kUndo:
                return window.Top().UndoChip();
            default:
                return nullptr;
        }
    }
    // The mouse on that control in the window's pixels: down, or up.
    void Mouse(std::int32_t tag, bool down) {
        // Press and release are separate so that a test can render sound while the button is held.
        // Comparing the tag proves that ControlOf found the control that really sends it.
        VSTGUI::CControl* control = ControlOf(tag);
        ASSERT_NE(control, nullptr) << tag;
        ASSERT_EQ(control->getTag(), tag);
        const VSTGUI::CPoint centre = control->getViewSize().getCenter();
        const double zoom = Frame()->getZoom();
        const VSTGUI::CPoint at(centre.x * zoom, centre.y * zoom);
        if (down) {
            Frame()->platformOnMouseDown(at, VSTGUI::CButtonState(VSTGUI::kLButton));
        } else {
            Frame()->platformOnMouseUp(at, VSTGUI::CButtonState(VSTGUI::kLButton));
        }
    }
    void Click(std::int32_t tag) {
        Mouse(tag, true);
        Mouse(tag, false);
    }
    float Render(int blocks) {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b) {
            // The sine's phase is kept in a member and runs on from block to block and from call
            // to call, so the input has no jumps. With the level at 0 the input is silence.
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
            TheEngine().Process(adapter.Translate(data));
            // The next block overwrites the output buffers, so the peak is gathered inside the
            // loop, over both channels.
            for (const std::vector<float>& channel : output)
                for (float v : channel) peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }
    // The saved state as the host would get it now.
    nlohmann::json Saved() {
        // The state goes through the same chunk a host would store, so the tests check what is
        // saved and not just the editor's own copy. A chunk that cannot be split gives a null
        // value, and text that cannot be parsed gives a discarded one instead of an exception.
        std::vector<std::uint8_t> chunk;
        WriteStateChunk(TheEngine(), chunk);
        const std::optional<StateChunkParts> parts =
            SplitStateChunk(chunk.data(), static_cast<std::int64_t>(chunk.size()));
        if (!parts) return {};
        return nlohmann::json::parse(parts->document, parts->document + parts->documentLength, nullptr, false);
    }
    static nlohmann::json TrackPatterns(const nlohmann::json& state, int track) {
        return state["zelk_steps"]["tracks"][static_cast<std::size_t>(track)]["patterns"];
    }
    // The first pattern's gate lane length of a track in the saved state.
    static int GateLastStep(const nlohmann::json& state, int track) {
        return TrackPatterns(state, track)[0]["lanes"][1]["lastStep"].get<int>();
    }
    // Steps of the history apart, as a user's clicks are.
    void Later() { editor->Core().StartNewUndoStep(); }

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

TEST_F(SlotCommandsViewTest, TheSlotTitleSoundsTheSlotUntilItsRelease) {
    OpenProject();
    // The title sounds the selected slot, so the slot with the sample is chosen first.
    Click(ControlTag::kSlotPad + 1);
    Render(2);
    Mouse(ControlTag::kSlotTitle, true);
    EXPECT_GT(Render(5), 0.05f);
    Mouse(ControlTag::kSlotTitle, false);
    // Half a second is rendered and its peak ignored, to let the release die away. The two blocks
    // after it must then be silent.
    Render(50);
    EXPECT_LT(Render(2), 1e-6f);
}

TEST_F(SlotCommandsViewTest, ARecordPadRecordsTheInputAndTheTakeLandsOnATick) {
    OpenProject();
    Click(ControlTag::kInputMode);  // the input
    editor->Core().Document().samplerDocument.rec_input_level = 100;
    // The level was written straight into the document, so it has to be pushed to the engine
    // before recording.
    editor->Core().PushRecordingInput();
    inputLevel = 0.5f;
    Render(1);
    Mouse(ControlTag::kRecordPad + 4, true);
    Render(20);
    Mouse(ControlTag::kRecordPad + 4, false);
    // The engine gets one more block after the release, and the take reaches its slot on the timer
    // tick after that.
    Render(1);
    host.Loop().FireTimers();
    const nlohmann::json slot = Saved()["zelk_sample"]["slots"][4];
    // 20 blocks are 9600 frames at 48 kHz, which become 9600 * 32000 / 48000 = 6400 at 32 kHz. The
    // margin of 400 is 12.5 ms. The name counts slots from one, so index 4 reads S5.
    EXPECT_NEAR(slot["sample_length_smpl"].get<int>(), 6400, 400) << "0.2 s at 32 kHz";
    EXPECT_EQ(slot["display_file_name"].get<std::string>().substr(0, 7), "REC S5 ");
}

TEST_F(SlotCommandsViewTest, CopyingSlotOneOntoSlotThreeCopiesItsTrackAndUndoRestoresIt) {
    OpenProject();
    Click(ControlTag::kSlotPad + 1);
    Later();
    // Copying takes two clicks: the chip takes the selected slot 1 as the source, and the next pad
    // pressed is the target, which also becomes the selected slot.
    Click(ControlTag::kCopySlot);
    Click(ControlTag::kSlotPad + 3);
    nlohmann::json state = Saved();
    EXPECT_EQ(state["zelk_sample"]["slots"][3]["filter_lpf"], 61);
    EXPECT_EQ(state["zelk_sample"]["slots"][3]["display_file_name"], "Steady");
    EXPECT_EQ(state["zelk_sample"]["slots"][3]["channel"], 4) << "its own channel";
    // Before the copy the two tracks had lengths 7 and 5, so they can be equal only because the
    // patterns were copied.
    EXPECT_EQ(TrackPatterns(state, 3), TrackPatterns(state, 1));
    EXPECT_EQ(editor->Core().SelectedSlotIndex(), 3);

    Later();
    Click(ControlTag::kUndo);
    state = Saved();
    // 100 is what slot 3 had before the copy, since the project sets the filter for slot 1 alone.
    EXPECT_EQ(state["zelk_sample"]["slots"][3]["filter_lpf"], 100);
    EXPECT_NE(TrackPatterns(state, 3), TrackPatterns(state, 1));
}

TEST_F(SlotCommandsViewTest, ClearingResetsTheSlotSilencesItAndUndoRestoresIt) {
    OpenProject();
    Click(ControlTag::kSlotPad + 1);
    Later();
    Click(ControlTag::kClearSlot);
    // The modal box asks; its confirm button is Return's.
    VSTGUI::KeyboardEvent enter;
    enter.virt = VSTGUI::VirtualKey::Return;
    Frame()->platformOnKeyboardEvent(enter);
    // If the key was not consumed, no box was open to confirm the clearing, and the checks below
    // would mean nothing.
    ASSERT_TRUE(enter.consumed);
    nlohmann::json state = Saved();
    EXPECT_EQ(state["zelk_sample"]["slots"][1]["filter_lpf"], 100);
    EXPECT_EQ(state["zelk_sample"]["slots"][1]["sample_length_smpl"], 0);
    EXPECT_EQ(GateLastStep(state, 1), 16) << "its track's patterns are cleared";
    EXPECT_EQ(GateLastStep(state, 2), 6) << "no other track's";
    Mouse(ControlTag::kSlotTitle, true);
    // The press must find nothing to play, which shows that the sample has left the engine as well
    // as the document.
    EXPECT_LT(Render(5), 1e-6f);
    Mouse(ControlTag::kSlotTitle, false);

    Later();
    // Undo has to bring back the settings, the track's length of 5 and the sample in the engine,
    // which is why the title is pressed once more and must sound.
    Click(ControlTag::kUndo);
    state = Saved();
    EXPECT_EQ(state["zelk_sample"]["slots"][1]["filter_lpf"], 61);
    EXPECT_EQ(GateLastStep(state, 1), 5);
    Mouse(ControlTag::kSlotTitle, true);
    EXPECT_GT(Render(5), 0.05f);
    Mouse(ControlTag::kSlotTitle, false);
}

}  // namespace
}  // namespace zelk::test
