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

}  // namespace zelk
