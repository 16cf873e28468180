// The voice filter: a two-section high-pass, a drive gain with hard clipping
// and a three-section low-pass, each faded in and out so nothing clicks.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sampler/biquad.h"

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
    void Snap() noexcept;
    float Process(float x) noexcept;
    // Every section state 0, offsets 0, re-evaluation due; a snap is pending.
    void StartNote() noexcept;

    void SetLfoOffset(double offset) noexcept { lfoOffset_ = offset; }
    void SetVelocityOffset(double offset) noexcept { velocityOffset_ = offset; }
    void SetLowPassIndex(int index) noexcept;

    // Read by tests and by the voice.
    bool HoldsParameters() const noexcept { return cached_; }
    int CurrentLowPassIndex() const noexcept { return lpCurrent_; }
    int DesignedLowPassIndex() const noexcept { return lpDesigned_; }
    double SmoothedLowPassIndex() const noexcept { return lpSmoothed_; }
    float LowPassMix() const noexcept { return lpMix_; }
    float HighPassMix() const noexcept { return hpMix_; }
    float DriveGainNow() const noexcept { return driveCurrent_; }
    const Biquad& LowPassSection(int i) const noexcept { return lp_[i]; }
    const Biquad& HighPassSection(int i) const noexcept { return hp_[i]; }

private:
    float RunHighPass(float x) noexcept;
    float RunDrive(float x) noexcept;
    float RunLowPass(float x) noexcept;
    void ReevaluateLowPass() noexcept;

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
};

}  // namespace zelk
