// The sampler inside an Engine in process: host notes land at their
// offsets, slots reach their busses, "Sampling In" is recorded, and a busy
// block allocates nothing.
#include <gtest/gtest.h>

#include <vector>

#include "document/engine_param_block.h"
#include "tests/engine/block_test_fixture.h"
#include "tests/sampler/sampler_fixture.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

// Centre gain of one side, cos(pi / 4): a sample of 1.0 comes out as this on left and right.
constexpr float kCentre = 0.70710677f;

class SamplerInEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        preset = test::TestPreset();
        // The default length and end are 0, which leaves a slot without a region, and such a slot
        // starts no voice.
        for (SlotRecord& r : preset.slots) r.sample_length_smpl = r.sample_end_smpl = 4800;
        Publish();
        for (int s = 0; s < 6; ++s) sampler.PublishSlotSample(s, dc.data(), 4800, 48000.0);
        block.Run(16);  // the hand-overs are taken by a render
    }
    void Publish() {
        const EngineParamBlock b = BuildEngineParamBlock(preset);
        sampler.PublishParamBlock(b.data(), kEngineParamBlockSize);
    }
    float Out(int bus, int channel, int frame) const { return block.outputs[bus][channel][frame]; }

    // The order matters: sampler is a reference into block's engine, so block has to be built
    // first.
    test::EngineBlock block;
    Sampler& sampler = block.engine->GetSampler();
    PresetRecord preset;
    std::vector<float> dc = test::Dc(4800, 1.0f);
};

TEST_F(SamplerInEngineTest, AHostNoteSoundsFromItsOffset) {
    block.events.AddNoteOn(100, 0, 60, 1.0f);
    block.Run(256);
    for (int f : {0, 99}) EXPECT_EQ(Out(0, 0, f), 0.0f) << f;
    for (int f : {100, 255}) {
        EXPECT_FLOAT_EQ(Out(0, 0, f), kCentre) << f;
        EXPECT_FLOAT_EQ(Out(0, 1, f), kCentre) << f;
    }
    // A note off mid-block starts the release there.
    block.events.AddNoteOff(10, 0, 60, 0.0f);
    // Frame 9 comes before the note off at 10 and keeps full level; by frame 200 the default
    // release has lowered it.
    block.Run(256);
    EXPECT_FLOAT_EQ(Out(0, 0, 9), kCentre);
    EXPECT_LT(Out(0, 0, 200), kCentre);
}

TEST_F(SamplerInEngineTest, TheStarterPhraseIsHeardOnSlotZeroWhenTheTransportPlays) {
    block.Run(256);  // stopped: the sequencer plays nothing
    EXPECT_EQ(Out(0, 0, 255), 0.0f);
    block.Play(0.0);
    block.Run(480);  // its first note is at beat 0, on channel 1, which slot 0 answers
    EXPECT_GT(Out(0, 0, 0), 0.0f);
    EXPECT_GT(Out(0, 1, 479), 0.0f);
    for (int bus = 1; bus < 6; ++bus) EXPECT_EQ(Out(bus, 0, 479), 0.0f) << bus;
}

// Stopping has to end the sequencer's notes without touching a host note at offset 0 of the same
// block. The exact centre level at frames 0 and 63 also means that nothing of the phrase still
// adds to it there.
TEST_F(SamplerInEngineTest, ANoteAtTheStartOfTheBlockWhereTheTransportStopsStillPlays) {
    block.Play(0.0);
    block.Run(64);
    block.Run(64);
    block.context.state = 0;                 // the host stops
    block.events.AddNoteOn(0, 5, 60, 1.0f);  // slot 5 listens on channel 6; the sequencer plays on 1
    block.Run(64);
    EXPECT_FLOAT_EQ(Out(0, 0, 0), kCentre);
    EXPECT_FLOAT_EQ(Out(0, 0, 63), kCentre);
}

TEST_F(SamplerInEngineTest, ASlotOnOutOneIsHeardThereAndWithBypassOnTheMainBus) {
    preset.slots[2].output = 1;
    Publish();
    block.Run(16);
    block.events.AddNoteOn(0, 2, 60, 1.0f);  // slot 2 listens on channel 3
    block.Run(64);
    EXPECT_FLOAT_EQ(Out(1, 0, 63), kCentre);
    EXPECT_FLOAT_EQ(Out(1, 1, 63), kCentre);
    EXPECT_EQ(Out(0, 0, 63), 0.0f);
    // The voice keeps sounding: bypass moves it from bus 1 to bus 0 in the next block, without a
    // new note.
    sampler.SetBypassIndividualOuts(true);
    block.Run(64);
    EXPECT_FLOAT_EQ(Out(0, 0, 63), kCentre);
    EXPECT_EQ(Out(1, 0, 63), 0.0f);
}

TEST_F(SamplerInEngineTest, SamplingInIsRecordedIntoASlotAcrossSubBlocks) {
    // The arguments are input mode, input level and monitor level; input level 50 passes the
    // signal unchanged.
    sampler.SetRecordingInput(1, 50, 100);
    for (int j = 0; j < 300; ++j) block.input[j] = 0.5f;
    ASSERT_TRUE(sampler.PushRecordCommand(3, true));
    block.events.AddNoteOn(120, 0, 60, 1.0f);  // splits the block
    block.Run(300);
    EXPECT_NEAR(Out(0, 0, 10), 0.5f, 1e-6) << "monitored at level 100";
    EXPECT_NEAR(Out(0, 0, 200), 0.5f + kCentre, 1e-6);
    // Commands wait for the next block, so the 16-frame run is what ends the take.
    sampler.PushRecordCommand(3, false);
    block.Run(16);
    ASSERT_EQ(sampler.TakeRecording(), 3);
    // Input at 48 kHz is stored at 32 kHz: 300 * 2 / 3 = 200, give or take a sample.
    EXPECT_NEAR(sampler.RecordingLength(), 200, 1) << "300 frames at 48 kHz";
    EXPECT_EQ(sampler.CurrentSample(3).count, sampler.RecordingLength());
}

TEST_F(SamplerInEngineTest, ABusyBlockWithPadsAuditionNotesAndARecordingAllocatesNothing) {
    sampler.SetRecordingInput(1, 40, 30);
    for (int j = 0; j < test::EngineBlock::kMaxFrames; ++j) block.input[j] = (j % 100) / 200.0f;
    block.Run(512);
    // The record command, pads and audition are queued before the guard exists; the first guarded
    // block takes them up.
    sampler.PushRecordCommand(1, true);
    for (int s = 0; s < 6; ++s) sampler.PushPadNote(s, 40 + s, true);
    sampler.StartAudition(4, 0, 4800, 0);
    test::AllocGuard guard;
    for (int round = 0; round < 4; ++round) {
        for (int c = 0; c < 6; ++c) block.events.AddNoteOn(c * 50, c, 50 + round, 0.7f);
        for (int c = 0; c < 6; ++c) block.events.AddNoteOff(400 + c, c, 50 + round, 0.0f);
        block.Run(1024);
    }
    EXPECT_EQ(guard.Allocations(), 0u);
    EXPECT_EQ(guard.Frees(), 0u);
    EXPECT_EQ(guard.Locks(), 0u);
    EXPECT_TRUE(sampler.GetRecorder().Active());
    EXPECT_TRUE(sampler.Audition().active);
    // Bits 0 to 5 stand for the slots, so all six have reported activity.
    EXPECT_EQ(sampler.TakeSlotActivity(), 0x3Fu);
}

}  // namespace
}  // namespace zelk
