// The voice filter: a two-section high-pass, a drive gain with hard clipping
// and a three-section low-pass, each faded in and out so nothing clicks.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/sampler/biquad.h"
#include "engine/sampler/filter_designs.h"
#include "engine/sampler/sound_math.h"

namespace zelk {

struct VoiceFilterParams {
    std::int32_t highPass = 0;
    std::int32_t drive = 0;
    std::int32_t lowPass = 100;
    std::int32_t velocityAmount = 0;
    std::int32_t lfoDepth = 0;
    std::int32_t lfoTarget = 0;
    std::int32_t highPassResonance = 0;
    std::int32_t lowPassResonance = 0;
    double sampleRate = 44100.0;

    bool operator==(const VoiceFilterParams&) const = default;
};

class VoiceFilter {
public:
    void Update(const VoiceFilterParams& p) noexcept;
    // The same with the coefficients taken from the slot's shared designs.
    void Update(const VoiceFilterParams& p, SlotFilterDesigns& designs) noexcept;
    void Snap() noexcept;
    float Process(float x) noexcept;
    // The same as Process over x[0..n) in place, with lfoOffsets[i] the LFO
    // offset of sample i; stage by stage, so each loop stays short.
    void ProcessBlock(float* x, const double* lfoOffsets, int n) noexcept;
    // Every section state 0, offsets 0, re-evaluation due; a snap is pending.
    void StartNote() noexcept;

    void SetLfoOffset(double offset) noexcept { lfoOffset_ = offset; }
    static constexpr int kLowPassEvaluationFrames = 16;
    // As bits, the frames of the next piece of up to 64 whose LFO offset can
    // reach the sound: the low-pass re-evaluations (every 16 samples from
    // the countdown on) while the LFO moves the low-pass.
    std::uint64_t LfoReadBits(int frames) const noexcept;
    void SetVelocityOffset(double offset) noexcept { velocityOffset_ = offset; }
    void SetLowPassIndex(int index) noexcept;

    // Read by tests and by the voice.
    int CurrentLowPassIndex() const noexcept { return lpCurrent_; }
    int DesignedLowPassIndex() const noexcept { return lpDesigned_; }
    double SmoothedLowPassIndex() const noexcept { return lpSmoothed_; }
    float LowPassMix() const noexcept { return lpMix_; }
    float HighPassMix() const noexcept { return hpMix_; }

private:
    friend class VoiceBank;  // runs the sections of many voices at once
    void UseLowPassDesign(int index, const LowPassDesign& design) noexcept;
    // The steps both Update forms share: false when p is what they last took.
    bool TakeParams(const VoiceFilterParams& p) noexcept;
    void UpdateDriveAndLowPass(const VoiceFilterParams& p) noexcept;
    float RunHighPass(float x) noexcept;
    float RunDrive(float x) noexcept;
    float RunLowPass(float x) noexcept;
    void ReevaluateLowPass() noexcept;
    void HighPassBlock(float* x, int n) noexcept;
    void LowPassBlock(float* x, const double* lfoOffsets, int n) noexcept;
    void LowPassRun(float* x, int n, bool rising) noexcept;

    VoiceFilterParams last_{};
    bool cached_ = false;
    std::array<Biquad, 2> hp_{};
    std::array<Biquad, 3> lp_{};
    float hpMix_ = 0.0f, hpStep_ = 1.0f, lpMix_ = 0.0f, lpStep_ = 1.0f;
    float driveCurrent_ = 1.0f, driveTarget_ = 1.0f, driveCoef_ = 1.0f;
    std::int32_t lpTarget_ = 100, lpDesigned_ = -1, lpCurrent_ = 100, countdown_ = 0;
    double lfoOffset_ = 0.0, velocityOffset_ = 0.0;
    double lpSmoothed_ = 100.0, lpSmoothCoef_ = 1.0;
    bool snapPending_ = false, hpOn_ = false, driveOn_ = false, lpActive_ = false, lfoDrivesLp_ = false;
    // Bumped whenever the voice's own code may change the sections or the
    // stages (new settings, a snap, a note, its own processing), so a bank
    // keeping the sections in its lanes across renders knows they still hold.
    std::uint32_t edits_ = 0;
};

// Per-sample parts, inline: they run once per voice and output sample.
inline float VoiceFilter::RunHighPass(float x) noexcept {
    if (!hpOn_ && !(hpMix_ > 0.0f)) return x;
    if (hpMix_ <= 0.0f) {
        hp_[0].Clear();
        hp_[1].Clear();
    }
    float y = x;
    for (Biquad& q : hp_) y = static_cast<float>(q.Run(y));
    hpMix_ = RampStep(hpMix_, hpStep_, hpOn_);
    return x + (y - x) * hpMix_;
}

inline float VoiceFilter::RunDrive(float x) noexcept {
    if (!driveOn_ && driveCurrent_ == 1.0f) return x;
    if (driveCurrent_ != driveTarget_) {
        driveCurrent_ += (driveTarget_ - driveCurrent_) * driveCoef_;
        if (std::fabs(driveTarget_ - driveCurrent_) < driveTarget_ * 0.0001f) driveCurrent_ = driveTarget_;
    }
    return std::clamp(driveCurrent_ * x, -1.0f, 1.0f);
}

inline float VoiceFilter::RunLowPass(float x) noexcept {
    if (lpActive_ && (lfoDrivesLp_ || velocityOffset_ > 0.0 || lpSmoothed_ != lpTarget_)) {
        if (countdown_ < 1) ReevaluateLowPass();
        --countdown_;
    }
    bool rising;
    if (lpActive_ && lpCurrent_ < 100) {
        rising = true;
    } else if (lpMix_ > 0.0f) {
        rising = false;
    } else {
        return x;
    }
    if (lpMix_ <= 0.0f)
        for (Biquad& q : lp_) q.SetSteadyState(x);
    float y = x;
    for (Biquad& q : lp_) y = static_cast<float>(q.Run(y));
    lpMix_ = RampStep(lpMix_, lpStep_, rising);
    return x + (y - x) * lpMix_;
}

inline float VoiceFilter::Process(float x) noexcept {
    ++edits_;
    return RunLowPass(RunDrive(RunHighPass(x)));
}

inline std::uint64_t VoiceFilter::LfoReadBits(int frames) const noexcept {
    static_assert(kLowPassEvaluationFrames == 16);
    constexpr std::uint64_t kEvery16 = 0x0001000100010001u;
    const int first = countdown_ < 1 ? 0 : countdown_;
    if (!(lpActive_ && lfoDrivesLp_) || first >= frames || first >= 64) return 0;
    const std::uint64_t within = frames >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << frames) - 1;
    return (kEvery16 << first) & within;
}

inline void VoiceFilter::ProcessBlock(float* x, const double* lfoOffsets, int n) noexcept {
    if (n <= 0) return;
    ++edits_;
    if (hpOn_ || hpMix_ > 0.0f) HighPassBlock(x, n);
    if (driveOn_ || driveCurrent_ != 1.0f)
        for (int i = 0; i < n; ++i) x[i] = RunDrive(x[i]);
    LowPassBlock(x, lfoOffsets, n);
}

}  // namespace zelk
