/*
 * The signal tools behind the factory sounds: time conversion, noise, sines, filters and the final
 * clean-up steps. Noise and Biquad carry state from one call to the next, so a filter must get its
 * frames in order and a new signal needs a fresh one. The clean-up functions change the signal in
 * place; ToPcm16 makes the 16-bit copy at the end.
 */
#include "tools/factory_content/synth_kit.h"

#include <algorithm>
#include <cmath>

namespace zelk::factory {

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kFactoryRate)); }
double Seconds(int frame) { return static_cast<double>(frame) / kFactoryRate; }

// The state must not start at zero: shifts and XORs would keep it there, and every value would be
// -1.
double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

SineTable::SineTable() : table_(kFactoryRate) {
    for (int i = 0; i < kFactoryRate; ++i) table_[static_cast<std::size_t>(i)] = std::sin(2.0 * kPi * i / kFactoryRate);
}

double SineTable::At(std::int64_t hertz, std::int64_t frame) const {
    // Whole hertz land exactly on a table entry, and kFactoryRate frames later on the same one, so
    // the sine repeats without drift.
    std::int64_t index = (hertz * frame) % kFactoryRate;
    if (index < 0) index += kFactoryRate;
    return table_[static_cast<std::size_t>(index)];
}

// Only the coefficients change; the past samples stay, so a filter can be retuned in mid-signal.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowPass(double hz, double q) {
    const double w = 2.0 * kPi * hz / kFactoryRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetHighPass(double hz, double q) {
    const double w = 2.0 * kPi * hz / kFactoryRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetBandPass(double hz, double q) {
    const double w = 2.0 * kPi * hz / kFactoryRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

double Biquad::Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double Decay(double t, double seconds) { return std::exp(-t / seconds); }

void RemoveDc(Signal& s) {
    Biquad highPass;
    highPass.SetHighPass(20.0, 0.707);
    for (double& x : s) x = highPass.Run(x);
}

void FadeIn(Signal& s, int frames) {
    const int n = std::min(frames, static_cast<int>(s.size()));
    // Dividing by frames, not n, keeps the slope: a signal shorter than the fade gets only the
    // ramp's beginning.
    for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] *= static_cast<double>(i) / frames;
}

void FadeOut(Signal& s, int frames) {
    const int size = static_cast<int>(s.size());
    const int n = std::min(frames, size);
    for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(size - 1 - i)] *= static_cast<double>(i) / frames;
}

void NormalisePeak(Signal& s) {
    double peak = 0.0;
    for (double x : s) peak = std::max(peak, std::fabs(x));
    // Silence has no peak to scale by and would divide by zero.
    if (peak <= 0.0) return;
    const double gain = std::pow(10.0, kPeakDb / 20.0) / peak;
    for (double& x : s) x *= gain;
}

std::vector<std::int16_t> ToPcm16(const Signal& s) {
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Clamped before the cast, as values outside 16 bits would not survive it: 1.2 gives 39320
        // and becomes 32767.
        const double v = std::clamp(std::round(s[i] * 32767.0), -32768.0, 32767.0);
        out[i] = static_cast<std::int16_t>(v);
    }
    return out;
}

}  // namespace zelk::factory
