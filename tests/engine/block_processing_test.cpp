// A block's event intake and frame, on an Engine in process.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/records/slot_params.h"
#include "engine/engine_rings.h"
#include "engine/sequencer/snapshot_codec.h"
#include "tests/engine/block_test_fixture.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

using Type = EngineEventType;

// The parts of an engine event that the tests compare. The defaulted equality lets whole vectors
// be checked at once.
struct Seen {
    int offset;
    Type type;
    int channel;
    int data1;
    double value;
    bool operator==(const Seen&) const = default;
};

// Copies the list in the engine's order, so a comparison checks the sorting as well as the
// contents.
std::vector<Seen> ListOf(const Engine& engine) {
    std::vector<Seen> seen;
    for (const EngineEvent& e : engine.BlockEvents()) seen.push_back({e.offset, e.type, e.channel, e.data1, e.value});
    return seen;
}

class BlockProcessingTest : public ::testing::Test {
protected:
    test::EngineBlock block;
    // Bound from the block above it. Members are initialised in the order they are declared, so
    // the block has to stay first.
    Engine& engine = *block.engine;
};

TEST_F(BlockProcessingTest, HostNotesAreLoggedWithTheirBeat) {
    block.Play(4.0);
    block.events.AddNoteOn(480, 2, 60, 0.5f);  // 480 samples at 120 bpm, 48 kHz = 0.02 beats
    block.events.AddNoteOff(960, 2, 60, 0.0f);
    block.Run(1024);
    std::uint8_t bytes[3] = {};
    double beat = 0.0;
    ASSERT_TRUE(engine.PopMidiInput(bytes, &beat));
    // A MIDI status byte: 0x90 for note on plus channel 2. The release below is 0x80 plus the same
    // channel.
    EXPECT_EQ(bytes[0], 0x92);
    EXPECT_EQ(bytes[1], 60);
    EXPECT_EQ(bytes[2], 64);  // 63.5 rounds away from zero
    EXPECT_DOUBLE_EQ(beat, 4.02);
    ASSERT_TRUE(engine.PopMidiInput(bytes, &beat));
    EXPECT_EQ(bytes[0], 0x82);
    // 960 samples are 0.02 seconds, or 0.04 beats at two beats a second, added to the block's
    // start at beat 4.
    EXPECT_DOUBLE_EQ(beat, 4.04);
    // The log is drained by popping, so a third pop finds nothing and the next block starts from
    // an empty log.
    EXPECT_FALSE(engine.PopMidiInput(bytes, &beat));

    block.context.state = 0;  // no transport: NaN beat
    block.events.AddNoteOn(0, 0, 61, 1.0f);
    block.Run(64);
    ASSERT_TRUE(engine.PopMidiInput(bytes, &beat));
    EXPECT_EQ(bytes[2], 127);
    // NaN is unequal even to itself, so it has to be tested with isnan and not by comparison.
    EXPECT_TRUE(std::isnan(beat));
}

TEST_F(BlockProcessingTest, HostNotesAreClampedAndSortedStably) {
    block.events.AddNoteOn(100, 0, 60, 1.0f);
    // Channel and note wrap to their MIDI range and are not cut off at its end: 17 leaves 1 and
    // 190 leaves 62. Only the offset is clamped.
    block.events.AddNoteOn(-5, 17, 128 + 62, 0.5f);  // offset 0, channel 1, note 62
    // Shares offset 100 with the first note but was added later. A stable sort must keep it behind
    // that note, or a release could overtake its own note on.
    block.events.AddNoteOff(100, 0, 64, 0.0f);
    // A block of 256 samples ends at frame 255, so 5000 becomes 255.
    block.events.AddNoteOn(5000, 0, 65, 0.25f);  // beyond the block: last frame
    block.Run(256);
    const std::vector<Seen> expected{{0, Type::kNoteOn, 1, 62, 0.5},
                                     {100, Type::kNoteOn, 0, 60, 1.0},
                                     {100, Type::kNoteOff, 0, 64, 0.0},
                                     {255, Type::kNoteOn, 0, 65, 0.25}};
    EXPECT_EQ(ListOf(engine), expected);
}

