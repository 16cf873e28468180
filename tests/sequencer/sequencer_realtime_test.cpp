/*
 * Runs the sequencer through 6000 blocks of busy transport and counts heap allocations and locks
 * on the audio side. Editor calls are made between blocks, outside the counted scope; the block
 * itself, the scene launch, the masks and the reading of events are inside it. The intervals of
 * the requests differ, so they meet the loops, jumps and stops in changing combinations.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/sequencer/sequencer_harness.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

using test::AllocGuard;
using test::NewChromaticImage;
using test::SequencerHarness;

// A minute of transport at 48 kHz with loops, jumps, resyncs, launches, scene
// requests, stops and injected messages: the audio side never allocates or locks.
TEST(SequencerRealTime, AMinuteOfTransportAllocatesNothing) {
    SequencerHarness h;
    auto image = NewChromaticImage(16, 12, 2);
    image->trackCount = 6;
    for (int t = 1; t < 6; ++t) {
        image->tracks[t] = image->tracks[0];
        image->tracks[t].channel = static_cast<std::uint8_t>(t);
        // Gives 108, 12, 116, 20 and 124 for tracks 1 to 5, so the tracks' steps mostly fall at
        // different times.
        image->tracks[t].resolution = 4 + 4 * t + (t % 2) * 100;
        image->tracks[t].direction = t;
        image->tracks[t].portamentoCC = 65;
        image->tracks[t].outputChordCount = 3;
        image->tracks[t].outputChord[1] = 7;
        image->tracks[t].ccA[t] = 150;
    }
    image->swingPercent = 70;
    const auto snapshot = EncodeSequencerSnapshot(*image);
    image->tracks[2].transpose = 5;
    const auto other = EncodeSequencerSnapshot(*image);
    h.seq->SetSnapshot(snapshot.data(), snapshot.size());
    h.seq->StoreScene(1, other.data(), other.size());
    const std::int32_t offsets[] = {100, -50, 0, 200, -200, 30};
    h.seq->SetTrackOutputOffsets(offsets, 6);

    constexpr int kBlocks = 6000;  // 60 s of 480-sample blocks
    std::size_t allocations = 0, locks = 0;
    std::int64_t sent = 0;
    // Starts one beat before song position 0, which the transport crosses after 50 blocks.
    double position = -1.0;
    std::uint16_t masks[16];
    for (int b = 0; b < kBlocks; ++b) {
        // Editor-side work between blocks, outside the guard.
        if (b % 500 == 100) h.seq->ScheduleLaunch(other.data(), other.size(), position + 1.0);
        if (b % 700 == 10) h.seq->RequestResync(true);
        if (b % 900 == 5) h.seq->ScheduleTrackLaunch(snapshot.data(), snapshot.size(), position + 0.5, b % 6);
        // Alternates the two images: the first at block 0, the other at 1300, the first again at
        // 2600.
        if (b % 1300 == 0) h.seq->SetSnapshot(b % 2600 == 0 ? snapshot.data() : other.data(), snapshot.size());
        if (b % 50 == 0) h.seq->InjectMidi(0x90, 60, 100);
        if (b % 1100 == 3) h.seq->MarkTracksChanged(0x5);
        // Stops the transport for the last 10 blocks of each 1500.
        const bool running = b % 1500 < 1490;
        {
            AllocGuard guard;
            if (b % 400 == 7) h.seq->LaunchSceneSlot(1, position + 2.0);
            h.seq->RunBlock({running, 120.0, position, b % 3000 < 1500 ? 4.0 : 3.0}, 48000.0, 480);
            h.seq->ComputeChannelTargetMasks(masks);
            for (int i = 0; i < h.seq->Events().count; ++i)
                sent += h.seq->EventSampleOffset(h.seq->Events().events[i], 480) >= 0;
            h.seq->ClearEvents();
            // Read while the guard still exists, after the events have been cleared, so clearing
            // is counted too.
            allocations += guard.Allocations();
            locks += guard.Locks();
        }
        position += SequencerHarness::BeatsPerBlock();
        if (b % 800 == 799) position -= 8.0;     // host loop
        // The odd distance moves the song position off the step grid.
        if (b % 1700 == 1699) position += 13.7;  // forward jump
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(locks, 0u);
    // Shows that the run really produced events; a silent sequencer would pass the two zero
    // checks.
    EXPECT_GT(sent, 1000);
}

}  // namespace
}  // namespace zelk
