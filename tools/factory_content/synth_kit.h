// Small, deterministic building blocks for synthesising the factory samples:
// a seeded noise source, an exact sine table, simple filters and the final
// clean-up (DC, fades, peak level, 16-bit values).
#pragma once

#include <cstdint>
#include <vector>

namespace zelk::factory {

// Every factory sample is made at the slot rate, so loading one changes
// nothing but its resolution.
inline constexpr int kFactoryRate = 32000;
inline constexpr double kPeakDb = -1.0;
inline constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

int Frames(double seconds);
double Seconds(int frame);

// xorshift32: the same values on every machine and every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}
    double Next();  // -1..1

private:
    std::uint32_t state_;
};

// One period of a sine over kFactoryRate points: a partial of a whole number
// of hertz read from it repeats exactly every second, which is what makes
// the sustained samples loop without a seam.
class SineTable {
public:
    SineTable();
    double At(std::int64_t hertz, std::int64_t frame) const;

private:
    std::vector<double> table_;
};

// Biquads after the usual cookbook forms.
class Biquad {
public:
    void SetLowPass(double hz, double q);
    void SetHighPass(double hz, double q);
    void SetBandPass(double hz, double q);
    double Run(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double Decay(double t, double seconds);  // exp(-t / seconds)

// Removes any offset with a gentle high-pass (for sounds that do not loop).
void RemoveDc(Signal& s);
// Linear ramps over the first and last frames.
void FadeIn(Signal& s, int frames);
void FadeOut(Signal& s, int frames);
// Scales the signal so that its peak sits at kPeakDb.
void NormalisePeak(Signal& s);
std::vector<std::int16_t> ToPcm16(const Signal& s);

}  // namespace zelk::factory
