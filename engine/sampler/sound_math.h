// Mappings of the 0..100 sound settings to physical units, and the gain,
// velocity and pitch laws shared by note starts, voices and rendering.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zelk {

inline constexpr double kOnePoleRate3ms = 1000.0 / 3.0;        // 1 / 3 ms
inline constexpr double kOnePoleRate3msPer16 = 16000.0 / 3.0;  // the 3 ms pole taken 16 samples at a time
inline constexpr double kRampRate4ms = 250.0;                  // 1 / 4 ms
inline constexpr double kGlideSecondsPerIndexSquared = 1.0 / 15000.0;
inline constexpr double kBendSemitones = 7.0;

constexpr int ClampIndex(int i) noexcept { return i < 0 ? 0 : (i > 100 ? 100 : i); }
constexpr double SafeRate(double r) noexcept { return r > 0.0 ? r : 44100.0; }

inline double CutoffHz(int i) noexcept { return 200.0 * std::pow(80.0, ClampIndex(i) / 100.0); }
inline double HighPassHz(int i) noexcept { return 20.0 * std::pow(400.0, ClampIndex(i) / 100.0); }
inline double DriveGain(int i) noexcept { return std::pow(10.0, ClampIndex(i) * 0.012); }
inline double LfoRateHz(int i) noexcept { return 0.05 * std::pow(500.0, ClampIndex(i) / 100.0); }
constexpr double LfoDelaySeconds(int i) noexcept { return ClampIndex(i) * 0.02; }

constexpr double AttackLength(int i, double rate) noexcept {
    const double c = ClampIndex(i);
    return c * c * 0.0002 * rate;
}
constexpr double ReleaseLength(int i, double rate) noexcept {
    const double c = ClampIndex(i);
    return c * c * 0.0004 * rate;
}
constexpr double GlideTimeConstant(int t) noexcept {
    const double c = t > 100 ? 100 : t;
    return c * c * kGlideSecondsPerIndexSquared;
}
// Factor applied to the glide offset every 16 samples; 0 for no glide.
inline double GlideDecay(int t, double rate) noexcept {
    const double tau = GlideTimeConstant(t) * rate;
    return tau > 0.0 ? std::exp(-16.0 / tau) : 0.0;
}

inline double DbGain(double db) noexcept { return std::pow(10.0, db * 0.05); }

struct StereoGains {
    float left;
    float right;
};

// Output pan 0..100: both sides full at the centre, the far side fading to 0.
inline StereoGains OutputPanGains(int p) noexcept {
    return {static_cast<float>(std::min(1.0, (1.0 - p / 100.0) * 2.0)), static_cast<float>(std::min(1.0, p * 0.02))};
}

// Constant-power law over q 0..100 (a signed spread plus 50).
inline StereoGains PanGains(int q) noexcept {
    const double angle = std::clamp(q, 0, 100) * std::numbers::pi / 200.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

constexpr int ClampVelocity(int v) noexcept { return v < 1 ? 1 : (v > 127 ? 127 : v); }

inline float VelocityCurve(int v) noexcept {
    const double x = 1.0 - ClampVelocity(v) / 127.0;
    return static_cast<float>(std::pow(10.0, -0.9 * std::pow(x, 1.2)));
}

inline float VelocityAmount(float curve, int amount) noexcept {
    if (amount < 1) return 1.0f;
    if (amount > 99) return curve;
    return static_cast<float>(std::pow(static_cast<double>(curve), amount / 100.0));
}

constexpr float NormalisedVelocity(int v) noexcept { return static_cast<float>(ClampVelocity(v)) / 127.0f; }

// Per-sample step of a 4 ms linear fade.
constexpr double RampIncrement(double rate) noexcept {
    if (rate <= 0.0) return kRampRate4ms / 44100.0;
    return rate * 0.004 > 1.0 ? kRampRate4ms / rate : 1.0;
}

constexpr float RampStep(float mix, float step, bool up) noexcept {
    const float m = up ? mix + step : mix - step;
    return m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m);
}

// Playback ratio of a note; keyTracking false plays every note at the root.
inline double PitchRatio(int note, int rootKey, int coarse, int octave, int fine, bool keyTracking) noexcept {
    const double semis = (keyTracking ? note - rootKey : 0) + coarse;
    return std::exp2(semis / 12.0 + octave + fine / 1200.0);
}

inline double BendRatio(double bend) noexcept { return bend == 0.0 ? 1.0 : std::exp2(bend * kBendSemitones / 12.0); }

// One-pole coefficient for a 3 ms time constant; 1 (no smoothing) without a rate.
inline double OnePoleCoefficient3ms(double rate) noexcept {
    return rate > 0.0 ? 1.0 - std::exp(-kOnePoleRate3ms / rate) : 1.0;
}

}  // namespace zelk