TEST_F(BlockProcessingTest, ChangingTheOverrideReleasesHeldHostNotes) {
    block.events.AddNoteOn(0, 0, 60, 1.0f);
    block.events.AddNoteOn(0, 1, 60, 1.0f);
    block.events.AddNoteOn(0, 1, 62, 1.0f);
    block.events.AddNoteOn(0, 2, 64, 1.0f);
    block.events.AddNoteOff(0, 2, 64, 0.0f);  // released by the host already
    block.events.AddNoteOn(0, 4, 66, 1.0f);
    block.events.AddNoteOn(0, 4, 66, 0.0f);  // velocity 0 releases too
    // Leaves three notes held: 60 on channel 0, and 60 and 62 on channel 1.
    block.Run(64);

    engine.SetInputChannelOverride(3);
    block.events.AddNoteOn(10, 5, 70, 1.0f);
    block.Run(64);
    // The releases come at frame 0 on the channels the notes were played on, by channel and then
    // by note, ahead of the new note, which is moved from channel 5 to 3. A release sent on
    // channel 3 would leave the old notes sounding.
    const std::vector<Seen> releases{{0, Type::kNoteOff, 0, 60, 0.0},
                                     {0, Type::kNoteOff, 1, 60, 0.0},
                                     {0, Type::kNoteOff, 1, 62, 0.0},
                                     {10, Type::kNoteOn, 3, 70, 1.0}};
    EXPECT_EQ(ListOf(engine), releases);

    block.Run(64);  // the same override again: nothing more
    EXPECT_TRUE(ListOf(engine).empty());

    // An override outside 0..15 counts as none: it releases what channel 3
    // held and leaves every event on its own channel.
    for (int bad : {16, 99, -7}) {
        engine.SetInputChannelOverride(bad);
        block.events.AddNoteOn(0, 6, 40, 1.0f);
        block.Run(64);
    }
    const std::vector<Seen> last{{0, Type::kNoteOn, 6, 40, 1.0}};
    EXPECT_EQ(ListOf(engine), last);
    engine.SetInputChannelOverride(3);
    block.Run(64);
    // The note was struck in three blocks yet is released once, because a held note is a state per
    // channel and note and not a count.
    const std::vector<Seen> sixHeld{{0, Type::kNoteOff, 6, 40, 0.0}};
    EXPECT_EQ(ListOf(engine), sixHeld);
}

TEST_F(BlockProcessingTest, ProxiesBecomeControllerAndPitchBendEvents) {
    // Kept held on purpose, for the check of controller 123 at the end of the test.
    block.events.AddNoteOn(0, 0, 60, 1.0f);
    block.Run(64);
    block.changes.Add(MidiProxyParamId(0, 74), 10, 0.5);
    block.changes.Add(MidiProxyParamId(0, 74), 20, 1.0);
    block.changes.Add(MidiProxyParamId(2, 129), 5, 0.75);
    block.changes.Add(MidiProxyParamId(0, 128), 0, 0.9);  // channel pressure is not played
    block.changes.Add(MidiProxyParamId(0, 123), 30, 0.0);
    block.changes.Add(MidiProxyParamId(15, 1), 70, 0.25);  // clamped to the last frame
    block.Run(64);
    // Sorted by frame across all parameters, although channel 0's controller was added first. Both
    // of its points are kept, and pitch bend carries 0 as its first data value.
    const std::vector<Seen> expected{{5, Type::kPitchBend, 2, 0, 0.75},
                                     {10, Type::kControlChange, 0, 74, 0.5},
                                     {20, Type::kControlChange, 0, 74, 1.0},
                                     {30, Type::kControlChange, 0, 123, 0.0},
                                     {63, Type::kControlChange, 15, 1, 0.25}};
    EXPECT_EQ(ListOf(engine), expected);

    // All-notes-off cleared channel 0's held note: a new override releases nothing.
    engine.SetInputChannelOverride(4);
    block.changes.Add(MidiProxyParamId(9, 7), 0, 0.5);  // re-channelled
    block.Run(64);
    // The list has no release for note 60, and the controller sent on channel 9 arrives on channel
    // 4: the override applies to controllers as well as to notes.
    const std::vector<Seen> rechannelled{{0, Type::kControlChange, 4, 7, 0.5}};
    EXPECT_EQ(ListOf(engine), rechannelled);
}

