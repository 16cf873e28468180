// The sequencer inside the Engine: its events reach the block's event list
// through a VST 3 process context transport at 120 bpm and 48 kHz.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sequencer/snapshot_codec.h"
#include "tests/engine/block_test_fixture.h"
#include "tests/sequencer/sequencer_harness.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

using Steinberg::Vst::ProcessContext;

// Drives a whole Engine block by block and checks which sequencer events come out, and at which
// sample. A test may encode an image and hand it to the engine's sequencer, then sets the
// transport, runs a block and reads that block's event list. The fixture turns block offsets into
// absolute samples with a running clock that is separate from the song position, so a test can
// jump or stop the transport and still place events in time. Tests that send no image hear the
// starter phrase.
struct Heard {
    std::int64_t sample;
    EngineEvent event;
};

class SequencerEngineTest : public ::testing::Test {
protected:
    // At 120 bpm and 48 kHz a beat is 24000 samples, so 480 samples are 0.02 beats, the step
    // PlayBlocks adds per block. Change one and the other must follow.
    static constexpr int kFrames = 480;

    // Blocks of 480 samples from a song position; records the sequencer's events.
    void PlayBlocks(double from, int blocks) {
        for (int b = 0; b < blocks; ++b) {
            block.Play(from + b * 0.02);
            RunOne();
        }
    }
    // Runs one block on whatever transport was set last; it does not call Play itself, so a test
    // can edit the context first. The clock moves on only after the events are stored, because
    // their offsets count from the block's start.
    void RunOne() {
        block.Run(kFrames);
        for (const EngineEvent& e : block.engine->BlockEvents())
            if (e.fromSequencer) heard.push_back({now + e.offset, e});
        now += kFrames;
    }
    void Send(const SequencerImage& image) {
        const auto s = EncodeSequencerSnapshot(image);
        block.engine->GetSequencer().SetSnapshot(s.data(), s.size());
    }
    std::vector<Heard> Of(EngineEventType type) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.event.type == type) out.push_back(h);
        return out;
    }

    test::EngineBlock block;
    std::vector<Heard> heard;
    std::int64_t now = 0;
};

TEST_F(SequencerEngineTest, StarterPhraseAtItsBeats) {
    PlayBlocks(0.0, 200);  // four beats
    std::vector<std::pair<int, std::int64_t>> ons;
    for (const Heard& h : Of(EngineEventType::kNoteOn)) ons.push_back({h.event.data1, h.sample});
    // Eighth-note steps are 12000 samples apart, and steps 3 and 6 have no gate. The pool holds
    // five notes, so step 5 wraps to entry 0 (48) and step 7 to entry 2 (63).
    const std::vector<std::pair<int, std::int64_t>> expected = {{48, 0},     {60, 12000}, {63, 24000},
                                                                {70, 48000}, {48, 60000}, {63, 84000}};
    EXPECT_EQ(ons, expected);
    EXPECT_DOUBLE_EQ(Of(EngineEventType::kNoteOn)[0].event.value, 110 / 127.0);
    EXPECT_EQ(Of(EngineEventType::kNoteOn)[0].event.channel, 0);
}

TEST_F(SequencerEngineTest, StepOneAtSample6000AndTheLaneMoveFlag) {
    auto image = test::NewChromaticImage();
    image->tracks[0].controlATarget = 4;
    image->tracks[0].ccA[1] = EncodeCcLaneValue(4, -10);
    image->tracks[0].portamentoCC = 65;
    image->tracks[0].tie[0] = 2;
    Send(*image);
    // 25 blocks are 12000 samples, so steps 0 and 1 sound and step 2, due at sample 12000, stays
    // just outside. The exact counts below depend on that.
    PlayBlocks(0.0, 25);
    const auto ons = Of(EngineEventType::kNoteOn);
    ASSERT_GE(ons.size(), 2u);
    EXPECT_EQ(ons[1].sample, 6000);
    int laneMoves = 0, plainControllers = 0;
    for (const Heard& h : Of(EngineEventType::kControlChange)) {
        if (h.event.data1 == 4) {
            ++laneMoves;
            EXPECT_EQ(h.event.laneMove, 1);
            EXPECT_EQ(h.sample, 6000);
        }
        if (h.event.data1 == 65) {
            ++plainControllers;
            EXPECT_EQ(h.event.laneMove, 0);
        }
    }
    EXPECT_EQ(laneMoves, 1);
    EXPECT_EQ(plainControllers, 2);  // portamento on, then off after the legato step
}

TEST_F(SequencerEngineTest, StopWithoutTempoSendsNoteOffsOnce) {
    // With every step tied, the note of step 0 is still held after 10 blocks (4800 samples),
    // before step 1 at 6000. One note-off is therefore owed when the tempo goes away.
    Send(*test::NewChromaticImage(16, 16, 1));
    PlayBlocks(0.0, 10);
    const std::size_t before = heard.size();
    block.Play(0.2);
    block.context.state &= ~ProcessContext::kTempoValid;
    RunOne();
    // The second block without tempo must add nothing: the count below allows one event for both
    // blocks together.
    RunOne();
    ASSERT_EQ(heard.size(), before + 1);
    EXPECT_EQ(heard.back().event.type, EngineEventType::kNoteOff);
    EXPECT_EQ(heard.back().sample, 10 * kFrames);  // offset 0
    EXPECT_FALSE(block.engine->GetSequencer().IsPlaying());
}

