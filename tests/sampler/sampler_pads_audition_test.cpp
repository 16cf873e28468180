// Pad notes, the audition of a slot's raw sample and the slot activity bits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/sampler/render_fixture.h"

namespace zelk {
namespace {

using test::RenderHarness;
using test::TestPreset;

// The gain each side gets from a centred sound, the square root of one half, so that the squares
// of both sides add up to one.
constexpr float kCentre = 0.70710677f;

// Six slots each hold a ramp of 800 frames in which frame i has the value i. An output sample
// divided by its gain therefore tells which frame was read.
class PadsAndAuditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        preset = TestPreset();
        // Length and end match the 800 frames loaded below, so the whole ramp is playable. A later
        // test sets one end to 0 to get a slot where no voice answers.
        for (int s = 0; s < 6; ++s) preset.slots[s].sample_length_smpl = preset.slots[s].sample_end_smpl = 800;
        h.Apply(preset);
        for (int s = 0; s < 6; ++s) h.Load(s, test::Ramp(800));
    }
    // Counts held entries only. A voice in its release is not counted, although it may still
    // sound.
    int HeldVoices(int slot) const {
        int n = 0;
        for (int v = 0; v < 6; ++v) n += h.sampler.VoiceTable(slot).entries[v].state == VoiceSlotState::kHeld;
        return n;
    }
    // Kept as a member so that a test can change a field and apply again without losing its
    // earlier edits.
    PresetRecord preset;
    RenderHarness h;
};

TEST_F(PadsAndAuditionTest, APadPlaysAtVelocityHundredOnThePadChannelAndLightsItsSlot) {
    ASSERT_TRUE(h.sampler.PushPadNote(2, 64, true));
    // A push only queues the note; the render takes it from the ring and starts the voice, so the
    // state is read afterwards.
    h.Render(16);
    const VoiceTableEntry& e = h.sampler.VoiceTable(2).entries[0];
    EXPECT_EQ(e.state, VoiceSlotState::kHeld);
    EXPECT_EQ(e.note, 64);
    EXPECT_EQ(e.channel, kPadChannel);
    EXPECT_FLOAT_EQ(h.sampler.NoteValues(2, 0).normalisedVelocity, 100.0f / 127.0f);
    EXPECT_TRUE(h.sampler.PadHeld(2, 64));
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 1u << 2);

    // MIDI note offs and all-sound-off on any channel leave a pad voice alone.
    h.sampler.HandleMidi(test::NoteOffMessage(2, 64), true);
    h.sampler.HandleMidi(test::ControlMessage(2, 120, 0), true);
    EXPECT_EQ(HeldVoices(2), 1);
    ASSERT_TRUE(h.sampler.PushPadNote(2, 64, false));
    h.Render(16);
    EXPECT_EQ(HeldVoices(2), 0);
    EXPECT_FALSE(h.sampler.PadHeld(2, 64));
}

TEST_F(PadsAndAuditionTest, PadPushesAreRefusedForBadSlotsAndAFullRingAndNotesAreClamped) {
    EXPECT_FALSE(h.sampler.PushPadNote(6, 60, true));
    EXPECT_FALSE(h.sampler.PushPadNote(-1, 60, true));
    // Even pushes are ons, so the last one, i = 126, leaves the note held. Note 300 is clamped to
    // 127 rather than refused, and the 128th push finds the ring full.
    for (int i = 0; i < 127; ++i) ASSERT_TRUE(h.sampler.PushPadNote(0, 300, i % 2 == 0)) << i;
    EXPECT_FALSE(h.sampler.PushPadNote(0, 60, true));
    // A render of no frames still takes the queued pushes, which also makes room in the ring for
    // the next one.
    h.Render(0);
    EXPECT_TRUE(h.sampler.PadHeld(0, 127)) << "127 pushes end with an on";
    EXPECT_TRUE(h.sampler.PushPadNote(0, -5, true));
    h.Render(0);
    EXPECT_TRUE(h.sampler.PadHeld(0, 0));
}

