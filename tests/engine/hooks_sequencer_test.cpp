// The sequencer entries of the hooks, driven through blocks of an Engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/hooks_fixture.h"

namespace zelk {
namespace {

using test::HookedEngine;
using test::QuarterSnapshot;

// Calls the sequencer hooks between blocks and reads the effect from the recorded note-ons, the
// note-offs at the start of the last block and the sequencer's own state. Stored settings show at
// once, whereas releases and image changes show in the next block, so a block runs before such a
// check. Pitches tell what played: step n sounds 60 + n + transpose, so 66 at beat 1 means
// transpose 5. Tied snapshots keep a note held, which gives a release something to end.
void Send(HookedEngine& h, const std::vector<std::int32_t>& s) {
    h.hooks.setSequencerSnapshot(h.engine.get(), s.data(), static_cast<std::int32_t>(s.size()));
}

std::int32_t Count(const std::vector<std::int32_t>& s) { return static_cast<std::int32_t>(s.size()); }

TEST(HooksSequencer, OnlyACompleteSnapshotWithTheCodePlays) {
    HookedEngine h;
    Engine* e = h.engine.get();
    const auto good = QuarterSnapshot(5);
    auto wrongCode = good;
    wrongCode[0] = 0x5A4C4B32;  // "ZLK2"
    // Each of the four bad calls breaks one condition: a count too small, a negative count, a null
    // pointer and a changed first word. None may reach LastSnapshot.
    h.hooks.setSequencerSnapshot(e, good.data(), 11111);
    h.hooks.setSequencerSnapshot(e, good.data(), -1);
    h.hooks.setSequencerSnapshot(e, nullptr, 11112);
    Send(h, wrongCode);
    h.Block();
    EXPECT_TRUE(e->GetSequencer().LastSnapshot().empty());
    EXPECT_EQ(e->GetSequencer().TargetImage().tracks[0].resolution, 8);  // still the starter phrase
    Send(h, good);
    // The stored snapshot changes with the call itself; the target image follows in the next
    // block.
    EXPECT_EQ(e->GetSequencer().LastSnapshot(), good);
    h.Block();
    EXPECT_EQ(e->GetSequencer().TargetImage().tracks[0].transpose, 5);
    h.PlayUntil(2.0);
    // The window starts after the first block, which ran on the starter phrase, and ends before
    // step 2 at beat 2. That leaves 60 + 1 + 5 = 66.
    EXPECT_EQ(h.NoteOnsBetween(0.02, 2.0), (std::vector<int>{66}));  // step 1 at beat 1
}

TEST(HooksSequencer, ReloadsAndTrackChangesReleaseHeldNotes) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Send(h, QuarterSnapshot(0, 1, 2));  // tied: notes hold until the next step
    h.PlayUntil(0.5);
    ASSERT_NE(h.hooks.getTrackNotesLow(e, 0), 0u);
    ASSERT_NE(h.hooks.getTrackNotesLow(e, 1), 0u);
    // The argument is a bit mask: 2 is bit 1, so track 1 releases its note and track 0 keeps
    // holding.
    h.hooks.markTracksChanged(e, 2);
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 1);
    EXPECT_NE(h.hooks.getTrackNotesLow(e, 0), 0u);
    EXPECT_EQ(h.hooks.getTrackNotesLow(e, 1), 0u);
    h.PlayUntil(1.5);  // both tracks hold step 1 now
    h.hooks.requestSequencerReload(e);
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 2);
    EXPECT_EQ(h.hooks.getTrackNotesLow(e, 0) | h.hooks.getTrackNotesLow(e, 1), 0u);
    // A snapshot changing only steps releases nothing; one with fewer tracks releases all.
    h.PlayUntil(2.5);
    Send(h, QuarterSnapshot(3, 1, 2));
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 0);
    // Dropping from two tracks to one also ends the note of track 0, which stays in the image,
    // hence two note-offs.
    Send(h, QuarterSnapshot(3, 1, 1));
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 2);
}

TEST(HooksSequencer, TwoLaunchesBeforeTheBeatPlayOnlyTheSecond) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Send(h, QuarterSnapshot(0));
    h.PlayUntil(1.0);
    const auto first = QuarterSnapshot(-12);
    const auto second = QuarterSnapshot(12);
    h.hooks.scheduleLaunch(e, first.data(), Count(first), 3.0);
    h.Block();
    h.hooks.scheduleLaunch(e, second.data(), Count(second), 3.0);
    // A count of 100 is too short for a snapshot; the refusal must leave the launch pending for
    // beat 3 in place.
    h.hooks.scheduleLaunch(e, second.data(), 100, 2.0);  // refused
    h.PlayUntil(5.0);
    // Beats 1 and 2 still play the old image. From beat 3 the second launch sounds 60 + 3 + 12 =
    // 75, so the step count runs on through the launch; the first one would have given 51.
    EXPECT_EQ(h.NoteOnsBetween(1.0, 5.0), (std::vector<int>{61, 62, 75, 76}));
}

