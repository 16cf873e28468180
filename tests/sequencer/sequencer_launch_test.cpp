/*
 * Checks when a new image replaces the playing one: scene and track launches at a beat, stored
 * scene slots, plain snapshots, and switching the sequencer off. Each image is encoded, handed
 * over between blocks and picked up as the harness runs the next ones. Images differ in their
 * transpose, so a heard pitch of 60 + step + transpose tells both the step and the image that
 * played it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sequencer/sequencer_harness.h"

namespace zelk {
namespace {

using test::NewChromaticImage;
using test::PlayedEvent;
using test::SequencerHarness;

// Quarter-note steps playing notes 60 + step, transposed by `transpose`.
std::unique_ptr<SequencerImage> QuarterImage(int transpose, int tie = 0, int tracks = 1) {
    // Sixteen quarter-note steps last 16 beats, longer than these tests play, so no pitch comes
    // round a second time.
    auto image = NewChromaticImage(4, 16, tie);
    image->trackCount = tracks;
    image->tracks[0].transpose = transpose;
    for (int t = 1; t < tracks; ++t) {
        image->tracks[t] = image->tracks[0];
        image->tracks[t].channel = static_cast<std::uint8_t>(t);
    }
    return image;
}

// Counts from fromBeat up to but not including toBeat, so a note on the border belongs to the
// later range. Beats are measured on the harness's clock, which matches the song position only
// while a test plays on from beat 0 without a gap.
std::vector<int> NotesBetween(const SequencerHarness& h, double fromBeat, double toBeat, int track = 0) {
    std::vector<int> out;
    for (const PlayedEvent& e : h.Of(kSeqNoteOn))
        if (e.event.track == track && e.sample >= h.SampleOfBeat(fromBeat) && e.sample < h.SampleOfBeat(toBeat))
            out.push_back(e.event.data1);
    return out;
}

void Launch(SequencerHarness& h, const SequencerImage& image, double beat) {
    const auto s = EncodeSequencerSnapshot(image);
    h.seq->ScheduleLaunch(s.data(), s.size(), beat);
}

TEST(SequencerLaunch, SceneLaunchTakesOverAtItsBeat) {
    SequencerHarness h;
    h.Send(*QuarterImage(0));
    h.PlayUntil(0.0, 1.0);
    Launch(h, *QuarterImage(-12), 4.0);
    h.PlayUntil(1.0, 6.0);
    EXPECT_EQ(NotesBetween(h, 0.0, 4.0), (std::vector<int>{60, 61, 62, 63}));
    // The launched image goes on from the song position rather than from step 0: beat 4 is step 4,
    // 60 + 4 - 12 = 52.
    EXPECT_EQ(NotesBetween(h, 4.0, 6.0), (std::vector<int>{52, 53}));
    EXPECT_EQ(h.seq->TargetImage().tracks[0].transpose, -12);
}

TEST(SequencerLaunch, OnlyTheNewestLaunchHappens) {
    SequencerHarness h;
    h.Send(*QuarterImage(0));
    h.PlayUntil(0.0, 1.0);
    Launch(h, *QuarterImage(-12), 4.0);
    // One block lets the sequencer take the first launch before the second arrives, so the newer
    // one has to replace a launch already pending.
    h.Play(1.0, 1);
    Launch(h, *QuarterImage(5), 3.0);
    h.PlayUntil(1.02, 5.0);
    // Beat 3 gives 63 + 5 = 68. Beat 4 gives 69 and not 52, so the replaced launch did not fire at
    // its own beat.
    EXPECT_EQ(NotesBetween(h, 0.0, 5.0), (std::vector<int>{60, 61, 62, 68, 69}));
}

TEST(SequencerLaunch, TrackLaunchCutsOnlyASilentTrack) {
    SequencerHarness h;
    h.Send(*QuarterImage(0, 1, 2));  // tied: notes hold until the next step
    h.PlayUntil(0.0, 1.5);
    auto silent = QuarterImage(0, 1, 2);
    for (int s = 0; s < 64; ++s) silent->tracks[1].gate[s] = 0;
    const auto snapshot = EncodeSequencerSnapshot(*silent);
    // No quarter step begins at beat 2.5, so an event on that sample can only come from the
    // launch. Track 0 holds a tied note there and must not be cut.
    h.seq->ScheduleTrackLaunch(snapshot.data(), snapshot.size(), 2.5, 1);
    h.PlayUntil(1.5, 3.6);
    std::vector<PlayedEvent> at25;
    for (const PlayedEvent& e : h.events)
        if (e.sample == h.SampleOfBeat(2.5)) at25.push_back(e);
    ASSERT_EQ(at25.size(), 1u);
    EXPECT_EQ(at25[0].event.track, 1);
    EXPECT_EQ(at25[0].event.type, kSeqNoteOff);
    EXPECT_EQ(NotesBetween(h, 2.5, 4.0, 0), (std::vector<int>{63}));
    EXPECT_TRUE(NotesBetween(h, 2.5, 4.0, 1).empty());
}

TEST(SequencerLaunch, CancelledTrackLaunchNeverHappens) {
    SequencerHarness h;
    h.Send(*QuarterImage(0));
    h.PlayUntil(0.0, 1.0);
    const auto s = EncodeSequencerSnapshot(*QuarterImage(-12));
    h.seq->ScheduleTrackLaunch(s.data(), s.size(), 2.0, 0);
    h.Play(1.0, 1);
    // The block before this gave the sequencer time to take the launch. Beat 2 then plays 62,
    // where the launched image would have given 50.
    h.seq->CancelTrackLaunch();
    h.PlayUntil(1.02, 3.0);
    EXPECT_EQ(NotesBetween(h, 2.0, 3.0), (std::vector<int>{62}));
    h.seq->ScheduleTrackLaunch(s.data(), s.size(), 2.0, 9);  // no such track: nothing
    h.PlayUntil(3.0, 4.0);
    EXPECT_EQ(h.seq->TargetImage().tracks[0].transpose, 0);
}

TEST(SequencerLaunch, StopDropsPendingAndPublishedLaunches) {
    SequencerHarness h;
    h.Send(*QuarterImage(0));
    h.PlayUntil(0.0, 1.0);
    Launch(h, *QuarterImage(-12), 2.0);
    h.Play(1.0, 1);  // taken into the pending launch
    h.StopBlock();
    // A launch scheduled while stopped waits for the transport.
    Launch(h, *QuarterImage(7), 2.0);
    h.StopBlock();
    h.PlayUntil(0.0, 4.0);
    // The clock kept counting through the stop, so the last four beats are found back from Now, at
    // 24000 samples a beat. Beat 2 gives 62 + 7 = 69 from the second launch; the first one would
    // have given 50.
    EXPECT_EQ(NotesBetween(h, h.Now() / 24000.0 - 4.0, h.Now() / 24000.0), (std::vector<int>{60, 61, 69, 70}));
}

TEST(SequencerLaunch, SceneSlotsLaunchFromTheAudioSide) {
    SequencerHarness h;
    h.Send(*QuarterImage(0));
    EXPECT_FALSE(h.seq->LaunchSceneSlot(2, 4.0));  // empty slot
    EXPECT_FALSE(h.seq->LaunchSceneSlot(8, 4.0));
    const auto s = EncodeSequencerSnapshot(*QuarterImage(-12));
    h.seq->StoreScene(2, s.data(), s.size());
    // Each accepted store raises the slot's sequence by two. A snapshot of the wrong length, as
    // for slot 3 below, leaves it at 0.
    EXPECT_EQ(h.seq->SceneSequence(2), 2u);
    h.seq->StoreScene(2, s.data(), s.size());
    EXPECT_EQ(h.seq->SceneSequence(2), 4u);
    h.seq->StoreScene(3, s.data(), 11111);
    EXPECT_EQ(h.seq->SceneSequence(3), 0u);
    h.PlayUntil(0.0, 1.0);
    EXPECT_TRUE(h.seq->LaunchSceneSlot(2, 2.0));
    h.PlayUntil(1.0, 3.0);
    EXPECT_EQ(NotesBetween(h, 0.0, 3.0), (std::vector<int>{60, 61, 50}));
}

TEST(SequencerLaunch, NewSnapshotReleasesOnlyWhenTracksGoOrMove) {
    struct Case {
        const char* name;
        int tracks;
        int channel1;
        bool released;
    };
    const Case cases[] = {
        {"steps only", 2, 1, false},
        {"fewer tracks", 1, 1, true},
        {"track moved to another channel", 2, 9, true},
    };
    // Tied notes are sounding at beat 0.5 and no step starts there, so a note-off as the first new
    // event means the image change released them.
    for (const Case& c : cases) {
        SequencerHarness h;
        h.Send(*QuarterImage(0, 1, 2));
        h.PlayUntil(0.0, 0.5);
        auto next = QuarterImage(3, 1, c.tracks);
        // The one-track case has no second track in use, so its channel1 value is not applied.
        if (c.tracks > 1) next->tracks[1].channel = static_cast<std::uint8_t>(c.channel1);
        h.Send(*next);
        const std::size_t before = h.events.size();
        h.Play(0.5, 1);
        const bool released = h.events.size() > before && h.events[before].event.type == kSeqNoteOff;
        EXPECT_EQ(released, c.released) << c.name;
    }
}

TEST(SequencerLaunch, InvalidSnapshotsChangeNothing) {
    SequencerHarness h;
    auto s = EncodeSequencerSnapshot(*QuarterImage(-12));
    h.seq->SetSnapshot(s.data(), 11111);
    // The length is right this time; the changed first word alone must get the snapshot refused.
    s[0] = 1;
    h.seq->SetSnapshot(s.data(), s.size());
    h.seq->SetSnapshot(nullptr, 20000);
    h.Play(0.0, 1);
    EXPECT_EQ(h.seq->TargetImage().tracks[0].resolution, 8);  // still the starter phrase
    // LastSnapshot is read under its mutex, which stays locked until the test ends.
    std::lock_guard<std::mutex> lock(h.seq->SnapshotMutex());
    EXPECT_TRUE(h.seq->LastSnapshot().empty());
}

TEST(SequencerLaunch, ActiveTrackCountBoundsAndReloads) {
    SequencerHarness h;
    h.seq->SetActiveTrackCount(0);
    EXPECT_EQ(h.seq->ActiveTrackCount(), 1);
    h.seq->SetActiveTrackCount(9);
    EXPECT_EQ(h.seq->ActiveTrackCount(), 6);
    h.seq->SetActiveTrackCount(2);
    h.Send(*QuarterImage(0, 1, 4));
    h.Play(0.0, 1);
    // The active count caps the four tracks of the image that was sent.
    EXPECT_EQ(h.seq->TargetImage().trackCount, 2);
    h.seq->SetActiveTrackCount(2);  // unchanged: no reload
    // No step begins in the next block, so anything a reload sent would show up as an extra event.
    const std::size_t before = h.events.size();
    h.Play(0.02, 1);
    EXPECT_EQ(h.events.size(), before);
}

TEST(SequencerLaunch, UseSequencerOffStopsEverything) {
    SequencerHarness h;
    h.Send(*QuarterImage(0, 1));
    h.PlayUntil(0.0, 0.5);
    Launch(h, *QuarterImage(-12), 2.0);
    // Tied notes make one note-off due. It must come at the first sample of the next block, and
    // the transport then runs on without further events.
    h.seq->SetUseSequencer(false);
    const std::size_t before = h.events.size();
    h.Play(0.5, 1);
    ASSERT_EQ(h.events.size(), before + 1);
    EXPECT_EQ(h.events.back().event.type, kSeqNoteOff);
    EXPECT_EQ(h.events.back().offset, 0);
    h.PlayUntil(0.52, 3.0);
    EXPECT_EQ(h.events.size(), before + 1);
    EXPECT_FALSE(h.seq->IsPlaying());
    std::uint16_t masks[16];
    h.seq->ComputeChannelTargetMasks(masks);
    EXPECT_EQ(masks[0], 0);
    h.seq->SetUseSequencer(true);
    h.PlayUntil(3.0, 4.5);
    // Restarts in the bar holding beat 3, without the cancelled launch.
    EXPECT_EQ(NotesBetween(h, 3.0, 4.5), (std::vector<int>{63, 64}));
}

TEST(SequencerLaunch, ChannelTargetMasks) {
    SequencerHarness h;
    auto image = QuarterImage(0, 0, 3);
    image->tracks[0].controlATarget = 5;
    image->tracks[0].controlBTarget = 17;  // outside 1..16
    image->tracks[1].channel = 0;
    image->tracks[1].controlATarget = 16;
    image->tracks[2].muted = 1;
    h.Send(*image);
    h.Play(0.0, 1);
    std::uint16_t masks[16];
    h.seq->ComputeChannelTargetMasks(masks);
    // Bit n stands for controller n + 1: target 5 sets bit 4 and 16 sets bit 15, while 17 sets
    // none. Bit 1 is track 1's unchanged second target. Tracks on one channel are combined, and
    // muted track 2 leaves its channel at 0.
    EXPECT_EQ(masks[0], (1 << 4) | (1 << 15) | (1 << 1));
    EXPECT_EQ(masks[2], 0);
}

}  // namespace
}  // namespace zelk
