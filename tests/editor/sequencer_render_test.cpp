// The editor's sequencer edits heard from a real engine run block by block
// at 120 quarter notes per minute: notes the host plays while step
// recording come back from the sequencer in the next bar, and a chord set
// in the chord memory panel sounds on every step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "plugin/process_block_adapter.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "sdk/vstgui/vstgui.h"
#include "tests/editor/editor_fixture.h"
#include "tests/host/host_events.h"
#include "ui/dialogs/chord_memory_panel.h"
#include "ui/editor/chord_memory.h"
#include "ui/editor/chord_memory_binding.h"
#include "ui/editor/sequencer_defaults.h"
#include "ui/editor/step_record.h"

namespace zelk::test {
namespace {

// Plays the editor's document through a real engine and checks both the notes the sequencer starts
// and the sound that comes out. Block() is the heart of it: it hands the engine one block with the
// waiting host events, logs the sequencer's note-ons and the block's energy, moves the song
// position on and then lets the editor poll for recorded MIDI. The tests alternate PlayUntil with
// events or edits and afterwards query the logs by ranges of quarter notes. The fixture has to
// prepare the engine, load a sound and push the document before the first block, or there would be
// nothing to hear.
constexpr int kFrames = 480;  // 0.02 quarter notes
// At 120 quarter notes per minute two pass each second, and 480 frames at 48000 Hz last 0.01 s,
// which gives 0.02. It must be changed together with kFrames and the tempo set in Block().
constexpr double kBeatsPerBlock = 0.02;

struct SequencerNote {
    double beat;
    int note;
};

// One editor on a real engine with slot 1 holding a short tone, the
// default sequencer document pushed, and the host's blocks and MIDI.
class SequencerRenderTest : public ::testing::Test {
protected:
    SequencerRenderTest() : engine(std::make_unique<Engine>()) {
        engine->SetSampleRate(48000.0, kFrames);
        engine->SetActive(true);
        // The bus keeps raw pointers into these vectors, so they are sized once here and must not
        // be resized afterwards.
        for (int c = 0; c < 2; ++c) {
            output[c].assign(kFrames, 0.0f);
            pointers[c] = output[c].data();
        }
        bus.numChannels = 2;
        bus.channelBuffers32 = pointers;
        vst3::EditorServices services;
        services.messages = &messages;
        services.clock = [this] { return nowMs; };
        core = std::make_unique<vst3::EditorCore>(*engine, services);
        LoadTone();
        core->Document().sequencerDocument = vst3::MakeDefaultSequencerDocument(6);
        core->Document().sequencerAttached = true;
        core->ResetPatternChoice();
        // Compiles the document and sends it to the engine; until this, the assignment above
        // exists in the editor alone.
        core->CommitSequencerEdit();
        core->Link().SetUseSequencer(true);
    }

    // A 40 ms tone at 32 kHz: each note sounds shortly, then silence.
    void LoadTone() {
        std::vector<std::int16_t> tone(1280);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<std::int16_t>(12000 * std::sin(static_cast<double>(i) * 0.1));
        WriteBytes(scratch.path() / "Tone.wav", AsText(MonoWav(tone, 32000)));
        core->SelectSlot(0);
        core->SampleBrowser().LoadSampleFileIntoSlot(scratch.path() / "Tone.wav");
        // An ASSERT returns from the function it stands in, which must return void, so loading is
        // a helper and not part of the constructor. The check keeps a failed load from showing up
        // later as unexplained silence.
        ASSERT_FALSE(core->Document().samplerDocument.slots[0].sample_data.empty());
    }