TEST(HooksSequencer, CancelTrackLaunchBeforeAndAfterItsCommit) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Send(h, QuarterSnapshot(0));
    h.PlayUntil(1.0);
    const auto launch = QuarterSnapshot(10);
    h.hooks.scheduleTrackLaunch(e, launch.data(), Count(launch), 3.0, 0);
    h.Block();
    // Beat 3 has not come yet, so the launch is dropped and steps 3 and 4 keep their old pitches,
    // 63 and 64.
    h.hooks.cancelTrackLaunch(e);
    h.PlayUntil(4.5);
    EXPECT_EQ(h.NoteOnsBetween(1.0, 4.5), (std::vector<int>{61, 62, 63, 64}));
    h.hooks.scheduleTrackLaunch(e, launch.data(), Count(launch), 6.0, 0);
    h.hooks.scheduleTrackLaunch(e, launch.data(), Count(launch), 5.0, 6);  // no such track
    h.PlayUntil(6.5);
    // The launch took effect at beat 6, so this cancel has nothing left to drop and the new image
    // goes on.
    h.hooks.cancelTrackLaunch(e);
    h.PlayUntil(8.5);
    // Beat 5 plays the old 65, which shows that the launch for track 6 was ignored; beat 6 plays
    // 60 + 6 + 10 = 76.
    EXPECT_EQ(h.NoteOnsBetween(4.5, 8.5), (std::vector<int>{65, 76, 77, 78}));
}

TEST(HooksSequencer, ActiveTrackCountClampsAndReloadsOnlyOnAChange) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Sequencer& s = e->GetSequencer();
    Send(h, QuarterSnapshot(0, 1, 1));
    h.PlayUntil(0.5);
    struct Case {
        int count;
        int stored;
        // One when the clamped count differs from the stored one, since the snapshot has a single
        // track holding one note. Thus 0 is stored as 1 and releases, while -3 also clamps to 1
        // and does not.
        int released;
    };
    // Starts at 6: the same value requests no reload.
    for (const Case& c : {Case{9, 6, 0}, Case{0, 1, 1}, Case{-3, 1, 0}, Case{4, 4, 1}, Case{4, 4, 0}}) {
        h.PlayUntil(h.position + 1.0);  // a tied note sounds again
        h.hooks.setActiveTrackCount(e, c.count);
        EXPECT_EQ(s.ActiveTrackCount(), c.stored) << c.count;
        h.Block();
        EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), c.released) << c.count;
    }
}

TEST(HooksSequencer, TrackOutputOffsetsClampAndReleaseChangedTracks) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Sequencer& s = e->GetSequencer();
    Send(h, QuarterSnapshot(0, 1, 3));
    h.PlayUntil(0.5);
    const std::int32_t offsets[] = {500, -300, 7, 9, 9, 9};
    // With a count of 2 the entries from 7 on are not read and their tracks get 0; the first two
    // clamp to 200 and -200.
    h.hooks.setTrackOutputOffsets(e, offsets, 2);
    EXPECT_EQ(s.TrackOutputOffset(0), 200);
    EXPECT_EQ(s.TrackOutputOffset(1), -200);
    for (int t = 2; t < 6; ++t) EXPECT_EQ(s.TrackOutputOffset(t), 0);
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 2);  // tracks 0 and 1 changed, 2 did not
    h.PlayUntil(2.5);
    // The comparison uses clamped values: 500 becomes the 200 already stored, so track 0 does not
    // count as changed.
    h.hooks.setTrackOutputOffsets(e, offsets, 2);  // unchanged
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 0);
    h.PlayUntil(3.5);
    // A null pointer resets the offsets whatever the count. Tracks 0 and 1 go back from 200 and
    // -200 to 0 and release; track 2 was at 0 already.
    h.hooks.setTrackOutputOffsets(e, nullptr, 6);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(s.TrackOutputOffset(t), 0);
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 2);
}