TEST_F(PadsAndAuditionTest, AMutedOrNotSoloedSlotIgnoresPads) {
    preset.slots[3].mute = true;
    h.Apply(preset);
    h.sampler.PushPadNote(3, 60, true);
    h.Render(16);
    EXPECT_EQ(HeldVoices(3), 0);
    EXPECT_FALSE(h.sampler.PadHeld(3, 60));
    preset.slots[3].mute = false;
    preset.slots[1].solo = true;
    h.Apply(preset);
    // Slot 3 is no longer muted here; it stays silent only because slot 1 is soloed.
    h.sampler.PushPadNote(3, 60, true);
    h.sampler.PushPadNote(1, 60, true);
    h.Render(16);
    EXPECT_EQ(HeldVoices(3), 0);
    EXPECT_EQ(HeldVoices(1), 1);
}

TEST_F(PadsAndAuditionTest, APadOffReleasesTheHostsVoiceOfThatNoteButAHostOffOnlyItsOwn) {
    // The host's note takes entry 0 and the pad's takes entry 1, two voices of the same note that
    // differ in channel.
    h.NoteOn(0, 60);  // slot 0 listens on channel 1
    h.sampler.PushPadNote(0, 60, true);
    h.Render(16);
    ASSERT_EQ(HeldVoices(0), 2);
    // HandleMidi acts at once, without a render. The off carries the host's channel, so it does
    // not match the pad voice in entry 1.
    h.sampler.HandleMidi(test::NoteOffMessage(0, 60), true);
    EXPECT_EQ(HeldVoices(0), 1);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[1].channel, kPadChannel);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[1].state, VoiceSlotState::kHeld);

    h.NoteOn(0, 60);
    h.Render(16);
    ASSERT_EQ(HeldVoices(0), 2);
    // At this point one pad voice and one new host voice hold note 60, and a single pad off
    // releases both.
    h.sampler.PushPadNote(0, 60, false);
    h.Render(16);
    EXPECT_EQ(HeldVoices(0), 0);
}

TEST_F(PadsAndAuditionTest, ActivityIsStickyUntilTakenAndFollowsHeldNotesNotSound) {
    h.NoteOn(1, 60);  // slot 1
    h.Render(16);
    h.sampler.HandleMidi(test::NoteOffMessage(1, 60), true);
    h.Render(16);
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 1u << 1) << "held and let go between two polls";
    // The call before cleared the bit, and since no note is held nothing sets it again, even
    // though the voice is still releasing.
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 0u);
    EXPECT_TRUE(h.sampler.Voice(1, 0).Active()) << "its release still sounds";

    // Notes on a slot's channel count even where no voice answers them.
    preset.slots[4].sample_end_smpl = 0;
    h.Apply(preset);
    h.NoteOn(4, 10);
    h.Render(16);
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 1u << 4);
    h.sampler.HandleMidi(test::NoteOffMessage(4, 10), true);

    // Mode 1: some channel holding the slot's key.
    preset.mode = 1;
    h.Apply(preset);
    // No slot has index 9, so bit 3 can only come from the key and not from the channel.
    h.NoteOn(9, 63);  // slot 3's key
    h.Render(16);
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 1u << 3);
    // The note on key 63 is still held here, so it is the mute alone that hides the slot.
    preset.slots[3].mute = true;
    h.Apply(preset);
    h.Render(16);
    EXPECT_EQ(h.sampler.TakeSlotActivity(), 0u) << "a muted slot shows nothing";
}