    // One block; the timer's MIDI step follows every block, as the editor's
    // 33 ms tick follows every one or two.
    void Block() {
        using Steinberg::Vst::ProcessContext;
        // The flags tell the engine which context fields hold real values; without
        // kProjectTimeMusicValid it could not rely on the position set below.
        context.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid;
        context.tempo = 120.0;
        context.sampleRate = 48000.0;
        context.projectTimeMusic = position;
        Steinberg::Vst::ProcessData data{};
        data.numSamples = kFrames;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numOutputs = 1;
        data.outputs = &bus;
        data.inputEvents = &events;
        data.processContext = &context;
        engine->Process(adapter.Translate(data));
        // Cleared once the engine has read them, so an event added by a test reaches exactly one
        // block.
        events.Clear();
        double energy = 0.0;
        for (int i = 0; i < kFrames; ++i)
            energy += output[0][static_cast<std::size_t>(i)] * output[0][static_cast<std::size_t>(i)];
        blockEnergy.push_back(energy);
        // Keeps just the note-ons the sequencer made, so notes the test plays in as host MIDI are
        // not taken for playback. The offset in frames becomes quarter notes: 240 frames are 240 *
        // 0.02 / 480 = 0.01 after the block's start. This has to run before position moves on.
        for (const EngineEvent& e : engine->BlockEvents())
            if (e.fromSequencer && e.type == EngineEventType::kNoteOn)
                played.push_back({position + e.offset * kBeatsPerBlock / kFrames, e.data1});
        // Computed from the block count rather than by adding 0.02 each time, so rounding errors
        // do not pile up over hundreds of blocks.
        position = static_cast<double>(++blocks) * kBeatsPerBlock;
        nowMs += 10.0;
        // Runs after the engine has processed the block, so notes that came in with it can be
        // picked up by the recorder at once.
        vst3::PollStepRecordInput(*core);
    }
    // Stops with the next block due to start at beat, so an event added right after the call lands
    // there. The small tolerance avoids an extra block when the position falls a hair short
    // through rounding.
    void PlayUntil(double beat) {
        while (position < beat - 1e-6) Block();
    }
    // The end is excluded, so a note on beat 4.0 belongs to the bar from 4 to 8 and not to the one
    // before; the tolerance keeps that true after rounding.
    std::vector<SequencerNote> PlayedBetween(double from, double to) const {
        std::vector<SequencerNote> out;
        for (const SequencerNote& n : played)
            if (n.beat >= from - 1e-6 && n.beat < to - 1e-6) out.push_back(n);
        return out;
    }
    // The output's energy over the blocks that start in [from, to).
    double EnergyBetween(double from, double to) const {
        double sum = 0.0;
        for (std::size_t b = 0; b < blockEnergy.size(); ++b) {
            const double start = static_cast<double>(b) * kBeatsPerBlock;
            if (start >= from - 1e-6 && start < to - 1e-6) sum += blockEnergy[b];
        }
        return sum;
    }