TEST_F(BlockProcessingTest, SceneAutomationRequestsTheSceneOnce) {
    // -1 stands for no scene chosen yet, and it is also what popping an empty launch queue
    // returns.
    EXPECT_EQ(engine.CurrentScene(), -1);
    block.changes.Add(kSceneParamId, 0, 0.5);  // 3.5 goes to 4
    block.Run(64);
    EXPECT_EQ(engine.CurrentScene(), 4);
    double beat = 0.0;
    EXPECT_EQ(engine.PopSceneLaunch(&beat), 4);
    // The transport is not running, so the launch has no beat to wait for.
    EXPECT_TRUE(std::isnan(beat));
    EXPECT_TRUE(ListOf(engine).empty());  // automation is not an event

    block.changes.Add(kSceneParamId, 0, 0.55);  // 3.85: again 4
    block.Run(64);
    EXPECT_EQ(engine.PopSceneLaunch(), -1);

    block.changes.Add(kSceneParamId, 0, 1.0);
    // The first point alone would ask for scene 7. Just one launch, of scene 0, comes out of the
    // block.
    block.changes.Add(kSceneParamId, 10, 0.0);  // only the last point counts
    block.Run(64);
    EXPECT_EQ(engine.PopSceneLaunch(), 0);
    EXPECT_EQ(engine.CurrentScene(), 0);
}

TEST_F(BlockProcessingTest, ARequestedSceneLaunchesOnTheGridWhileTheTransportRuns) {
    auto image = std::make_unique<SequencerImage>();
    const std::vector<std::int32_t> snapshot = EncodeSequencerSnapshot(*image);
    // Only scene 2 is given an image, which lets the test tell a launch that waits for the grid
    // from one that does not.
    engine.GetSequencer().StoreScene(2, snapshot.data(), snapshot.size());
    struct Case {
        int resolution;
        double beat;
    };
    // From beat 5.3, a resolution of 1 waits for the next multiple of 4 beats, which is 8.0. A
    // resolution of 16 waits for the next quarter of a beat, which is 5.5.
    for (Case c : {Case{1, 8.0}, Case{16, 5.5}}) {
        engine.GetSequencer().SetSceneLaunchResolution(c.resolution);
        block.Play(5.3);
        block.Run(64);  // the sequencer sees the transport at 5.3
        // The value times 7 gives the scene, so 2/7 is scene 2. In the second pass scene 2 is
        // already current and a repeat would be ignored, so scene 0 is asked for first.
        block.changes.Add(kSceneParamId, 0, c.resolution == 1 ? 2.0 / 7.0 : 0.0);
        block.Run(64);
        block.changes.Add(kSceneParamId, 0, 2.0 / 7.0);
        block.Run(64);
        double beat = 0.0;
        if (c.resolution == 16) {
            EXPECT_EQ(engine.PopSceneLaunch(&beat), 0);  // scene 0 holds no stored image
            EXPECT_TRUE(std::isnan(beat));
        }
        ASSERT_EQ(engine.PopSceneLaunch(&beat), 2);
        // The blocks cover less than a hundredth of a beat, so the launch is handed out ahead of
        // time with the beat it is planned for.
        EXPECT_DOUBLE_EQ(beat, c.beat) << c.resolution;
        EXPECT_EQ(engine.PopSceneLaunch(), -1);
    }
}