TEST(HooksSequencer, TurningTheSequencerOffStopsAtTheNextBlock) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Send(h, QuarterSnapshot(0, 1, 2));
    h.PlayUntil(0.5);
    const auto launch = QuarterSnapshot(12);
    h.hooks.scheduleLaunch(e, launch.data(), Count(launch), 2.0);
    h.hooks.requestResync(e, true);
    h.Block();
    ASSERT_TRUE(h.hooks.isResyncPending(e));
    h.hooks.setUseSequencer(e, false);
    EXPECT_TRUE(e->GetSequencer().UseSequencer() == false);
    // This block ends both tied notes, drops the armed resync and reports stopped, although the
    // host transport is still playing.
    h.Block();
    EXPECT_EQ(h.NoteOffsInLastBlockAtStart(), 2);
    EXPECT_FALSE(h.hooks.isResyncPending(e));
    EXPECT_FALSE(h.hooks.isPlaying(e));
    h.PlayUntil(3.0);
    EXPECT_TRUE(h.NoteOnsBetween(0.6, 3.0).empty());
    h.hooks.setUseSequencer(e, false);  // the same value: nothing
    h.hooks.setUseSequencer(e, true);
    h.PlayUntil(5.0);
    // The launch was cancelled: the old image plays again from the bar.
    const std::vector<int> again = h.NoteOnsBetween(3.0, 5.0);
    ASSERT_FALSE(again.empty());
    // The cancelled launch, transposed by 12, would sound from 72 upwards.
    for (int note : again) EXPECT_LT(note, 72);
}

TEST(HooksSequencer, AResyncDisarmedBeforeItsBarNeverFires) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Send(h, QuarterSnapshot(0));
    h.PlayUntil(1.5);
    h.hooks.requestResync(e, true);
    EXPECT_TRUE(h.hooks.isResyncPending(e));
    h.Block();
    h.hooks.requestResync(e, false);
    EXPECT_FALSE(h.hooks.isResyncPending(e));
    h.PlayUntil(5.0);
    // Without a restart at beat 4 the counter goes on: step 4 plays there.
    EXPECT_EQ(h.NoteOnsBetween(3.5, 4.5), (std::vector<int>{64}));
    // Armed again at beat 5, the resync waits for the next bar at beat 8. The restart there plays
    // step 0 as 60; without it step 8 would sound as 68.
    h.hooks.requestResync(e, true);
    h.PlayUntil(9.0);
    EXPECT_FALSE(h.hooks.isResyncPending(e));
    EXPECT_EQ(h.NoteOnsBetween(7.9, 8.5), (std::vector<int>{60}));
}

TEST(HooksSequencer, InjectedRingHoldsAll256) {
    HookedEngine h;
    Engine* e = h.engine.get();
    // One message more than the ring holds, with no block in between to empty it. Status 0x91 is a
    // note-on on channel 1 counted from zero, which the count below uses to pick out these events.
    for (int i = 0; i < 257; ++i) h.hooks.injectMidiMessage(e, 0x91, static_cast<std::uint8_t>(i & 0x7F), 100);
    // With the transport stopped the snapshot's steps add no notes of their own.
    h.Block(false);
    int injected = 0;
    for (const EngineEvent& ev : e->BlockEvents()) injected += ev.fromSequencer && ev.channel == 1;
    EXPECT_EQ(injected, 256);
}

TEST(HooksSequencer, ReadOutsThroughTheTable) {
    HookedEngine h;
    Engine* e = h.engine.get();
    Send(h, QuarterSnapshot(0));
    EXPECT_EQ(h.hooks.getBeatsPerBar(e), 4.0);
    h.PlayUntil(1.1);
    EXPECT_TRUE(h.hooks.isPlaying(e));
    // Positions report the start of the last block: the loop stops once the position is 1.10, so
    // that block began at 1.08.
    EXPECT_NEAR(h.hooks.getSongPosition(e), 1.08, 1e-9);
    EXPECT_EQ(h.hooks.getSequencePosition(e), 0.0);
    EXPECT_NEAR(h.hooks.getBarPhase(e), 1.08 / 4.0, 1e-9);
    EXPECT_EQ(h.hooks.getTrackStep(e, 0), 1);
    for (int track : {-1, 6, 1000}) {
        EXPECT_EQ(h.hooks.getTrackStep(e, track), -1);
        EXPECT_EQ(h.hooks.getTrackNotesLow(e, track), 0u);
        EXPECT_EQ(h.hooks.getTrackNotesHigh(e, track), 0u);
    }
}

}  // namespace
}  // namespace zelk
