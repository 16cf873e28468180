/*
 * Drives a voice's filter and the two LFO forms with fixed inputs and checks their output and
 * internal state against worked values. The filter tests start from a filter that has its
 * parameters and a started note, then move the targets with Update and let Process carry the index
 * and mix towards them. The LFO tests run at 1000 Hz so that phases can be followed by hand. The
 * last test feeds one signal through per-sample and block processing and demands identical floats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/sampler/lfo.h"
#include "engine/sampler/sound_math.h"
#include "engine/sampler/voice_filter.h"

namespace zelk {
namespace {

constexpr double kRate = 44100.0;

VoiceFilterParams Params(int hpf, int drive, int lpf) {
    VoiceFilterParams p;
    p.highPass = hpf;
    p.drive = drive;
    p.lowPass = lpf;
    p.sampleRate = kRate;
    return p;
}

// Update has to come before StartNote: the note jumps to the targets known by then, so the tests
// begin settled, with no glide or fade under way.
VoiceFilter StartedFilter(const VoiceFilterParams& p) {
    VoiceFilter f;
    f.Update(p);
    f.StartNote();
    return f;
}

TEST(VoiceFilter, OpenLowPassPassesSamplesUnchanged) {
    VoiceFilter f = StartedFilter(Params(0, 0, 100));
    for (int i = 0; i < 500; ++i) {
        // The peaks of 1.7 also show that zero drive does not clip at 1.0.
        const float x = std::sin(i * 0.37f) * 1.7f;
        ASSERT_EQ(f.Process(x), x) << i;
    }
}

TEST(VoiceFilter, ClosingTheLowPassGlidesFromTheSteadyState) {
    VoiceFilter f = StartedFilter(Params(0, 0, 100));
    for (int i = 0; i < 64; ++i) f.Process(0.5f);
    f.Update(Params(0, 0, 50));
    // Update only sets the target; the mix starts to ramp with the samples processed afterwards.
    EXPECT_EQ(f.LowPassMix(), 0.0f);
    // A constant input meets the steady state: no step when the filter fades
    // in; later redesigns of the moving index leave only small ripples.
    for (int i = 0; i < 16; ++i) ASSERT_NEAR(f.Process(0.5f), 0.5f, 1e-6) << i;
    for (int i = 16; i < 1500; ++i) ASSERT_NEAR(f.Process(0.5f), 0.5f, 0.05) << i;
    for (int i = 0; i < 500; ++i) ASSERT_NEAR(f.Process(0.5f), 0.5f, 1e-5) << i;
    EXPECT_EQ(f.CurrentLowPassIndex(), 50);
    EXPECT_EQ(f.DesignedLowPassIndex(), 50);
    EXPECT_EQ(f.LowPassMix(), 1.0f);

    // The index moves once per 16 samples by the 3 ms pole.
    VoiceFilter g = StartedFilter(Params(0, 0, 100));
    g.Update(Params(0, 0, 50));
    g.Process(0.0f);
    // 16 samples last 0.363 ms, so the pole covers about 11.4 % of the remaining distance per
    // move: 100 goes to about 94.30, then to about 89.26.
    const double coef = 1.0 - std::exp(-16000.0 / 3.0 / kRate);
    EXPECT_NEAR(g.SmoothedLowPassIndex(), 100.0 - 50.0 * coef, 1e-9);
    // The first sample already made a move, so the next 15 must leave the index alone and the 17th
    // makes the second one.
    for (int i = 1; i < 16; ++i) g.Process(0.0f);
    EXPECT_NEAR(g.SmoothedLowPassIndex(), 100.0 - 50.0 * coef, 1e-9);
    g.Process(0.0f);
    EXPECT_NEAR(g.SmoothedLowPassIndex(), 100.0 - 50.0 * coef - (50.0 - 50.0 * coef) * coef, 1e-9);
    // The fade-in takes 4 ms.
    VoiceFilter h = StartedFilter(Params(0, 0, 100));
    h.Update(Params(0, 0, 50));
    // 176.4 rounds up to 177 samples: after 176 the mix is still below 1, and the 177th has to
    // land on exactly 1.
    const int rampFrames = static_cast<int>(std::ceil(kRate * 0.004));
    for (int i = 0; i < rampFrames - 1; ++i) h.Process(0.0f);
    EXPECT_LT(h.LowPassMix(), 1.0f);
    h.Process(0.0f);
    EXPECT_EQ(h.LowPassMix(), 1.0f);
}

TEST(VoiceFilter, VelocityOffsetToTheTopDesignsIndex99) {
    VoiceFilterParams p = Params(0, 0, 90);
    p.velocityAmount = 50;
    VoiceFilter f = StartedFilter(p);
    f.SetVelocityOffset(30.0);
    for (int i = 0; i < 32; ++i) f.Process(0.1f);
    EXPECT_EQ(f.CurrentLowPassIndex(), 100);
    // The index in use may reach 100, but the sections are designed for 99 at most.
    EXPECT_EQ(f.DesignedLowPassIndex(), 99);
}

TEST(VoiceFilter, DriveMultipliesAndClips) {
    struct Case {
        int drive;
        float in;
        float out;
    };
    // Drive 1 turns 0.99 into about 1.018, which clips to 1, while drive 0 leaves even 2.0 and
    // -3.0 as they are.
    const Case cases[] = {{0, 2.0f, 2.0f},  {0, -3.0f, -3.0f},  {1, 0.5f, 0.5f * 1.0280163f},
                          {1, 0.99f, 1.0f}, {1, -0.99f, -1.0f}, {100, 0.1f, 1.0f}};
    for (const Case& c : cases) {
        VoiceFilter f = StartedFilter(Params(0, c.drive, 100));
        EXPECT_NEAR(f.Process(c.in), c.out, 1e-6) << c.drive << " " << c.in;
    }
}

TEST(VoiceFilter, HighPassRemovesDc) {
    VoiceFilter f = StartedFilter(Params(60, 0, 100));
    // The high-pass is fully mixed in from the note's start, without a fade.
    EXPECT_EQ(f.HighPassMix(), 1.0f);
    float y = 1.0f;
    for (int i = 0; i < 44100; ++i) y = f.Process(1.0f);
    EXPECT_NEAR(y, 0.0f, 1e-4);
}

TEST(VoiceFilter, RestartAfterAMovedCutoffUsesTheNewSections) {
    VoiceFilter f = StartedFilter(Params(0, 0, 80));
    f.Update(Params(0, 0, 20));
    f.Process(0.0f);  // smoothing has only begun
    f.StartNote();    // the next note jumps to the target
    EXPECT_EQ(f.CurrentLowPassIndex(), 20);
    // One sample moves the index only from 80 to about 73, so the sections must be designed anew
    // at the restart, not kept from the glide.
    EXPECT_EQ(f.DesignedLowPassIndex(), 20);
}

TEST(SlotLfo, FillsPitchAndCutoffSwings) {
    std::vector<LfoPoint> buffer;
    double phase = 0.25;
    // Rate 100 is 25 Hz, or 0.025 of a cycle per frame here. Frame 0 uses the phase as passed in,
    // the sine's peak, where full depth gives one semitone; the phase is left at 0.35 for the next
    // call.
    FillSlotLfoBuffer(buffer, phase, 100, 100, 0, 1000.0, 4);
    ASSERT_EQ(buffer.size(), 4u);
    EXPECT_NEAR(buffer[0].pitchRatio, std::exp2(100.0 / 1200.0), 1e-12);
    EXPECT_EQ(buffer[0].lowPassOffset, 0.0);
    EXPECT_NEAR(phase, 0.25 + 4 * 25.0 / 1000.0, 1e-12);

    phase = 0.25;
    FillSlotLfoBuffer(buffer, phase, 100, 50, 1, 1000.0, 2);
    EXPECT_EQ(buffer[0].pitchRatio, 1.0);
    EXPECT_NEAR(buffer[0].lowPassOffset, 0.5, 1e-12);
    EXPECT_NEAR(buffer[1].lowPassOffset, 0.5 * std::sin(2.0 * std::numbers::pi * 0.275), 1e-12);

    // Depth 0 only moves the phase, and the phase wraps.
    phase = 0.9;
    // 0.9 + 8 x 0.025 = 1.1, which wraps to 0.1.
    FillSlotLfoBuffer(buffer, phase, 100, 0, 0, 1000.0, 8);
    EXPECT_EQ(buffer[3].pitchRatio, 1.0);
    EXPECT_NEAR(phase, 0.1, 1e-12);
}

TEST(VoiceLfo, FadesInOverTheDelay) {
    VoiceLfo lfo;
    lfo.Update(100, 100, 50, 1, 1000.0);  // 25 Hz, full depth, 1 s = 1000 samples of delay
    EXPECT_DOUBLE_EQ(lfo.DelaySamples(), 1000.0);
    lfo.Restart();
    LfoPoint p{};
    for (int k = 0; k <= 510; ++k) p = lfo.Step();
    // Sample counter 510 ran at phase 510 x 0.025 = 12.75 -> 0.75.
    EXPECT_NEAR(p.lowPassOffset, std::sin(2.0 * std::numbers::pi * 0.75) * 0.51, 1e-9);
    EXPECT_EQ(p.pitchRatio, 1.0);

    VoiceLfo pitch;
    pitch.Update(100, 100, 0, 0, 1000.0);
    pitch.Restart();
    pitch.Step();
    pitch.Step();
    pitch.Step();
    const LfoPoint q = pitch.Step();  // phase 0.075
    EXPECT_NEAR(q.pitchRatio, std::exp2(std::sin(2.0 * std::numbers::pi * 0.075) / 12.0), 1e-12);

    VoiceLfo odd;
    odd.Update(10, 10, 0, 7, 44100.0);
    // A target outside the known ones falls back to 0, the pitch.
    EXPECT_EQ(odd.Target(), 0);
}

// The block form runs its sections on local states between re-evaluations;
// it must match the per-sample form exactly through fades, sweeps and
// the velocity and LFO offsets switching the cutoff tracking on and off.
TEST(VoiceFilter, BlocksMatchSampleBySampleProcessingExactly) {
    struct Step {
        VoiceFilterParams params;
        double velocity;
        int frames;
    };
    VoiceFilterParams lfo = Params(30, 20, 50);
    lfo.lfoTarget = 1;
    lfo.lfoDepth = 60;
    lfo.lowPassResonance = 70;
    lfo.highPassResonance = 40;
    // Lengths such as 90, 77 and 33 are no multiples of 16, so later steps begin between two
    // re-evaluations. Neither filter is restarted between steps, so each step inherits the fades
    // and glides of the one before.
    const Step steps[] = {
        {Params(30, 0, 60), 0.0, 100},  {Params(0, 0, 100), 0.0, 300},  {lfo, 0.0, 90},
        {Params(45, 10, 30), 20.0, 77}, {Params(45, 10, 30), 0.0, 700}, {Params(45, 10, 30), 25.0, 50},
        {Params(0, 0, 100), 35.0, 200}, {Params(0, 0, 100), 0.0, 500},  {Params(60, 0, 20), 0.0, 33}};
    VoiceFilter single = StartedFilter(steps[0].params);
    VoiceFilter block = StartedFilter(steps[0].params);
    int t = 0;
    for (const Step& s : steps) {
        single.Update(s.params);
        block.Update(s.params);
        single.SetVelocityOffset(s.velocity);
        block.SetVelocityOffset(s.velocity);
        std::vector<float> x(static_cast<std::size_t>(s.frames));
        std::vector<double> offsets(x.size());
        for (int i = 0; i < s.frames; ++i, ++t) {
            x[i] = 0.6f * static_cast<float>(std::sin(t * 0.07) + 0.3 * std::sin(t * 1.9));
            offsets[i] = 80.0 * std::sin(t * 0.01);
        }
        // ProcessBlock overwrites x in place, so the per-sample result needs its own copy.
        std::vector<float> y = x;
        for (int i = 0; i < s.frames; ++i) {
            single.SetLfoOffset(offsets[i]);
            y[i] = single.Process(x[i]);
        }
        for (int base = 0; base < s.frames; base += 64) {
            const int n = std::min(64, s.frames - base);
            block.ProcessBlock(x.data() + base, offsets.data() + base, n);
        }
        // t has already run to the end of the step here, so the failing frame is t - s.frames + i.
        for (int i = 0; i < s.frames; ++i) ASSERT_EQ(x[i], y[i]) << t << " " << i;
        // Equal samples alone could hide a state that was not written back after the block; these
        // would differ at once.
        EXPECT_EQ(block.CurrentLowPassIndex(), single.CurrentLowPassIndex());
        EXPECT_EQ(block.LowPassMix(), single.LowPassMix());
        EXPECT_EQ(block.HighPassMix(), single.HighPassMix());
    }
}

}  // namespace
}  // namespace zelk
