/*
 * Plays the sequencer block by block against an invented host timeline and checks on which sample
 * each event lands. The harness sends an image, advances song position and sample count together
 * and collects the events, which the tests filter by type. Most of them turn on the origin, the
 * song beat that the step count starts from: it is set at start, shifted by a host loop and moved
 * by a resync. Others cover output offsets, stopping, injected messages and the masks of sounding
 * notes. The expected samples assume 24000 to a beat.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/sequencer/sequencer_harness.h"

namespace zelk {
namespace {

using test::NewChromaticImage;
using test::PlayedEvent;
using test::SequencerHarness;

// Reducing events to note and sample lets a whole phrase be compared in one step, order included.
std::vector<std::pair<int, std::int64_t>> NotesAndSamples(const std::vector<PlayedEvent>& events) {
    std::vector<std::pair<int, std::int64_t>> out;
    for (const PlayedEvent& e : events) out.push_back({e.event.data1, e.sample});
    return out;
}

TEST(SequencerClock, SixteenthsFromTheOrigin) {
    SequencerHarness h;
    h.Send(*NewChromaticImage());
    h.PlayUntil(0.0, 1.1);
    const auto ons = h.Of(kSeqNoteOn);
    // The checks below index up to ons[4], so too short a list has to end the test here.
    ASSERT_GE(ons.size(), 5u);
    EXPECT_EQ(ons[0].sample, 0);
    EXPECT_EQ(ons[1].sample, 6000);  // step 1 at 0.25 beats
    EXPECT_EQ(ons[1].event.data1, 61);
    EXPECT_EQ(ons[4].sample, 24000);
    const auto offs = h.Of(kSeqNoteOff);
    // A sixteenth is 6000 samples, and half of that is 3000.
    EXPECT_EQ(offs[0].sample, 3000);  // length 50
    h.Block(1.1, h.Now());
    // At beat 1.1 four sixteenths have passed, so step 4 is current; a track that is not playing
    // reports -1.
    EXPECT_EQ(h.seq->TrackStep(0), 4);
    EXPECT_EQ(h.seq->TrackStep(1), -1);
    EXPECT_TRUE(h.seq->IsPlaying());
}

TEST(SequencerClock, StarterPhrase) {
    SequencerHarness h;
    // No image is sent, so what plays is the sequencer's own phrase.
    h.PlayUntil(0.0, 4.0);
    const std::vector<std::pair<int, std::int64_t>> expected = {{48, 0},     {60, 12000}, {63, 24000},
                                                                {70, 48000}, {48, 60000}, {63, 84000}};
    EXPECT_EQ(NotesAndSamples(h.Of(kSeqNoteOn)), expected);
    const auto ons = h.Of(kSeqNoteOn);
    EXPECT_EQ(ons[0].event.data2, 110);
    EXPECT_EQ(ons[1].event.data2, 90);
    EXPECT_EQ(ons[3].event.data2, 110);
    // 60 % of an eighth; a release on a block's end beat takes its last sample.
    EXPECT_NEAR(h.Of(kSeqNoteOff)[0].sample, 7200, 1);
}

TEST(SequencerClock, BarAlignedStarts) {
    {
        SequencerHarness h;
        h.Send(*NewChromaticImage());
        // A start in mid-bar takes the bar line before it as origin: 5.3 is 1.3 beats after 4.0,
        // which lies within step 5.
        h.Block(5.3, 0);
        EXPECT_DOUBLE_EQ(h.seq->SequencePosition(), 4.0);
        const auto ons = h.Of(kSeqNoteOn);
        ASSERT_EQ(ons.size(), 1u);
        EXPECT_EQ(ons[0].event.data1, 65);  // step 5, at once
        EXPECT_EQ(ons[0].offset, 0);
    }
    {
        SequencerHarness h;
        h.Send(*NewChromaticImage());
        // So close to the end of a bar the origin is the coming bar line, and step 0 waits for it
        // instead of the old bar's last step sounding.
        h.Block(7.9995, 0);
        EXPECT_DOUBLE_EQ(h.seq->SequencePosition(), 8.0);
        const auto ons = h.Of(kSeqNoteOn);
        ASSERT_EQ(ons.size(), 1u);
        EXPECT_EQ(ons[0].event.data1, 60);
        EXPECT_EQ(ons[0].offset, 12);  // beat 8 lies 0.0005 beats in
    }
}

TEST(SequencerClock, HostLoopContinuesThePattern) {
    SequencerHarness h;
    h.Send(*NewChromaticImage(16, 12, 1));  // tied: each note sounds until the next step
    h.PlayUntil(0.0, 16.0);
    const std::size_t before = h.events.size();
    h.Play(0.0, 1);
    std::vector<PlayedEvent> jump(h.events.begin() + static_cast<long>(before), h.events.end());
    // Counter 64 continues as step 64 mod 12 = 4; the held note is only retriggered.
    ASSERT_EQ(jump.size(), 2u);
    EXPECT_EQ(jump[0].event.type, kSeqNoteOff);
    EXPECT_EQ(jump[0].event.data1, 60 + 63 % 12);
    EXPECT_EQ(jump[1].event.type, kSeqNoteOn);
    EXPECT_EQ(jump[1].event.data1, 64);
    EXPECT_EQ(jump[1].offset, 0);
    // Sixteen beats were played before the jump back to 0, so the origin moves to 0 - 16. The step
    // count then runs on to 64 instead of starting over.
    EXPECT_DOUBLE_EQ(h.seq->SequencePosition(), -16.0);
    EXPECT_EQ(h.seq->TrackStep(0), 64);
}

TEST(SequencerClock, HostLoopShiftsPendingReleases) {
    SequencerHarness h;
    auto image = NewChromaticImage(4, 16);  // quarter steps, released at half a beat
    h.Send(*image);
    // Loop 3.75 -> 0.75 (a jump of 3 beats, not a whole bar): the note of beat 3
    // releases 0.5 beats after it in shifted time, at 0.5 of the new pass.
    h.PlayUntil(0.0, 3.2);
    const std::size_t before = h.Of(kSeqNoteOff).size();
    // The jump from 3.2 to 0.2 moves the release due at 3.5 to 0.5. This one block ends before
    // that, so no release may appear yet.
    h.Play(0.2, 1);
    const auto offs = h.Of(kSeqNoteOff);
    ASSERT_EQ(offs.size(), before);
    h.Play(0.22, 20);
    const auto later = h.Of(kSeqNoteOff);
    ASSERT_EQ(later.size(), before + 1);
    EXPECT_EQ(later.back().event.data1, 63);
    // The release comes 0.3 beats after the jump, counted from the sample at which the first pass
    // ended.
    EXPECT_NEAR(later.back().sample, h.SampleOfBeat(3.2) + h.SampleOfBeat(0.5 - 0.2), 1);
}

TEST(SequencerClock, ResyncAtTheNextBar) {
    SequencerHarness h;
    // Five steps do not fit evenly into a bar, so a restart at the bar line plays another note
    // than simply running on would.
    h.Send(*NewChromaticImage(16, 5, 1));
    h.PlayUntil(0.0, 9.5);
    h.seq->RequestResync(true);
    EXPECT_TRUE(h.seq->IsResyncPending());
    const std::size_t before = h.events.size();
    h.PlayUntil(9.5, 12.5);
    EXPECT_FALSE(h.seq->IsResyncPending());
    std::vector<PlayedEvent> at12;
    for (std::size_t i = before; i < h.events.size(); ++i)
        if (h.events[i].sample == h.SampleOfBeat(12.0)) at12.push_back(h.events[i]);
    // Without the resync, beat 12 would play step 48 mod 5 = 3.
    ASSERT_EQ(at12.size(), 2u);
    EXPECT_EQ(at12[0].event.type, kSeqNoteOff);
    EXPECT_EQ(at12[1].event.type, kSeqNoteOn);
    EXPECT_EQ(at12[1].event.data1, 60);
    EXPECT_DOUBLE_EQ(h.seq->SequencePosition(), 12.0);
    EXPECT_EQ(h.seq->TrackStep(0), 1);  // at 12.48
}

// A block that starts a hair past the resync bar: the resync fires before
// its restart change is due by the change tolerance, and still moves the origin.
TEST(SequencerClock, ResyncFiredJustPastTheBarKeepsItsOrigin) {
    SequencerHarness h;
    h.Send(*NewChromaticImage(16, 5));
    h.PlayUntil(0.0, 11.0);
    h.seq->RequestResync(true);
    h.PlayUntil(11.0, 12.0);
    // Twelve samples are 0.0005 beats, so the next block starts just after the bar line. The two
    // short blocks add up to one of 480, which puts the harness back on its usual grid.
    h.Block(12.0, h.Now(), true, 4.0, 12);  // 0.0005 beats
    h.SetNow(h.Now() + 12);
    h.Block(12.0005, h.Now(), true, 4.0, 480 - 12);
    h.SetNow(h.Now() + 480 - 12);
    EXPECT_FALSE(h.seq->IsResyncPending());
    h.PlayUntil(12.02, 12.5);
    EXPECT_DOUBLE_EQ(h.seq->SequencePosition(), 12.0);
    std::vector<int> notes;
    for (const PlayedEvent& e : h.Of(kSeqNoteOn))
        if (e.sample >= h.SampleOfBeat(12.0)) notes.push_back(e.event.data1);
    EXPECT_EQ(notes, (std::vector<int>{60, 61}));
}

TEST(SequencerClock, ResyncDisarmedBeforeTheBar) {
    SequencerHarness h;
    h.Send(*NewChromaticImage(16, 5));
    h.PlayUntil(0.0, 9.5);
    h.seq->RequestResync(true);
    h.Play(9.5, 1);
    // One block has already run with the resync armed; taking it back still works because bar 12
    // has not been reached.
    h.seq->RequestResync(false);
    h.PlayUntil(9.52, 12.5);
    EXPECT_DOUBLE_EQ(h.seq->SequencePosition(), 0.0);
    // The last note before 12.5 is step 49 at beat 12.25, and 49 mod 5 is 4, counted from the
    // unchanged origin at 0.
    EXPECT_EQ(h.Of(kSeqNoteOn).back().event.data1, 60 + 49 % 5);
}

TEST(SequencerClock, TrackOutputOffsetDelaysTheTrack) {
    SequencerHarness h;
    h.Send(*NewChromaticImage());
    const std::int32_t offsets[] = {100};
    h.seq->SetTrackOutputOffsets(offsets, 1);
    EXPECT_EQ(h.seq->TrackOutputOffset(0), 100);
    EXPECT_EQ(h.seq->TrackOutputOffset(1), 0);
    h.PlayUntil(0.0, 1.0);
    std::vector<std::int64_t> steps01;
    for (const PlayedEvent& e : h.Of(kSeqNoteOn))
        if (e.event.data1 == 60 || e.event.data1 == 61) steps01.push_back(e.sample);
    // An offset of 100 is 100 ms, or 4800 samples at 48 kHz, and it delays each note equally.
    EXPECT_EQ(steps01, (std::vector<std::int64_t>{4800, 6000 + 4800}));
}

TEST(SequencerClock, OffsetTableIsClamped) {
    SequencerHarness h;
    const std::int32_t values[] = {500, -500, 3};
    // The count of 2 leaves the third value unread, so track 2 stays at 0. The two that are read
    // are clamped to 200 either way.
    h.seq->SetTrackOutputOffsets(values, 2);
    EXPECT_EQ(h.seq->TrackOutputOffset(0), 200);
    EXPECT_EQ(h.seq->TrackOutputOffset(1), -200);
    EXPECT_EQ(h.seq->TrackOutputOffset(2), 0);
}

TEST(SequencerClock, StopSendsNoteOffsOnce) {
    SequencerHarness h;
    // The notes are tied, so one is still sounding when the transport stops and needs its release.
    h.Send(*NewChromaticImage(16, 16, 1));
    h.PlayUntil(0.0, 1.0);
    const std::size_t before = h.events.size();
    h.StopBlock();
    ASSERT_EQ(h.events.size(), before + 1);
    EXPECT_EQ(h.events.back().event.type, kSeqNoteOff);
    EXPECT_EQ(h.events.back().offset, 0);
    EXPECT_FALSE(h.seq->IsPlaying());
    EXPECT_EQ(h.seq->TrackStep(0), -1);
    EXPECT_EQ(h.seq->TrackNotesLow(0), 0u);
    // A second stopped block finds no sounding note and must not send the release again.
    h.StopBlock();
    EXPECT_EQ(h.events.size(), before + 1);
}

TEST(SequencerClock, SixEightBarPhase) {
    SequencerHarness h;
    h.Block(1.5, 0, true, BarLengthFromTimeSignature(true, 6, 8));
    EXPECT_DOUBLE_EQ(h.seq->BeatsPerBar(), 3.0);
    EXPECT_DOUBLE_EQ(h.seq->BarPhase(), 0.5);
    EXPECT_DOUBLE_EQ(BarLengthFromTimeSignature(false, 6, 8), 4.0);
    // A zero in either part of the signature would give a useless bar length, so 4 beats are used
    // instead.
    EXPECT_DOUBLE_EQ(BarLengthFromTimeSignature(true, 0, 4), 4.0);
    EXPECT_DOUBLE_EQ(BarLengthFromTimeSignature(true, 3, 0), 4.0);
}

TEST(SequencerClock, ImmediateEventsLandAtOffsetZeroInPreRoll) {
    SequencerHarness h;
    h.Send(*NewChromaticImage(16, 16, 1));
    h.PlayUntil(-2.0, -1.0);
    h.seq->RequestReload();
    // A note-on with velocity 0 counts as a note-off. It comes after the release that the reload
    // causes, and both land on offset 0 although the song position is negative.
    h.seq->InjectMidi(0x92, 60, 0);
    const std::size_t before = h.events.size();
    h.Play(-1.0, 1);
    ASSERT_GE(h.events.size(), before + 2);
    EXPECT_EQ(h.events[before].event.type, kSeqNoteOff);
    EXPECT_EQ(h.events[before].offset, 0);
    EXPECT_EQ(h.events[before + 1].event.track, kInjectedTrack);
    EXPECT_EQ(h.events[before + 1].event.type, kSeqNoteOff);
    EXPECT_EQ(h.events[before + 1].event.channel, 2);
    EXPECT_EQ(h.events[before + 1].offset, 0);
}

TEST(SequencerClock, InjectedMessages) {
    SequencerHarness h;
    const struct {
        std::uint8_t status, data1, data2;
        int type;  // -1: dropped
    } cases[] = {{0x92, 60, 0, kSeqNoteOff},       {0x93, 61, 5, kSeqNoteOn}, {0x81, 62, 9, kSeqNoteOff},
                 {0xB4, 200, 255, kSeqController}, {0xE0, 0, 64, -1},         {0x40, 1, 1, -1}};
    for (const auto& c : cases) {
        h.events.clear();
        // Queueing succeeds for messages of unsupported kinds too; they are dropped only when the
        // block reads the queue.
        EXPECT_TRUE(h.seq->InjectMidi(c.status, c.data1, c.data2));
        h.StopBlock();
        if (c.type < 0) {
            EXPECT_TRUE(h.events.empty()) << int(c.status);
            continue;
        }
        ASSERT_EQ(h.events.size(), 1u) << int(c.status);
        const SequencerEvent& e = h.events[0].event;
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.channel, c.status & 0x0F);
        // Data bytes keep their low seven bits, so 200 becomes 72 and 255 becomes 127.
        EXPECT_EQ(e.data1, c.data1 & 0x7F);
        EXPECT_EQ(e.data2, c.data2 & 0x7F);
        EXPECT_EQ(e.flags & kSeqEventLaneController, 0);
    }
    // The blocks above emptied the queue, so all 256 places are free and the next message is
    // refused.
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(h.seq->InjectMidi(0x90, 1, 1));
    EXPECT_FALSE(h.seq->InjectMidi(0x90, 1, 1));
    EXPECT_EQ(h.seq->TrackNotesLow(0), 0u);  // injected notes leave the masks alone
}

TEST(SequencerClock, NoteMasksFollowTheQueue) {
    SequencerHarness h;
    auto image = NewChromaticImage(16, 16, 1);
    image->tracks[0].stepNotes[1][0] = 10;  // note 70
    h.Send(*image);
    h.Play(0.0, 1);
    EXPECT_EQ(h.seq->TrackNotesLow(0), 1ull << 60);
    h.PlayUntil(0.02, 0.3);
    EXPECT_EQ(h.seq->TrackNotesLow(0), 0u);
    // Notes from 64 up live in the high mask, so note 70 is bit 6 there. The release of note 60
    // has cleared the low mask by then.
    EXPECT_EQ(h.seq->TrackNotesHigh(0), 1ull << (70 - 64));
}

TEST(SequencerClock, UnusableTransportStops) {
    const SequencerTransport cases[] = {
        {true, 120.0, std::nan(""), 4.0}, {true, std::nan(""), 1.0, 4.0}, {true, 120.0, 1e300, 4.0},
        {true, -5.0, 1.0, 4.0},           {true, 1e9, 1.0, 4.0},          {false, 120.0, 1.0, 4.0},
    };
    for (const SequencerTransport& t : cases) {
        SequencerHarness h;
        h.Send(*NewChromaticImage(16, 16, 1));
        h.PlayUntil(0.0, 0.5);
        // The block is run without the harness, so its events stay in the sequencer to be counted
        // and are cleared by hand.
        h.seq->RunBlock(t, 48000.0, 480);
        EXPECT_FALSE(h.seq->IsPlaying());
        // The tied note is sounding at beat 0.5, so NaN, a huge position or an impossible tempo
        // must end it just as an ordinary stop does.
        EXPECT_EQ(h.seq->Events().count, 1);  // the held note's release
        h.seq->ClearEvents();
    }
}

}  // namespace
}  // namespace zelk
