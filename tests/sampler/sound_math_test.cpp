/*
 * Pins the pure functions that turn control values into the numbers the voices use: frequencies,
 * times, filter coefficients, velocity factors, pitch ratios, pan gains and ramp steps. They are
 * called directly with fixed inputs, so no sampler or call order is involved. Tables cover the
 * ends and middle of a range, where the shape of a curve shows, and values beyond it, where
 * clamping does. A change to a curve alters how stored presets sound, which is why the numbers are
 * written out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sampler/biquad.h"
#include "engine/sampler/sound_math.h"

namespace zelk {
namespace {

struct MappingCase {
    const char* name;
    // A plain function pointer, so functions that also need a sample rate go through the small
    // wrappers below.
    double (*map)(int);
    int index;
    double expected;
    double tolerance;
};

// Dividing the length by the same rate turns samples back into seconds, which keeps the expected
// values independent of the rate.
double Release44k(int i) { return ReleaseLength(i, 44100.0) / 44100.0; }
double Attack48k(int i) { return AttackLength(i, 48000.0) / 48000.0; }
double Glide(int t) { return GlideTimeConstant(t); }
double Delay(int i) { return LfoDelaySeconds(i); }

TEST(SoundMath, IndexMappings) {
    // The middle values tell the curves apart. Cutoff is geometric: 200 x sqrt(80) = 1788.85 at
    // 50. Attack, release and glide are quadratic: release 18 is 4 x 0.18^2 = 0.1296 s. LFO delay
    // is linear, 1 s at 50. Drive is even in decibels, 0.24 dB per step.
    const MappingCase cases[] = {
        {"cutoff 0", CutoffHz, 0, 200.0, 1e-9},
        {"cutoff 50", CutoffHz, 50, 1788.854382, 1e-5},
        {"cutoff 99", CutoffHz, 99, 15314.0, 0.1},
        {"cutoff 100", CutoffHz, 100, 16000.0, 1e-9},
        {"cutoff clamps", CutoffHz, 140, 16000.0, 1e-9},
        {"high-pass 0", HighPassHz, 0, 20.0, 1e-9},
        {"high-pass 50", HighPassHz, 50, 400.0, 1e-9},
        {"high-pass 100", HighPassHz, 100, 8000.0, 1e-9},
        {"drive 0", DriveGain, 0, 1.0, 1e-12},
        {"drive 1", DriveGain, 1, 1.028016, 1e-6},
        {"drive 100", DriveGain, 100, 15.848932, 1e-6},
        {"lfo rate 0", LfoRateHz, 0, 0.05, 1e-12},
        {"lfo rate 18", LfoRateHz, 18, 0.153033, 1e-6},
        {"lfo rate 100", LfoRateHz, 100, 25.0, 1e-9},
        {"lfo delay 50", Delay, 50, 1.0, 1e-12},
        {"lfo delay 100", Delay, 100, 2.0, 1e-12},
        {"release 18", Release44k, 18, 0.1296, 1e-12},
        {"release 100", Release44k, 100, 4.0, 1e-12},
        {"attack 100", Attack48k, 100, 2.0, 1e-12},
        {"attack 10", Attack48k, 10, 0.02, 1e-12},
        {"glide 50", Glide, 50, 1.0 / 6.0, 1e-12},
        {"glide 100", Glide, 100, 2.0 / 3.0, 1e-12},
        {"glide above 100", Glide, 150, 2.0 / 3.0, 1e-12},
    };
    for (const MappingCase& c : cases) EXPECT_NEAR(c.map(c.index), c.expected, c.tolerance) << c.name;
}

TEST(SoundMath, QualityFactors) {
    struct Case {
        bool highPass;
        int section;
        int resonance;
        double q;
    };
    // At resonance 0 the factors are those of a Butterworth filter, fourth order for the two
    // high-pass sections and sixth order for the three low-pass ones. Resonance raises just the
    // last section, geometrically up to 10, so 50 gives the square root of the full factor.
    const Case cases[] = {
        {true, 0, 0, 0.541196100146197},
        {true, 1, 0, 1.3065629648763766},
        {true, 0, 100, 0.541196100146197},
        {true, 1, 100, 10.0},
        {true, 1, 50, 1.3065629648763766 * std::sqrt(7.653668647301796)},
        {false, 0, 0, 0.5176380902050415},
        {false, 1, 0, 0.7071067811865476},
        {false, 2, 0, 1.9318516525781366},
        {false, 2, 100, 10.0},
        {false, 1, 100, 0.7071067811865476},
        {false, 2, 50, 1.9318516525781366 * std::sqrt(5.176380902050415)},
    };
    for (const Case& c : cases) {
        const double q = c.highPass ? HighPassQ(c.section, c.resonance) : LowPassQ(c.section, c.resonance);
        EXPECT_NEAR(q, c.q, 1e-9) << c.highPass << " " << c.section << " " << c.resonance;
    }
}

// The transfer function at z = 1, with the leading denominator coefficient normalised to 1. The
// Nyquist version sets z = -1, which flips the sign of b1 and a1.
double DcGain(const Biquad& q) { return (q.b0 + q.b1 + q.b2) / (1.0 + q.a1 + q.a2); }
double NyquistGain(const Biquad& q) { return (q.b0 - q.b1 + q.b2) / (1.0 - q.a1 + q.a2); }

TEST(SoundMath, BiquadDesigns) {
    Biquad lp, hp;
    DesignLowPass(lp, 1000.0, 0.7071, 48000.0);
    DesignHighPass(hp, 1000.0, 0.7071, 48000.0);
    EXPECT_NEAR(DcGain(lp), 1.0, 1e-12);
    EXPECT_NEAR(NyquistGain(lp), 0.0, 1e-12);
    EXPECT_NEAR(DcGain(hp), 0.0, 1e-12);
    EXPECT_NEAR(NyquistGain(hp), 1.0, 1e-12);

    // Above 0.45 x rate every cutoff designs the same sections; a rate of 0 means 44100.
    Biquad a, b, c, d, e;
    // At 22050 Hz the limit is 9922.5 Hz. Index 90 is about 10323 Hz and 99 is higher still, so
    // both are held at the limit, while 89 is about 9880 Hz and stays just below it.
    DesignLowPass(a, CutoffHz(90), 0.7, 22050.0);
    DesignLowPass(b, CutoffHz(99), 0.7, 22050.0);
    DesignLowPass(c, CutoffHz(89), 0.7, 22050.0);
    DesignLowPass(d, 500.0, 0.7, 0.0);
    DesignLowPass(e, 500.0, 0.7, 44100.0);
    EXPECT_EQ(a.b0, b.b0);
    EXPECT_EQ(a.a1, b.a1);
    EXPECT_NE(a.b0, c.b0);
    EXPECT_EQ(d.a2, e.a2);
}

TEST(SoundMath, VelocityCurveAndAmount) {
    struct Case {
        int velocity;
        int amount;
        float factor;
    };
    // The amount works as an exponent, not as a linear blend: velocity 64 gives 0.40921 at 100 and
    // its square root, 0.63970, at 50. Velocity 0 counts as 1 and 200 as 127.
    const Case cases[] = {{127, 100, 1.0f},   {127, 50, 1.0f}, {64, 100, 0.40921f}, {1, 100, 0.12838f},
                          {0, 100, 0.12838f}, {64, 0, 1.0f},   {64, 50, 0.63970f},  {200, 100, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(VelocityAmount(VelocityCurve(c.velocity), c.amount), c.factor, 2e-5)
            << c.velocity << " " << c.amount;
    EXPECT_FLOAT_EQ(NormalisedVelocity(127), 1.0f);
    EXPECT_FLOAT_EQ(NormalisedVelocity(0), 1.0f / 127.0f);
}

TEST(SoundMath, PitchAndBendRatios) {
    struct Case {
        int note, root, coarse, octave, fine;
        bool tracking;
        double ratio;
    };
    // Semitones, octaves and cents add up before one power of two. In the last case 4 + 7
    // semitones, one octave down and 50 cents down give 11/12 - 1 - 1/24. With tracking off the
    // distance from the root is ignored.
    const Case cases[] = {
        {60, 60, 0, 0, 0, true, 1.0},  {72, 60, 0, 0, 0, true, 2.0},
        {48, 60, 0, 0, 0, true, 0.5},  {60, 60, -12, 0, 0, true, 0.5},
        {60, 60, 0, 2, 0, true, 4.0},  {60, 60, 0, 0, 50, true, std::exp2(1.0 / 24.0)},
        {62, 60, 0, 0, 0, false, 1.0}, {64, 60, 7, -1, -50, true, std::exp2(11.0 / 12.0 - 1.0 - 1.0 / 24.0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PitchRatio(c.note, c.root, c.coarse, c.octave, c.fine, c.tracking), c.ratio, 1e-12) << c.note;
    EXPECT_EQ(BendRatio(0.0), 1.0);
    EXPECT_NEAR(BendRatio(1.0), std::exp2(7.0 / 12.0), 1e-12);
    EXPECT_NEAR(BendRatio(-1.0), std::exp2(-7.0 / 12.0), 1e-12);
}

TEST(SoundMath, PanLawsAndRamps) {
    struct PanCase {
        int pan;
        float left;
        float right;
    };
    const PanCase pans[] = {{50, 1.0f, 1.0f}, {0, 1.0f, 0.0f}, {100, 0.0f, 1.0f}, {25, 1.0f, 0.5f}, {75, 0.5f, 1.0f}};
    for (const PanCase& c : pans) {
        // The output pan is a balance: the nearer side stays at 1 and the other falls linearly, so
        // the centre is unity. PanGains keeps constant power instead, with 0.7071 at the centre.
        const StereoGains g = OutputPanGains(c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.pan;
        EXPECT_FLOAT_EQ(g.right, c.right) << c.pan;
    }
    const StereoGains centre = PanGains(50);
    EXPECT_NEAR(centre.left, 0.70710678f, 1e-6);
    EXPECT_NEAR(centre.right, 0.70710678f, 1e-6);
    EXPECT_NEAR(PanGains(0).left, 1.0f, 1e-7);
    EXPECT_NEAR(PanGains(-20).right, 0.0f, 1e-7);
    EXPECT_NEAR(PanGains(100).right, 1.0f, 1e-7);

    // 250 per second means a full ramp takes 4 ms, or 192 samples at 48 kHz. At a rate of 100 the
    // result would be 2.5 and is held at 1, and a rate of 0 counts as 44100.
    EXPECT_DOUBLE_EQ(RampIncrement(48000.0), 250.0 / 48000.0);
    EXPECT_DOUBLE_EQ(RampIncrement(100.0), 1.0);
    EXPECT_DOUBLE_EQ(RampIncrement(0.0), 250.0 / 44100.0);
    EXPECT_FLOAT_EQ(RampStep(0.9f, 0.2f, true), 1.0f);
    EXPECT_FLOAT_EQ(RampStep(0.1f, 0.2f, false), 0.0f);
    EXPECT_FLOAT_EQ(RampStep(0.5f, 0.25f, false), 0.25f);
    // A time of 0 gives a factor of 0, which removes the whole offset in one step. At 50 the time
    // constant is 1/6 s, or 8000 samples, so a 16-sample step multiplies by exp(-0.002).
    EXPECT_DOUBLE_EQ(GlideDecay(0, 48000.0), 0.0);
    EXPECT_NEAR(GlideDecay(50, 48000.0), std::exp(-16.0 / (48000.0 / 6.0)), 1e-12);
}

}  // namespace
}  // namespace zelk
