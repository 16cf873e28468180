// The tonal family, built from partials of whole hertz on the exact sine
// table. Band-limited by construction (no partial above kTopHz), and a sound
// whose partials hold still repeats exactly every second: its loop is one
// such second.
#include <algorithm>
#include <cmath>

#include "tools/factory_content/factory_sounds.h"

namespace zelk::factory {
namespace {

constexpr int kTopHz = 12000;
constexpr int kControlFrames = 32;

const SineTable& Table() {
    static const SineTable table;
    return table;
}

// Adds one partial; its gain is taken every kControlFrames and ramped
// between, so a gain that holds still gives exactly periodic frames.
template <typename Gain>
void AddPartial(Signal& out, int hertz, Gain gain) {
    const SineTable& table = Table();
    double from = gain(0.0);
    for (std::size_t start = 0; start < out.size(); start += kControlFrames) {
        const double to = gain(Seconds(static_cast<int>(start + kControlFrames)));
        const std::size_t end = std::min(out.size(), start + kControlFrames);
        for (std::size_t i = start; i < end; ++i) {
            const double w = static_cast<double>(i - start) / kControlFrames;
            out[i] += (from + (to - from) * w) * table.At(hertz, static_cast<std::int64_t>(i));
        }
        from = to;
    }
}

// A two-pole low-pass response at f for cutoff c.
double LowPassGain(double f, double c) { return 1.0 / std::sqrt(1.0 + std::pow(f / c, 4.0)); }

// 0 -> 1 along a smooth curve over [0, length].
double Rise(double t, double length) {
    const double x = std::clamp(t / length, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// 1 until start, then down to 0 at start + length.
double Release(double t, double start, double length) {
    const double x = std::clamp((t - start) / length, 0.0, 1.0);
    return (1.0 - x) * (1.0 - x);
}

// A sawtooth of partials whose gain also depends on the partial's frequency.
template <typename Gain>
void AddSaw(Signal& out, int hertz, double level, Gain gain) {
    for (int k = 1; k * hertz <= kTopHz; ++k) {
        const double f = static_cast<double>(k * hertz);
        AddPartial(out, k * hertz, [=](double t) { return level / k * gain(f, t); });
    }
}

}  // namespace

Signal MakeBass(int& loopStart, int& loopEnd) {
    // A1: the filter closes over 0.4 s, then the tone holds for a second.
    constexpr double kSettle = 0.4, kLoopAt = 0.6, kLoopSeconds = 1.0, kTail = 0.3;
    Signal s(static_cast<std::size_t>(Frames(kLoopAt + kLoopSeconds + kTail)), 0.0);
    const auto cutoff = [=](double t) {
        const double x = std::clamp(1.0 - t / kSettle, 0.0, 1.0);
        return 450.0 + 2600.0 * x * x * x;
    };
    const auto envelope = [=](double t) { return Rise(t, 0.004) * Release(t, kLoopAt + kLoopSeconds, kTail); };
    AddSaw(s, 55, 0.6, [=](double f, double t) { return LowPassGain(f, cutoff(t)) * envelope(t); });
    AddPartial(s, 55, [=](double t) { return 0.5 * envelope(t); });  // a rounder fundamental
    loopStart = Frames(kLoopAt);
    loopEnd = Frames(kLoopAt + kLoopSeconds);
    return s;
}

Signal MakePad(int& loopStart, int& loopEnd) {
    // A3: three saws a hertz apart beat once a second, so a second loops.
    constexpr double kLoopAt = 0.8, kLoopSeconds = 1.0, kTail = 0.6;
    Signal s(static_cast<std::size_t>(Frames(kLoopAt + kLoopSeconds + kTail)), 0.0);
    const auto envelope = [=](double t) { return Rise(t, 0.7) * Release(t, kLoopAt + kLoopSeconds, kTail); };
    for (int hertz : {219, 220, 221}) {
        AddSaw(s, hertz, 0.4, [=](double f, double t) { return LowPassGain(f, 1600.0) * envelope(t); });
    }
    AddPartial(s, 110, [=](double t) { return 0.3 * envelope(t); });
    loopStart = Frames(kLoopAt);
    loopEnd = Frames(kLoopAt + kLoopSeconds);
    return s;
}

Signal MakePluck() {
    // A3: the higher a partial, the sooner it dies, as on a plucked string.
    Signal s(static_cast<std::size_t>(Frames(1.4)), 0.0);
    AddSaw(s, 220, 1.0, [](double f, double t) {
        const double k = f / 220.0;
        return Rise(t, 0.002) * std::exp(-t * (1.6 + 0.35 * std::pow(k, 1.3)));
    });
    return s;
}

Signal MakeChordStab() {
    // A minor (A3, C4, E4, each within three cents), a quick filter blip.
    Signal s(static_cast<std::size_t>(Frames(0.9)), 0.0);
    for (int hertz : {220, 262, 330}) {
        AddSaw(s, hertz, 0.5, [](double f, double t) {
            return Rise(t, 0.003) * Decay(t, 0.22) * LowPassGain(f, 500.0 + 4500.0 * Decay(t, 0.07));
        });
    }
    return s;
}

Signal MakeBell() {
    // A4 with the inharmonic partials of a small bell, the high ones short.
    struct Mode {
        int hertz;
        double level, decay;
    };
    constexpr Mode kModes[] = {{440, 1.0, 1.8},  {880, 0.5, 1.1},    {1214, 0.45, 0.8},
                               {1790, 0.3, 0.5}, {2376, 0.22, 0.35}, {3520, 0.12, 0.2}};
    Signal s(static_cast<std::size_t>(Frames(2.8)), 0.0);
    for (const Mode& m : kModes) {
        AddPartial(s, m.hertz, [m](double t) { return m.level * Rise(t, 0.002) * Decay(t, m.decay); });
    }
    return s;
}

Signal MakeNoiseSweep() {
    // Noise through a band-pass that rises from 200 Hz to about 8 kHz.
    constexpr double kSeconds = 2.6;
    Signal s(static_cast<std::size_t>(Frames(kSeconds)), 0.0);
    Noise noise(0x53574545u);
    Biquad band, smooth;
    smooth.SetLowPass(11000.0, 0.707);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(static_cast<int>(i));
        if (i % 16 == 0) band.SetBandPass(200.0 * std::pow(2.0, 5.3 * t / kSeconds), 3.0);
        const double level = std::pow(std::sin(kPi * t / kSeconds), 1.5);
        s[i] = smooth.Run(band.Run(noise.Next())) * level;
    }
    return s;
}

}  // namespace zelk::factory
