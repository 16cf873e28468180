// The slot's free-running LFO and the voice's own LFO.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zelk {

// What an LFO gives one output sample: a pitch ratio and a low-pass offset in
// -1..1 (the voice scales it to index steps).
struct LfoPoint {
    double pitchRatio = 1.0;
    double lowPassOffset = 0.0;
};

// Fills buffer[0..frames) from the slot's phase and carries the phase on.
// The buffer grows only when frames exceeds any earlier render. With the
// low-pass as target and reads given, only the frames read get their offset
// (the sine is the cost; the others are left 0): the readers look at the
// offset only where the low-pass re-evaluates. Bit k of *reads stands for
// frame k of every piece of 64; the last frame is always read.
void FillSlotLfoBuffer(std::vector<LfoPoint>& buffer, double& phase, int speed, int depth, int target,
                       double sampleRate, int frames, const std::uint64_t* reads = nullptr) noexcept;
// The same with the phase step per frame given: LfoRateHz(speed) / SafeRate(sampleRate).
void FillSlotLfoBuffer(std::vector<LfoPoint>& buffer, double& phase, double increment, int depth, int target,
                       int frames, const std::uint64_t* reads) noexcept;

// Moves a phase by an amount and drops its integer part once it reaches 1.
inline double AdvanceLfoPhase(double phase, double amount) noexcept {
    const double p = phase + amount;
    return p >= 1.0 ? p - std::floor(p) : p;
}

class VoiceLfo {
public:
    void Update(int speed, int depth, int delay, int target, double sampleRate) noexcept;
    void Restart() noexcept {
        phase_ = 0.0;
        counter_ = 0.0;
        sin_ = 0.0;
        cos_ = 1.0;
    }
    // Recomputes the sine from the phase; the steps in between rotate it,
    // which saves a sin() per sample.
    void Resync() noexcept {
        sin_ = std::sin((2.0 * std::numbers::pi) * phase_);
        cos_ = std::cos((2.0 * std::numbers::pi) * phase_);
    }
    // One sample: the pitch ratio and low-pass offset for it, then the step.
    LfoPoint Step() noexcept;

    double Depth() const noexcept { return depth_; }
    double DelaySamples() const noexcept { return delay_; }
    int Target() const noexcept { return target_; }
    // Moves each time Update takes new settings.
    std::uint32_t Changes() const noexcept { return changes_; }

private:
    friend class VoiceBank;  // steps the LFOs of many voices at once
    int speed_ = 0, depthIndex_ = 0, delayIndex_ = 0, targetIndex_ = 0;
    double sampleRate_ = 0.0;
    bool cached_ = false;
    double increment_ = 0.0, depth_ = 0.0, delay_ = 0.0, inverseDelay_ = 0.0, phase_ = 0.0, counter_ = 0.0;
    double sin_ = 0.0, cos_ = 1.0, stepSin_ = 0.0, stepCos_ = 1.0;
    int target_ = 0;
    std::uint32_t changes_ = 0;
};

inline LfoPoint VoiceLfo::Step() noexcept {
    const double k = counter_;
    phase_ = AdvanceLfoPhase(phase_, increment_);
    counter_ += 1.0;
    LfoPoint out{};
    const double s = sin_;
    sin_ = s * stepCos_ + cos_ * stepSin_;
    cos_ = cos_ * stepCos_ - s * stepSin_;
    if (depth_ > 0.0) {
        const double fade = (delay_ > 0.0 && k < delay_) ? k * inverseDelay_ : 1.0;
        const double w = s * depth_ * fade;
        if (target_ == 1)
            out.lowPassOffset = w;
        else if (target_ == 0)
            out.pitchRatio = std::exp2(w / 12.0);
    }
    return out;
}

}  // namespace zelk
