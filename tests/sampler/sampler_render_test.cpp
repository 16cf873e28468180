// Whole renders: busses, pan and level, master gain, routing and bypass,
// input monitoring and the meter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/sampler/render_fixture.h"

namespace zelk {
namespace {

using test::RenderHarness;
using test::TestPreset;

// The constant-power centre gain, the square root of one half. With a DC sample of 1.0, a slot at
// pan 50 and no other gain gives exactly this on both sides, so the expected values below are
// simple multiples of it.
constexpr float kCentre = 0.70710677f;

// Slot 0 holds a DC sample of 1.0 on channel 1 (index 0).
class SamplerRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        preset = TestPreset();
        SlotRecord& r = preset.slots[0];
        r.sample_length_smpl = r.sample_end_smpl = 48000;
        h.Apply(preset);
        h.Load(0, test::Dc(48000, 1.0f));
    }
    PresetRecord preset;
    RenderHarness h;
};

TEST_F(SamplerRenderTest, ADcNoteAtFullVelocitySoundsFromItsOffsetAtThePanLaw) {
    h.RenderRange(0, 100);
    h.NoteOn(0, 60);
    // The range is an offset and a frame count, so this call covers frames 100 to 255. The note
    // arrives between the two calls and has to start at frame 100, with no attack ramp in front of
    // it.
    h.RenderRange(100, 156);
    for (int f : {0, 50, 99}) {
        EXPECT_EQ(h.Out(0, 0, f), 0.0f) << f;
        EXPECT_EQ(h.Out(0, 1, f), 0.0f) << f;
    }
    for (int f : {100, 101, 200, 255}) {
        EXPECT_FLOAT_EQ(h.Out(0, 0, f), kCentre) << f;
        EXPECT_FLOAT_EQ(h.Out(0, 1, f), kCentre) << f;
    }
    for (int b = 1; b < 6; ++b) EXPECT_EQ(h.Out(b, 0, 10), 0.0f) << "individual outs are cleared";
}