TEST_F(PadsAndAuditionTest, AnAuditionClampsItsStretchAndPlaysTheRawSampleOnTheMainBus) {
    // Start 1000 and end 500 of 800 frames: frame 799 only.
    h.sampler.StartAudition(2, 1000, 500, 0);
    h.Render(4);
    EXPECT_FLOAT_EQ(h.Out(0, 0, 0), 799.0f * kCentre);
    EXPECT_FLOAT_EQ(h.Out(0, 1, 0), 799.0f * kCentre);
    // With a stretch of one frame, the audition falls silent at frame 1 and ends within the same
    // block.
    EXPECT_EQ(h.Out(0, 0, 1), 0.0f);
    EXPECT_FALSE(h.sampler.Audition().active);

    struct Case {
        int db;
        float volume;
        double factor;
    };
    // The level is clamped to 12 dB either way and the volume to 0 to 100. For 30 dB at volume 50
    // the factor is 3.981 * 0.7071 * 0.5, about 1.408, so frame 10 comes out near 14.08.
    for (const Case& c : {Case{0, 100.0f, kCentre}, Case{-6, 100.0f, std::pow(10.0, -0.3) * kCentre},
                          Case{30, 50.0f, std::pow(10.0, 0.6) * kCentre * 0.5},
                          Case{-30, 250.0f, std::pow(10.0, -0.6) * kCentre}, Case{0, -3.0f, 0.0}}) {
        SCOPED_TRACE(c.db);
        h.sampler.SetAuditionVolume(c.volume);
        h.sampler.StartAudition(1, 10, 20, c.db);
        // Two frames more than the stretch from 10 up to 20 holds, so that the silence after frame
        // 19 can be checked.
        h.Render(12);
        for (int f = 0; f < 10; ++f) EXPECT_NEAR(h.Out(0, 0, f), (10 + f) * c.factor, 1e-4) << f;
        EXPECT_EQ(h.Out(0, 0, 10), 0.0f);
    }
    // The setter returns the factor it applies, and NaN becomes silence instead of reaching the
    // output.
    EXPECT_FLOAT_EQ(h.sampler.SetAuditionVolume(42.0f), 0.42f);
    EXPECT_EQ(h.sampler.SetAuditionVolume(NAN), 0.0f);
}

TEST_F(PadsAndAuditionTest, AnAuditionStepsByTheRateRatioAndTheMasterGainAppliesToIt) {
    RenderHarness fast(96000.0);
    fast.Load(0, test::Ramp(800), 48000.0);
    fast.sampler.StartAudition(0, 100, 800, 0);
    fast.Render(8);
    // The step is 48000 / 96000 = 0.5 and f / 2 is an integer division: frames 100, 100, 101, 101
    // and so on are repeated, not interpolated.
    for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(fast.Out(0, 0, f), (100 + f / 2) * kCentre) << f;

    preset.master_output_db = -6;
    h.Apply(preset);
    h.sampler.StartAudition(0, 100, 800, 0);
    h.Render(4);
    EXPECT_NEAR(h.Out(0, 0, 0), 100 * kCentre * std::pow(10.0, -0.3), 1e-4);
}

TEST_F(PadsAndAuditionTest, StopANewSampleOrABadCommandEndsTheAudition) {
    h.sampler.StartAudition(0, 0, 800, 0);
    h.Render(4);
    // Only 4 of the 800 frames have played, so the end seen below comes from the stop and not from
    // running out.
    ASSERT_TRUE(h.sampler.Audition().active);
    h.sampler.StopAudition();
    h.Render(4);
    EXPECT_FALSE(h.sampler.Audition().active);
    EXPECT_EQ(h.Out(0, 0, 0), 0.0f);

    h.sampler.StartAudition(0, 0, 800, 0);
    h.Render(4);
    h.Load(1, test::Ramp(100));
    EXPECT_TRUE(h.sampler.Audition().active) << "a sample for another slot";
    // Replacing the sample being auditioned ends the audition at once, before another render.
    h.Load(0, test::Ramp(100));
    EXPECT_FALSE(h.sampler.Audition().active);

    h.sampler.StartAudition(0, 0, 800, 0);
    h.sampler.StartAudition(6, 0, 800, 0);  // ignored
    h.Render(4);
    EXPECT_TRUE(h.sampler.Audition().active);
    // A fresh harness is needed because the fixture loads a sample into each slot.
    RenderHarness empty;
    empty.sampler.StartAudition(3, 0, 10, 0);  // a slot without a sample
    empty.Render(4);
    EXPECT_FALSE(empty.sampler.Audition().active);
}

}  // namespace
}  // namespace zelk
