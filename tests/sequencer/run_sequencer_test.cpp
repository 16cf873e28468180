/*
 * Follows sequencer output from the host's process context to the engine's event list.
 * ReadSequencerTransport turns the context into a transport, and RunSequencerBlock runs one block
 * with it, copies the events into a list and leaves the sequencer's own list empty for the next
 * block. The other tests check the parts beneath: how a beat becomes a sample offset and which
 * grid beat a requested scene waits for. At 120 bpm and 48 kHz a beat is 24000 samples, and the
 * expected numbers rest on that.
 */
#include "engine/run_sequencer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/sequencer/scene_launch.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/sequencer/sequencer_harness.h"

namespace zelk {
namespace {

using Steinberg::Vst::ProcessContext;
using test::NewChromaticImage;

// The engine's list as far as the sequencer uses it.
struct TestList {
    std::vector<EngineEvent> events;
    std::size_t cap = 2048;
    // Add does not look at cap, so the limit holds only if the caller asks Full before each event.
    bool Full() const { return events.size() >= cap; }
    void Add(const EngineEvent& e) { events.push_back(e); }
};

ProcessContext PlayingContext(double position) {
    ProcessContext c{};
    c.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid;
    c.tempo = 120.0;
    c.projectTimeMusic = position;
    return c;
}

TEST(RunSequencer, TransportFromTheProcessContext) {
    // A bare nullptr gives nothing to deduce the context type from, hence the explicit template
    // argument.
    EXPECT_FALSE(ReadSequencerTransport<ProcessContext>(nullptr).running);
    ProcessContext c = PlayingContext(1.5);
    // The tempo field still holds 120; clearing its valid flag alone is enough to make the
    // transport count as stopped.
    c.state &= ~ProcessContext::kTempoValid;
    EXPECT_FALSE(ReadSequencerTransport(&c).running);
    c = PlayingContext(1.5);
    c.state |= ProcessContext::kTimeSigValid;
    c.timeSigNumerator = 6;
    c.timeSigDenominator = 8;
    const SequencerTransport t = ReadSequencerTransport(&c);
    EXPECT_TRUE(t.running);
    EXPECT_DOUBLE_EQ(t.tempo, 120.0);
    EXPECT_DOUBLE_EQ(t.songPosition, 1.5);
    // The bar is measured in quarter notes: 6 eighths are 6 * 4 / 8 = 3.
    EXPECT_DOUBLE_EQ(t.barLength, 3.0);
    c.state &= ~ProcessContext::kTimeSigValid;
    EXPECT_DOUBLE_EQ(ReadSequencerTransport(&c).barLength, 4.0);
}

TEST(RunSequencer, EventsReachTheBlockList) {
    auto seq = std::make_unique<Sequencer>();
    auto image = NewChromaticImage();
    image->tracks[0].controlATarget = 5;
    image->tracks[0].ccA[1] = EncodeCcLaneValue(5, 20);
    image->tracks[0].portamentoCC = 65;
    image->tracks[0].tie[0] = 2;
    const auto s = EncodeSequencerSnapshot(*image);
    seq->SetSnapshot(s.data(), s.size());
    // Controller 7 on channel 3, queued before the first block, so it must come out at sample 0.
    seq->InjectMidi(0xB3, 7, 64);
    std::array<std::uint16_t, 16> masks{};
    std::vector<std::pair<std::int64_t, EngineEvent>> played;
    // Twenty blocks of 480 samples reach 0.4 beats, or sample 9600, which is past step 1 at sample
    // 6000. A block advances the position by 480 / 24000 = 0.02 beats.
    for (int b = 0; b < 20; ++b) {
        const ProcessContext c = PlayingContext(b * 0.02);
        TestList list;
        RunSequencerBlock(*seq, ReadSequencerTransport(&c), 48000.0, 480, list, masks);
        for (const EngineEvent& e : list.events) played.push_back({b * 480 + e.offset, e});
        EXPECT_EQ(seq->Events().count, 0);
    }
    // A controller target takes the bit one below its number, in the mask of the track's channel.
    EXPECT_EQ(masks[0], (1 << 4) | (1 << 1));  // targets 5 and the default 2
    bool sawLane = false, sawPortamento = false, sawInjected = false, sawStep1 = false;
    for (const auto& [sample, e] : played) {
        EXPECT_EQ(e.fromSequencer, 1);
        if (e.type == EngineEventType::kControlChange && e.data1 == 5) {
            sawLane = true;
            EXPECT_EQ(e.laneMove, 1);
            EXPECT_EQ(sample, 6000);
            EXPECT_DOUBLE_EQ(e.value, 120 / 127.0);  // lane value 20 + 100
        } else if (e.type == EngineEventType::kControlChange && e.data1 == 65) {
            sawPortamento = true;
            EXPECT_EQ(e.laneMove, 0);
            EXPECT_EQ(sample, 5400);  // 0.9 of a sixteenth
        } else if (e.type == EngineEventType::kControlChange && e.data1 == 7) {
            sawInjected = true;
            EXPECT_EQ(e.laneMove, 0);
            EXPECT_EQ(e.channel, 3);
            EXPECT_EQ(sample, 0);
        } else if (e.type == EngineEventType::kNoteOn && e.data1 == 61) {
            sawStep1 = true;
            EXPECT_EQ(sample, 6000);
            EXPECT_DOUBLE_EQ(e.value, 100 / 127.0);
        }
    }
    // The checks in the loop run only for events that turn up, so without these flags an empty
    // list would pass.
    EXPECT_TRUE(sawLane && sawPortamento && sawInjected && sawStep1);
}

TEST(RunSequencer, AFullListDropsTheRest) {
    auto seq = std::make_unique<Sequencer>();
    for (int i = 0; i < 5; ++i) seq->InjectMidi(0x90, 60 + i, 100);
    TestList list;
    list.cap = 3;
    std::array<std::uint16_t, 16> masks{};
    // The default transport is stopped, yet injected notes are still delivered. Three fit, and the
    // other two are dropped, not kept for the next block.
    RunSequencerBlock(*seq, SequencerTransport{}, 48000.0, 256, list, masks);
    EXPECT_EQ(list.events.size(), 3u);
    EXPECT_EQ(seq->Events().count, 0);
}

TEST(RunSequencer, OffsetsRoundHalfToEvenAndClamp) {
    auto seq = std::make_unique<Sequencer>();
    // This block sets the start beat and tempo that the offsets below are measured from.
    seq->RunBlock({true, 120.0, 0.0, 4.0}, 48000.0, 480);
    // Beats 2.5 / 24000 and 3.5 / 24000 fall midway between samples and go to the even neighbour,
    // 2 and 4. Beat 0.0199 is 477.6 samples and gives 478, while 0.5 lies past the block and takes
    // its last sample, 479.
    const struct {
        double beat;
        int offset;
    } cases[] = {{-1.0, 0}, {0.0, 0}, {2.5 / 24000.0, 2}, {3.5 / 24000.0, 4}, {0.0199, 478}, {0.5, 479}};
    for (const auto& c : cases)
        EXPECT_EQ(seq->EventSampleOffset({c.beat, 0, kSeqNoteOn, 0, 60, 1, 0}, 480), c.offset) << c.beat;
    // By its beat this event would land on sample 240; the immediate flag overrides that.
    EXPECT_EQ(seq->EventSampleOffset({0.01, 0, kSeqNoteOn, 0, 60, 1, kSeqEventImmediate}, 480), 0);
    EXPECT_EQ(seq->EventSampleOffset({0.01, 0, kSeqNoteOn, 0, 60, 1, 0}, 0), 0);
}

TEST(SceneLaunch, LaunchGrid) {
    const struct {
        double position;
        int resolution;
        double beat;
    } cases[] = {{3.1, 1, 4.0}, {4.0, 1, 8.0},  {3.1, 16, 3.25}, {3.1, 4, 4.0},
                 {5.3, 1, 8.0}, {5.3, 16, 5.5}, {-0.1, 1, 0.0},  {3.1, 0, 4.0}};
    // The launch point lies strictly after the position, so 4.0 on a bar line waits until 8.0.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SceneLaunchBeat(c.position, c.resolution), c.beat) << c.position;
    EXPECT_EQ(SceneLaunchStepCount(8), 2);
    EXPECT_EQ(SceneLaunchStepCount(32), 1);
}

TEST(SceneLaunch, RequestedSceneLaunchesAtTheNextPoint) {
    auto seq = std::make_unique<Sequencer>();
    EXPECT_TRUE(std::isnan(seq->LaunchRequestedScene(0)));  // not running
    auto image = NewChromaticImage();
    const auto s = EncodeSequencerSnapshot(*image);
    seq->StoreScene(0, s.data(), s.size());
    seq->SetSceneLaunchResolution(16);
    seq->RunBlock({true, 120.0, 5.3, 4.0}, 48000.0, 480);
    seq->ClearEvents();
    // Sixteenths lie 0.25 beats apart, so the first one after 5.3 is 5.5.
    EXPECT_DOUBLE_EQ(seq->LaunchRequestedScene(0), 5.5);
    EXPECT_TRUE(std::isnan(seq->LaunchRequestedScene(1)));  // empty slot
}

}  // namespace
}  // namespace zelk
