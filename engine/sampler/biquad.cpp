/*
 * Turns a cutoff, a quality factor and a sample rate into second-order filter coefficients. A
 * resonance setting first becomes the Q of one cascade section, and only the last section responds
 * to it. Both designs share the clamped angle terms and end in the same division by a0.
 */
#include "engine/sampler/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelk {

namespace {

struct Angle {
    double cosW;
    double alpha;
};

Angle DesignAngle(double cutoffHz, double quality, double sampleRate) noexcept {
    const double r = sampleRate > 0.0 ? sampleRate : 44100.0;
    // Keeps the cutoff under Nyquist: at 44100 Hz the highest is 19845 Hz.
    const double f = std::max(std::min(cutoffHz, 0.45 * r), 1.0);
    const double w = 2.0 * std::numbers::pi * f / r;
    return {std::cos(w), std::sin(w) * 0.5 / std::max(quality, 0.01)};
}

// Resonance 0 keeps the base; 100 multiplies it by growth, so 1.9319 * 5.1764 arrives at about 10,
// the cap.
double ResonantQ(double base, double growth, int resonance) noexcept {
    const int r = std::clamp(resonance, 0, 100);
    return std::min(kMaxQ, base * std::pow(growth, r / 100.0));
}

}  // namespace

double HighPassQ(int section, int resonance) noexcept {
    if (section <= 0) return kHighPassQ[0];
    return ResonantQ(kHighPassQ[1], kHighPassResonanceBase, resonance);
}

double LowPassQ(int section, int resonance) noexcept {
    if (section <= 0) return kLowPassQ[0];
    if (section == 1) return kLowPassQ[1];
    return ResonantQ(kLowPassQ[2], kLowPassResonanceBase, resonance);
}

void NormaliseBiquad(Biquad& q, double b0, double b1, double b2, double a0, double a1, double a2) noexcept {
    q.b0 = b0 / a0;
    q.b1 = b1 / a0;
    q.b2 = b2 / a0;
    q.a1 = a1 / a0;
    q.a2 = a2 / a0;
}

void DesignHighPass(Biquad& q, double cutoffHz, double quality, double sampleRate) noexcept {
    const Angle a = DesignAngle(cutoffHz, quality, sampleRate);
    const double b = (1.0 + a.cosW) / 2.0;
    NormaliseBiquad(q, b, -(1.0 + a.cosW), b, 1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void DesignLowPass(Biquad& q, double cutoffHz, double quality, double sampleRate) noexcept {
    const Angle a = DesignAngle(cutoffHz, quality, sampleRate);
    const double b = (1.0 - a.cosW) / 2.0;
    // The b terms and the a terms both sum to 2 - 2 cosW, which gives unity gain for a constant
    // input.
    NormaliseBiquad(q, b, 1.0 - a.cosW, b, 1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

}  // namespace zelk