TEST_F(SequencerEngineTest, SixEightBarPhase) {
    block.Play(1.5);
    block.context.state |= ProcessContext::kTimeSigValid;
    block.context.timeSigNumerator = 6;
    block.context.timeSigDenominator = 8;
    RunOne();
    // Six eighths are 6 * 4 / 8 = 3 quarter notes. Position 1.5 is half of that, and the phase
    // read after the block is still the one at its start.
    EXPECT_DOUBLE_EQ(block.engine->GetSequencer().BeatsPerBar(), 3.0);
    EXPECT_DOUBLE_EQ(block.engine->GetSequencer().BarPhase(), 0.5);
}

TEST_F(SequencerEngineTest, TrackOffsetOf100MsIs4800Samples) {
    Send(*test::NewChromaticImage());
    const std::int32_t offsets[] = {100};
    block.engine->GetSequencer().SetTrackOutputOffsets(offsets, 1);
    PlayBlocks(0.0, 25);
    // Stays -1 if note 60 is not heard, so a missing note fails the comparison too. 100 ms at 48
    // kHz is 4800 samples.
    std::int64_t step0 = -1;
    for (const Heard& h : Of(EngineEventType::kNoteOn))
        if (h.event.data1 == 60) step0 = h.sample;
    EXPECT_EQ(step0, 4800);
}

// Starting on a bar line with +100 ms: the lane's last step lies before the
// start and is never played; the first note is step 0.
TEST(SequencerEngineOffsets, APositiveTrackOffsetPlaysNothingFromBeforeTheStart) {
    // The lane is 16 sixteenths, or 4 beats, so beat 4.0 is step 0 again. Step 15 begins at 3.75
    // and the offset of 0.2 beats moves it to 3.95, still before the start.
    for (const double start : {0.0, 4.0}) {
        SCOPED_TRACE(start);
        test::EngineBlock block;
        const auto image = EncodeSequencerSnapshot(*test::NewChromaticImage());
        block.engine->GetSequencer().SetSnapshot(image.data(), image.size());
        const std::int32_t offsets[] = {100};
        block.engine->GetSequencer().SetTrackOutputOffsets(offsets, 1);
        std::vector<std::pair<int, std::int64_t>> ons;
        for (int b = 0; b < 25; ++b) {
            block.Play(start + b * 0.02);
            block.Run(480);
            for (const EngineEvent& e : block.engine->BlockEvents())
                if (e.fromSequencer && e.type == EngineEventType::kNoteOn) ons.push_back({e.data1, b * 480 + e.offset});
        }
        ASSERT_FALSE(ons.empty());
        EXPECT_EQ(ons[0], (std::pair<int, std::int64_t>{60, 4800}));
    }
}

// Blocks of 750 samples end exactly on the gates' ends (3000 samples after
// each step): the note-off goes out at the next block's first sample.
TEST_F(SequencerEngineTest, ANoteOffDueAtABlockEndOpensTheNextBlock) {
    Send(*test::NewChromaticImage());
    // 750 samples are 1/32 beat, which a double holds exactly, so rounding in the position cannot
    // push a note-off across the block edge. A gate of 50 percent of 6000 samples ends at 3000,
    // the first sample of block 4.
    constexpr int kBlock = 750;
    std::vector<std::int64_t> offs;
    for (int b = 0; b < 24; ++b) {
        block.Play(b / 32.0);
        block.Run(kBlock);
        for (const EngineEvent& e : block.engine->BlockEvents())
            if (e.fromSequencer && e.type == EngineEventType::kNoteOff) offs.push_back(b * kBlock + e.offset);
    }
    ASSERT_GE(offs.size(), 3u);
    EXPECT_EQ(offs[0], 3000);
    EXPECT_EQ(offs[1], 9000);
    EXPECT_EQ(offs[2], 15000);
}

TEST_F(SequencerEngineTest, LongTransportThroughTheEngineAllocatesNothing) {
    Send(*test::NewChromaticImage(16, 12, 2));
    std::size_t allocations = 0;
    double position = 0.0;
    for (int b = 0; b < 3000; ++b) {
        if (b % 700 == 10) block.engine->GetSequencer().RequestResync(true);
        block.Play(position);
        // Built after the resync request and the transport setup, so only the engine's own block
        // is measured.
        test::AllocGuard guard;
        block.Run(kFrames);
        allocations += guard.Allocations();
        position += 0.02;
        // 800 blocks cover 16 beats; going back 8 makes the transport loop, so the run includes
        // backward jumps as well as steady play.
        if (b % 800 == 799) position -= 8.0;
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace zelk