TEST_F(BlockProcessingTest, DispatchedEventsReachTheSampler) {
    Sampler& sampler = engine.GetSampler();
    block.events.AddNoteOn(10, 0, 60, 1.0f);
    block.changes.Add(MidiProxyParamId(2, 74), 20, 0.5);
    block.Run(64);
    // The mask has one bit per channel for the given note, so channel 0 gives 1.
    EXPECT_EQ(sampler.HeldMask(60), 1u);
    // The low 16 bits hold the channel above the controller number: 2 and 74 give 586. The bits
    // above them are masked off and not checked.
    EXPECT_EQ(sampler.LastControlChange() & 0xFFFFu, (2u << 8) | 74u);

    engine.SetInputChannelOverride(5);  // the release reaches the sampler too
    block.Run(64);
    EXPECT_EQ(sampler.HeldMask(60), 0u);

    block.events.AddNoteOn(0, 0, 61, 1.0f);
    block.Run(0, false);  // no samples, no outputs: still applied
    // The override is still 5, so the note sent on channel 0 is held on channel 5, even though the
    // block rendered nothing.
    EXPECT_EQ(sampler.HeldMask(61), 1u << 5);
}

TEST_F(BlockProcessingTest, ABlockWithoutSamplesStillAppliesItsEvents) {
    block.Play(0.0);
    block.events.AddNoteOn(100, 0, 60, 1.0f);
    block.events.AddNoteOn(50, 0, 62, 1.0f);
    block.Run(0);
    // With no frames, both offsets become 0. They then tie, and the order of arrival remains: 60
    // before 62, although 62 had the earlier offset.
    const std::vector<Seen> atZero{{0, Type::kNoteOn, 0, 60, 1.0}, {0, Type::kNoteOn, 0, 62, 1.0}};
    EXPECT_EQ(ListOf(engine), atZero);
    EXPECT_EQ(engine.GetSampler().TransportCell().load(), 0);  // the playing state is left as it was
    std::uint8_t bytes[3];
    // The input log is filled for an empty block too, so the note is not lost to its reader.
    EXPECT_TRUE(engine.PopMidiInput(bytes));

    block.Run(64);
    EXPECT_EQ(engine.GetSampler().TransportCell().load(), 1);
}

TEST_F(BlockProcessingTest, ABlockWithoutOutputsBuildsTheSortedListAndTouchesNoBuffer) {
    block.events.AddNoteOn(40, 0, 60, 1.0f);
    block.events.AddNoteOn(20, 0, 62, 1.0f);
    block.Run(64, false);
    const std::vector<Seen> sorted{{20, Type::kNoteOn, 0, 62, 1.0}, {40, Type::kNoteOn, 0, 60, 1.0}};
    EXPECT_EQ(ListOf(engine), sorted);
    // The sample and the silence flags keep the values they had before the block. Flags of 3 mark
    // both channels of the bus as silent.
    EXPECT_EQ(block.outputs[0][0][0], 0.25f);
    EXPECT_EQ(block.outputBusses[0].silenceFlags, 3u);

    block.Run(64);  // with outputs: every bus is written and marked not silent
    for (int b = 0; b < 6; ++b) EXPECT_EQ(block.outputBusses[b].silenceFlags, 0u) << b;
}

TEST_F(BlockProcessingTest, AtMost2048EventsABlock) {
    // The first 2048 notes make four passes over the 512 frames, which puts four on each frame, so
    // the last entry of the sorted list lies on frame 511.
    for (int i = 0; i < 3000; ++i) block.events.AddNoteOn(i % 512, 0, i % 128, 1.0f);
    block.Run(512);
    EXPECT_EQ(engine.BlockEvents().Size(), 2048);
    int kept = 0;
    for (const EngineEvent& e : engine.BlockEvents()) kept += (e.data1 == (e.offset % 128)) ? 1 : 0;
    EXPECT_EQ(kept, 2048);  // the first 2048 added, never the later ones
    EXPECT_EQ(engine.BlockEvents()[2047].offset, 511);
}