    TemporaryUserData userData;
    TempFolder scratch;
    FakeMessages messages;
    double nowMs = 10000.0;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<vst3::EditorCore> core;
    ProcessBlockAdapter adapter;
    EventList events;
    Steinberg::Vst::ProcessContext context{};
    std::vector<float> output[2];
    float* pointers[2] = {};
    Steinberg::Vst::AudioBusBuffers bus{};
    double position = 0.0;
    std::int64_t blocks = 0;
    std::vector<SequencerNote> played;
    std::vector<double> blockEnergy;
};

TEST_F(SequencerRenderTest, NotesPlayedInWhileRecordingComeBackInTheNextBar) {
    vst3::ToggleStepRecord(*core);
    PlayUntil(1.0);
    events.AddNoteOn(0, 0, 72, 0.8f);  // step 4, an octave up
    Block();
    events.AddNoteOff(0, 0, 72);
    // Stops a little before step 10: 2.46 / 0.25 = 9.84, which must round to the nearest step, 10,
    // rather than down to 9.
    PlayUntil(2.46);
    events.AddNoteOn(0, 0, 63, 0.5f);  // a little early for step 10 at 2.5
    Block();
    events.AddNoteOff(0, 0, 63);
    events.AddNoteOn(0, 2, 65, 0.5f);  // channel 3: another track's
    Block();
    events.AddNoteOff(0, 2, 65);
    PlayUntil(4.0);
    EXPECT_TRUE(core->State().pendingStepRecords.empty());
    const SequencerLane& gate = core->Document().sequencerDocument.tracks[0].patterns[0].lanes[kLaneGate];
    std::vector<int> gated;
    for (int i = 0; i < 16; ++i)
        if (gate.steps[static_cast<std::size_t>(i)] == 1) gated.push_back(i);
    // Steps 4 and 10 alone: the note on the other channel must leave no gate on this track.
    EXPECT_EQ(gated, (std::vector<int>{4, 10}));
    // The second note is recorded slightly ahead of its step, so the sequencer may already play it
    // at 2.5 in this same bar. Anything sooner would mean the first note had sounded again while
    // being recorded.
    EXPECT_TRUE(PlayedBetween(0.0, 4.0).empty() || PlayedBetween(0.0, 4.0).front().beat >= 2.5 - 1e-6);

    PlayUntil(8.0);
    // The bar starts at 4, so step 4 falls at 4 + 4 * 0.25 = 5.0 and step 10 at 4 + 10 * 0.25 =
    // 6.5.
    const std::vector<SequencerNote> bar = PlayedBetween(4.0, 8.0);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_NEAR(bar[0].beat, 5.0, 1e-6);
    EXPECT_EQ(bar[0].note, 72);
    EXPECT_NEAR(bar[1].beat, 6.5, 1e-6);
    EXPECT_EQ(bar[1].note, 63);
    // Heard where the steps are, silent between them.
    EXPECT_GT(EnergyBetween(5.0, 5.1), 1.0);
    EXPECT_GT(EnergyBetween(6.5, 6.6), 0.1);
    // The silent ranges end one block short of the next note and begin well after the last: the 40
    // ms tone lasts 0.08 quarter notes at this tempo, so 5.4 leaves ample room for its tail.
    EXPECT_LT(EnergyBetween(4.0, 4.98), 1e-6);
    EXPECT_LT(EnergyBetween(5.4, 6.48), 1e-6);
}

TEST_F(SequencerRenderTest, AChordSetInThePanelSoundsOnEveryStep) {
    SequencerLane& gate = core->Document().sequencerDocument.tracks[0].patterns[0].lanes[kLaneGate];
    // Steps 0 and 8 fall on 0.0 and 2.0 quarter notes, far enough apart for silence between them
    // to be measured.
    gate.steps[0] = 1;
    gate.steps[8] = 1;
    core->CommitSequencerEdit();

    auto* frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 1024, 754), nullptr);
    auto* panel = new vst3::winui::ChordMemoryPanel(VSTGUI::CRect(0, 0, 1024, 754), 0.8);
    // The frame takes ownership of the panel, so the panel is not deleted here and goes away when
    // the frame is closed.
    frame->addView(panel);
    vst3::ChordMemoryBinding binding(panel, [] { return VSTGUI::CRect(300, 600, 360, 620); });
    binding.Connect(*core);
    // The core holds a plain pointer to this local binding, so it has to be set before the panel
    // is toggled and cleared again before the test ends.
    core->Services().chordMemory = &binding;
    vst3::ToggleChordMemoryPanel(*core);
    ASSERT_TRUE(panel->isOpen());
    // Column 1 to +4, column 2 to +7: the centre line is 0, a semitone 5.6 up.
    const double centre = panel->box.top + 158 * 0.8;
    // Drags from the centre line upwards, and y grows downwards, so the distance is subtracted: +4
    // is 22.4 pixels up and +7 is 39.2.
    for (const auto& [column, semitones] : {std::pair{0, 4}, std::pair{1, 7}}) {
        const double x = panel->Layout().wells[static_cast<std::size_t>(column)].getCenter().x;
        frame->platformOnMouseDown(VSTGUI::CPoint(x, centre), VSTGUI::kLButton);
        frame->platformOnMouseMoved(VSTGUI::CPoint(x, centre - semitones * 5.6), VSTGUI::kLButton);
        frame->platformOnMouseUp(VSTGUI::CPoint(x, centre - semitones * 5.6), VSTGUI::kLButton);
    }
    EXPECT_EQ(core->Document().sequencerDocument.tracks[0].outputChord, (std::vector<std::int32_t>{4, 7}));
    core->Services().chordMemory = nullptr;
    frame->close();

    PlayUntil(4.0);
    // Multisets, so a note that sounds twice on a step fails the comparison instead of vanishing
    // as a duplicate.
    std::multiset<int> first, second;
    for (const SequencerNote& n : PlayedBetween(0.0, 0.1)) first.insert(n.note);
    for (const SequencerNote& n : PlayedBetween(2.0, 2.1)) second.insert(n.note);
    // The step's own note 60 sounds along with the stored offsets: 60 + 4 = 64 and 60 + 7 = 67.
    EXPECT_EQ(first, (std::multiset<int>{60, 64, 67}));
    EXPECT_EQ(second, first);
    EXPECT_GT(EnergyBetween(0.0, 0.1), 1.0);
    EXPECT_LT(EnergyBetween(0.3, 1.98), 1e-6);
}

}  // namespace
}  // namespace zelk::test
