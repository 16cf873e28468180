// The drum family: pitched bodies with an envelope on their pitch, and
// filtered noise.
#include <cmath>

#include "tools/factory_content/factory_sounds.h"

namespace zelk::factory {
namespace {

// A sine whose frequency follows f(t), from phase 0 so that it starts silent.
template <typename Frequency, typename Level>
void AddSweptSine(Signal& out, Frequency frequency, Level level) {
    // The result is added to what the signal already holds, so several calls layer into one sound.
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(static_cast<int>(i));
        out[i] += std::sin(phase) * level(t);
        // Phase is summed sample by sample because the frequency changes: computing sin(2 * pi *
        // f(t) * t) instead would bend the pitch wrongly during a sweep.
        phase += 2.0 * kPi * frequency(t) / kFactoryRate;
    }
}

template <typename Level>
void AddFilteredNoise(Signal& out, std::uint32_t seed, Biquad first, Biquad second, Level level) {
    // The filters arrive by value and the noise starts from the seed, so each call runs on its own
    // state. The level is applied after both filters, so it shapes their output and not what they
    // are fed.
    Noise noise(seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(static_cast<int>(i));
        out[i] += second.Run(first.Run(noise.Next())) * level(t);
    }
}

// A q of 0.707 gives the flattest pass band, with no peak at the cutoff.
Biquad LowPass(double hz, double q = 0.707) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

Biquad HighPass(double hz, double q = 0.707) {
    Biquad f;
    f.SetHighPass(hz, q);
    return f;
}

Biquad BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

// Metal: a few inharmonic partials above 3 kHz, under bright noise.
Signal MakeHat(double seconds, double decay, std::uint32_t seed) {
    Signal s(static_cast<std::size_t>(Frames(seconds)), 0.0);
    constexpr double kPartials[] = {3150.0, 4270.0, 5880.0, 7130.0, 8420.0, 9760.0};
    for (double hz : kPartials) {
        // Six partials at 0.12 can add up to at most 0.72 of the envelope. Their decay is 0.8 of
        // the noise's, 0.024 against 0.03 for the closed hat, so the noise outlasts them.
        AddSweptSine(
            s, [hz](double) { return hz; }, [decay](double t) { return 0.12 * Decay(t, decay * 0.8); });
    }
    AddFilteredNoise(s, seed, HighPass(6500.0), LowPass(13000.0), [decay](double t) { return Decay(t, decay); });
    return s;
}

}  // namespace

Signal MakeKick() {
    Signal s(static_cast<std::size_t>(Frames(0.55)), 0.0);
    AddSweptSine(
        s, [](double t) { return 48.0 + 120.0 * Decay(t, 0.03); }, [](double t) { return Decay(t, 0.28); });
    // Saturates the body alone: an input of 1 becomes tanh(1.6), about 0.92. The click is added
    // afterwards, so it stays undistorted.
    for (double& x : s) x = std::tanh(1.6 * x);
    AddFilteredNoise(s, 0x4B49434Bu, LowPass(3000.0), LowPass(6000.0), [](double t) { return 0.6 * Decay(t, 0.003); });
    return s;
}

Signal MakeSnare() {
    Signal s(static_cast<std::size_t>(Frames(0.4)), 0.0);
    AddSweptSine(
        s, [](double t) { return 180.0 + 20.0 * Decay(t, 0.01); }, [](double t) { return 0.55 * Decay(t, 0.06); });
    AddSweptSine(
        s, [](double) { return 330.0; }, [](double t) { return 0.3 * Decay(t, 0.04); });
    // The noise has the longest decay, 0.12 against 0.06 and 0.04 for the two tones, so it forms
    // the tail.
    AddFilteredNoise(s, 0x534E4152u, HighPass(1200.0), LowPass(9000.0), [](double t) { return 0.9 * Decay(t, 0.12); });
    return s;
}

Signal MakeClosedHat() { return MakeHat(0.15, 0.03, 0x43484154u); }
Signal MakeOpenHat() { return MakeHat(0.8, 0.2, 0x4F484154u); }

Signal MakeClap() {
    Signal s(static_cast<std::size_t>(Frames(0.45)), 0.0);
    // Three short bursts 11 ms apart, then a longer tail from 31 ms. Overlapping parts add up: at
    // 12 ms the first two both count. The comparisons keep negative times out of Decay.
    const auto level = [](double t) {
        double v = 0.0;
        for (double start : {0.0, 0.011, 0.022}) {
            if (t >= start) v += Decay(t - start, 0.005);
        }
        if (t >= 0.031) v += 0.8 * Decay(t - 0.031, 0.11);
        return v;
    };
    AddFilteredNoise(s, 0x434C4150u, BandPass(1300.0, 1.4), HighPass(600.0), level);
    return s;
}

Signal MakeTom() {
    Signal s(static_cast<std::size_t>(Frames(0.6)), 0.0);
    AddSweptSine(
        s, [](double t) { return 105.0 + 55.0 * Decay(t, 0.05); }, [](double t) { return Decay(t, 0.22); });
    AddFilteredNoise(s, 0x544F4D20u, BandPass(900.0, 1.0), LowPass(5000.0),
                     [](double t) { return 0.25 * Decay(t, 0.02); });
    return s;
}

}  // namespace zelk::factory