TEST_F(SamplerRenderTest, PanSetsTheTwoSidesAndGainsGlideTowardThem) {
    struct Case {
        int pan;
        float left, right;
    };
    for (const Case& c : {Case{0, 1.0f, 0.0f}, Case{75, 0.5f, 1.0f}, Case{100, 0.0f, 1.0f}, Case{50, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.pan);
        preset.slots[0].output_pan = c.pan;
        h.Apply(preset);
        h.NoteOn(0, 60);
        // 64 frames at 48 kHz are about 1.3 ms, less than half the glide's time constant. Matching
        // to 1e-6 here shows that a new note starts at its pan gains instead of gliding to them.
        h.Render(64);
        EXPECT_NEAR(h.Out(0, 0, 63), kCentre * c.left, 1e-6);
        EXPECT_NEAR(h.Out(0, 1, 63), kCentre * c.right, 1e-6);
        // Without this the old voice would keep sounding and add to the next case.
        h.sampler.AllSoundOff(0);
    }
    // A pan move on a sounding voice glides with the 3 ms one-pole.
    preset.slots[0].output_pan = 50;
    h.Apply(preset);
    h.NoteOn(0, 60);
    h.Render(64);
    preset.slots[0].output_pan = 100;
    h.Apply(preset);
    h.Render(1440);  // 30 ms: ten time constants
    EXPECT_GT(h.Out(0, 0, 0), 0.5f * kCentre);
    // Ten time constants leave exp(-10), about 4.5e-5 of the old gain, or 3.2e-5 after the centre
    // factor, which is under the limit.
    EXPECT_LT(h.Out(0, 0, 1439), 1e-4f);
}

TEST_F(SamplerRenderTest, MasterGainScalesTheMainBusOnly) {
    struct Case {
        int db;
        double gain;
    };
    preset.slots[1] = preset.slots[0];
    // Slot 1 listens on the same channel as slot 0, so one note starts both. Slot 1 goes to bus 1
    // and serves as the reference that the master gain must not touch.
    preset.slots[1].channel = 1;
    preset.slots[1].output = 1;
    h.Load(1, test::Dc(48000, 1.0f));
    // The gain is 10^(dB/20): -6 dB gives 10^-0.3, about 0.501. The -60 case expects 10^-2.4, the
    // gain of -48 dB, because the setting is clamped there.
    for (const Case& c : {Case{0, 1.0}, Case{-6, std::pow(10.0, -0.3)}, Case{12, std::pow(10.0, 0.6)},
                          Case{-60, std::pow(10.0, -2.4)}}) {
        SCOPED_TRACE(c.db);
        preset.master_output_db = c.db;
        h.Apply(preset);
        h.NoteOn(0, 60);
        h.Render(32);
        EXPECT_NEAR(h.Out(0, 0, 31), kCentre * c.gain, 1e-6 * c.gain + 1e-7);
        EXPECT_NEAR(h.Out(0, 1, 31), kCentre * c.gain, 1e-6 * c.gain + 1e-7);
        EXPECT_FLOAT_EQ(h.Out(1, 0, 31), kCentre) << "an individual out keeps full level";
        h.sampler.AllSoundOff(0);
    }
    EXPECT_EQ(h.sampler.Settings().master_output_db, -48);
}

TEST_F(SamplerRenderTest, ASlotOnAnIndividualOutIsHeardThereOrWithBypassOnTheMainBus) {
    preset.slots[0].output = 1;
    h.Apply(preset);
    h.NoteOn(0, 60);
    h.Render(32);
    EXPECT_FLOAT_EQ(h.Out(1, 0, 31), kCentre);
    EXPECT_FLOAT_EQ(h.Out(1, 1, 31), kCentre);
    EXPECT_EQ(h.Out(0, 0, 31), 0.0f);

    // The return value is the state now in force and not a "changed" flag: switching the bypass
    // off further down is a change too, yet returns false.
    EXPECT_TRUE(h.sampler.SetBypassIndividualOuts(true));
    h.Render(32);
    EXPECT_FLOAT_EQ(h.Out(0, 0, 31), kCentre);
    EXPECT_EQ(h.Out(1, 0, 31), 0.0f);

    // Only "Stereo Out" connected: the slot on "Out 3" is not heard...
    EXPECT_FALSE(h.sampler.SetBypassIndividualOuts(false));
    preset.slots[0].output = 3;
    h.Apply(preset);
    h.Render(32, 2);
    EXPECT_EQ(h.Out(0, 0, 31), 0.0f);
    EXPECT_EQ(h.Out(0, 1, 31), 0.0f);
    EXPECT_TRUE(h.sampler.Voice(0, 0).Active()) << "it plays on into the scratch buffer";
    // ...and with the bypass it is.
    h.sampler.SetBypassIndividualOuts(true);
    h.Render(32, 2);
    EXPECT_FLOAT_EQ(h.Out(0, 0, 31), kCentre);
}

TEST_F(SamplerRenderTest, AOneChannelMainBusTakesBothSidesOnItsOnlyChannel) {
    // With no right channel the two sides are summed without halving: 2 x 0.7071, about 1.414.
    h.pointers[1] = nullptr;
    h.NoteOn(0, 60);
    h.Render(16, 2);
    EXPECT_FLOAT_EQ(h.Out(0, 0, 15), 2.0f * kCentre);
}

TEST_F(SamplerRenderTest, WithoutBussesNothingIsWrittenAndTheVoicesWait) {
    h.NoteOn(0, 60);
    h.Render(256, 0);
    // 0.25 is what the harness buffers hold when nobody writes to them. The voice position also
    // stays at 0, so the note is delayed and loses no material.
    EXPECT_EQ(h.Out(0, 0, 0), 0.25f);
    EXPECT_EQ(h.sampler.Voice(0, 0).Position(), 0.0);
    h.Render(256);
    EXPECT_EQ(h.sampler.Voice(0, 0).Position(), 256.0);
}

TEST_F(SamplerRenderTest, InputModeMonitorsTheInputBeforeTheMasterGainAndMetersIt) {
    h.sampler.SetRecordingInput(1, 50, 50);  // unity input gain, half monitored
    preset.master_output_db = -6;
    h.Apply(preset);
    // Odd frames hold 0.5 and even ones -0.25. Half monitored, that adds 0.25 at frame 1 and
    // -0.125 at frame 2 to the voice, and the master gain then scales the sum. The meter ignores
    // monitoring and master gain and reads the peak of 0.5, about -6.02 dB.
    for (int j = 0; j < 64; ++j) h.input[j] = j % 2 ? 0.5f : -0.25f;
    h.NoteOn(0, 60);
    h.Render(64);
    const float master = static_cast<float>(std::pow(10.0, -0.3));
    EXPECT_NEAR(h.Out(0, 0, 1), (0.25f + kCentre) * master, 1e-6);
    EXPECT_NEAR(h.Out(0, 1, 2), (-0.125f + kCentre) * master, 1e-6);
    EXPECT_NEAR(h.sampler.InputLevel(), 20.0 * std::log10(0.5), 1e-4);

    // Input level 100 is +12 dB: the meter rises at once and clamps at 12.
    h.sampler.SetRecordingInput(1, 100, 50);
    // 4.0 is about +12 dB and the input gain adds 12 more, so the unclamped reading would be near
    // 24.
    for (int j = 0; j < 64; ++j) h.input[j] = 4.0f;
    h.Render(64);
    EXPECT_FLOAT_EQ(h.sampler.InputLevel(), 12.0f);
}

TEST_F(SamplerRenderTest, OwnOutputModeMetersTheMainBusAfterTheMasterGainAndMonitorsNothing) {
    h.sampler.SetRecordingInput(2, 50, 100);
    preset.master_output_db = -6;
    h.Apply(preset);
    // A loud input with full monitoring would show up in both checks if mode 2 used it. The meter
    // reads 0.7071 x 0.501, about -9.01 dB.
    for (int j = 0; j < 64; ++j) h.input[j] = 0.9f;
    h.NoteOn(0, 60);
    h.Render(64);
    const double out = kCentre * std::pow(10.0, -0.3);
    EXPECT_NEAR(h.Out(0, 0, 10), out, 1e-6);
    EXPECT_NEAR(h.sampler.InputLevel(), 20.0 * std::log10(out), 1e-4);
}

TEST_F(SamplerRenderTest, TheMeterFallsByTwelvePerCentARenderAndModeOffSilencesIt) {
    h.sampler.SetRecordingInput(1, 50, 0);
    // One full-scale frame among eight reads 0 dB, so the meter takes the peak and not an average.
    h.input[0] = 1.0f;
    h.Render(8);
    EXPECT_FLOAT_EQ(h.sampler.InputLevel(), 0.0f);
    h.input[0] = 0.0f;
    h.Render(8);
    // The fall is 12% of the distance to the -96 floor: 0 - 96 x 0.12 = -11.52. The next step
    // takes 12% of the remaining 84.48 and ends near -21.66. It counts renders, not frames.
    EXPECT_NEAR(h.sampler.InputLevel(), -11.52f, 1e-4);
    h.Render(0);  // an empty render still lets it fall
    EXPECT_NEAR(h.sampler.InputLevel(), -11.52f - 84.48f * 0.12f, 1e-3);

    h.sampler.SetRecordingInput(0, 50, 100);
    EXPECT_EQ(h.sampler.InputLevel(), -96.0f);
    for (int j = 0; j < 64; ++j) h.input[j] = 1.0f;
    h.Render(64);
    EXPECT_EQ(h.sampler.InputLevel(), -96.0f);
    EXPECT_EQ(h.Out(0, 0, 5), 0.0f) << "nothing monitored in mode 0";
}

}  // namespace
}  // namespace zelk
