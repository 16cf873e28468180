#include "engine/sampler/voice_filter.h"

#include <algorithm>
#include <cmath>

#include "engine/sampler/sound_math.h"

namespace zelk {

void VoiceFilter::SetLowPassIndex(int index) noexcept {
    const double f = CutoffHz(index);
    for (int s = 0; s < 3; ++s) DesignLowPass(lp_[s], f, LowPassQ(s, last_.lowPassResonance), last_.sampleRate);
    lpDesigned_ = index;
}

void VoiceFilter::Update(const VoiceFilterParams& p) noexcept {
    if (cached_ && p == last_) {
        if (snapPending_) Snap();
        return;
    }
    last_ = p;
    cached_ = true;
    const double r = p.sampleRate;
    hpOn_ = p.highPass > 0;
    if (hpOn_) {
        const double f = HighPassHz(p.highPass);
        for (int s = 0; s < 2; ++s) DesignHighPass(hp_[s], f, HighPassQ(s, p.highPassResonance), r);
    }
    driveOn_ = p.drive > 0;
    driveTarget_ = static_cast<float>(DriveGain(p.drive));
    driveCoef_ = static_cast<float>(OnePoleCoefficient3ms(r));
    lpTarget_ = ClampIndex(p.lowPass);
    lpSmoothCoef_ = r > 0.0 ? 1.0 - std::exp(-kOnePoleRate3msPer16 / r) : 1.0;
    countdown_ = 0;
    lfoDrivesLp_ = p.lfoTarget == 1;
    hpStep_ = lpStep_ = static_cast<float>(RampIncrement(r));
    if (snapPending_) Snap();
    lpActive_ = p.lowPass < 100 || p.velocityAmount > 0 || (lfoDrivesLp_ && p.lfoDepth > 0) ||
                lpSmoothed_ != lpTarget_;
    lpCurrent_ = std::clamp(static_cast<int>(std::lround(lpSmoothed_)), 0, 100);
    if (lpActive_) SetLowPassIndex(std::min(lpCurrent_, 99));
}

void VoiceFilter::Snap() noexcept {
    lpCurrent_ = lpTarget_;
    lpSmoothed_ = lpTarget_;
    hpMix_ = hpOn_ ? 1.0f : 0.0f;
    lpMix_ = lpTarget_ < 100 ? 1.0f : 0.0f;
    driveCurrent_ = driveTarget_;
    snapPending_ = false;
    // A jump of the index must also move the sections: without LFO or
    // velocity nothing would redesign them later.
    if (cached_ && lpActive_ && std::min(lpCurrent_, 99) != lpDesigned_) SetLowPassIndex(std::min(lpCurrent_, 99));
}

void VoiceFilter::StartNote() noexcept {
    for (Biquad& q : hp_) q.Clear();
    for (Biquad& q : lp_) q.Clear();
    countdown_ = 0;
    lfoOffset_ = 0.0;
    velocityOffset_ = 0.0;
    snapPending_ = true;
    if (cached_) Snap();
}

float VoiceFilter::RunHighPass(float x) noexcept {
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

float VoiceFilter::RunDrive(float x) noexcept {
    if (!driveOn_ && driveCurrent_ == 1.0f) return x;
    if (driveCurrent_ != driveTarget_) {
        driveCurrent_ += (driveTarget_ - driveCurrent_) * driveCoef_;
        if (std::fabs(driveTarget_ - driveCurrent_) < driveTarget_ * 0.0001f) driveCurrent_ = driveTarget_;
    }
    return std::clamp(driveCurrent_ * x, -1.0f, 1.0f);
}

void VoiceFilter::ReevaluateLowPass() noexcept {
    lpSmoothed_ += (lpTarget_ - lpSmoothed_) * lpSmoothCoef_;
    if (std::fabs(lpTarget_ - lpSmoothed_) < 0.5) lpSmoothed_ = lpTarget_;
    double f = lpSmoothed_ + velocityOffset_;
    if (lfoDrivesLp_) f += lfoOffset_;
    lpCurrent_ = static_cast<int>(std::clamp(std::lround(f), 0L, 100L));
    const int design = std::min(lpCurrent_, 99);
    if (design != lpDesigned_) SetLowPassIndex(design);
    countdown_ = 16;
}

float VoiceFilter::RunLowPass(float x) noexcept {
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

float VoiceFilter::Process(float x) noexcept { return RunLowPass(RunDrive(RunHighPass(x))); }

}  // namespace zelk
