// Second-order sections for the voice filter: designs and the per-sample step.
#pragma once

#include <array>

namespace zelk {

struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;

    // Transposed direct form II.
    double Run(double x) noexcept {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
    void Clear() noexcept { s1 = s2 = 0.0; }
    // Another design's coefficients; the states are kept, so the sound runs on.
    void TakeCoefficients(const Biquad& design) noexcept {
        b0 = design.b0;
        b1 = design.b1;
        b2 = design.b2;
        a1 = design.a1;
        a2 = design.a2;
    }
    // States for a constant input x already passed at unity gain.
    void SetSteadyState(double x) noexcept {
        s1 = (b1 + b2 - a1 - a2) * x;
        s2 = (b2 - a2) * x;
    }
};

// Butterworth quality factors of the cascades; the last entry of each takes
// the resonance.
inline constexpr std::array<double, 2> kHighPassQ{0.541196100146197, 1.3065629648763766};
inline constexpr std::array<double, 3> kLowPassQ{0.5176380902050415, 0.7071067811865476, 1.9318516525781366};
inline constexpr double kHighPassResonanceBase = 7.653668647301796;
inline constexpr double kLowPassResonanceBase = 5.176380902050415;
inline constexpr double kMaxQ = 10.0;

double HighPassQ(int section, int resonance) noexcept;
double LowPassQ(int section, int resonance) noexcept;

// Coefficients stored divided by a0; states are left alone.
void NormaliseBiquad(Biquad& q, double b0, double b1, double b2, double a0, double a1, double a2) noexcept;
void DesignHighPass(Biquad& q, double cutoffHz, double quality, double sampleRate) noexcept;
void DesignLowPass(Biquad& q, double cutoffHz, double quality, double sampleRate) noexcept;

}  // namespace zelk