// Points that are never played leave the cap to those that are.
TEST_F(BlockProcessingTest, ChannelPressureTakesNoRoomFromPlayedPoints) {
    // Added ahead of the played points and more than the cap of 2048, so counting them would leave
    // no room for the ten that follow.
    for (int i = 0; i < 3000; ++i) block.changes.Add(MidiProxyParamId(0, kMidiProxyChannelPressure), i % 512, 0.5);
    for (int i = 0; i < 10; ++i) block.changes.Add(MidiProxyParamId(1, 74), i, 0.5);
    block.Run(512);
    EXPECT_EQ(engine.BlockEvents().Size(), 10);
}

TEST_F(BlockProcessingTest, AFullBlockAllocatesNothingAndTakesNoLock) {
    // The notes alone fill the cap. Steps of 7 through 512 frames reach each frame but out of
    // order (0, 7, 14 up to 511, then 6), so the sort has real work to do.
    for (int i = 0; i < 2048; ++i) block.events.AddNoteOn((i * 7) % 512, i % 16, i % 128, (i % 2) ? 1.0f : 0.0f);
    for (int s = 0; s < 6; ++s)
        for (int p = 0; p < kSlotParamCount; ++p)
            if (IsPublishedSlotParam(p)) block.changes.Add(SlotParamId(s, p), 0, 0.3);
    block.changes.Add(kSceneParamId, 0, 0.5);
    // Adds a point for every proxy of all 16 channels on top of the full list, so the path that
    // turns events away is run as well.
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < kMidiProxyPerChannel; ++k) block.changes.Add(MidiProxyParamId(c, k), (c * k) % 512, 0.5);
    block.Play(16.0);
    {
        // Made after all the input has been added, so that only what happens in Run is counted and
        // not the growth of the test's own lists.
        test::AllocGuard guard;
        block.Run(512);
        EXPECT_EQ(guard.Allocations(), 0u);
        EXPECT_EQ(guard.Frees(), 0u);
        // Locks can be counted only where the support code is able to, so elsewhere this check is
        // left out and the allocation checks still hold.
        if (test::LockCountingAvailable()) {
            EXPECT_EQ(guard.Locks(), 0u);
        }
    }
    EXPECT_EQ(engine.BlockEvents().Size(), 2048);
}

// The sampler's side of host automation: its setting and the editor's word.
void ExpectAutomationWords(test::EngineBlock& block, Sampler& sampler) {
    const int pan2 = SlotParamId(1, 13);
    block.changes.Add(pan2, 0, 0.333);  // plain 33
    block.Run(64);
    // The word packs the value plus 2048 in the low 12 bits, the parameter from bit 12 and the
    // slot from bit 17. Here 33 gives 2081, with parameter 13 and slot index 1.
    EXPECT_EQ(sampler.PopParameterChange(), 2081u + (13u << 12) + (1u << 17));
    EXPECT_EQ(sampler.PopParameterChange(), kNoParameterChange);
    block.changes.Add(pan2, 0, 0.333);              // unchanged: no word
    block.changes.Add(SlotParamId(1, 20), 0, 1.0);  // a scene entry is not published
    block.changes.Add(SlotParamId(6, 0), 0, 1.0);   // no slot 6
    block.Run(64);
    // One check covers all three points above: had any of them been published, its word would be
    // popped here.
    EXPECT_EQ(sampler.PopParameterChange(), kNoParameterChange);
    block.changes.Add(SlotParamId(5, 17), 0, 1.0);  // START of slot 6 to 1000
    block.Run(64);
    // Slot index 5 gives 0xA0000, parameter 17 gives 0x11000, and 1000 plus 2048 is 0xBE8;
    // together they make 0xB1BE8.
    EXPECT_EQ(sampler.PopParameterChange(), 0x000B1BE8u);
}

TEST_F(BlockProcessingTest, SlotAutomationReachesTheParameterChangeRing) {
    ExpectAutomationWords(block, engine.GetSampler());
}

}  // namespace
}  // namespace zelk
