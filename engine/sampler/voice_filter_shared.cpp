// VoiceFilter::Update over a slot's shared designs: the same steps as the
// voice's own Update, with each design copied instead of made again.
#include <algorithm>
#include <cmath>

#include "engine/sampler/voice_filter.h"

namespace zelk {

void VoiceFilter::UseLowPassDesign(int index, const LowPassDesign& design) noexcept {
    for (int s = 0; s < 3; ++s) {
        const Biquad& d = design.sections[s];
        Biquad& q = lp_[s];
        q.b0 = d.b0;
        q.b1 = d.b1;
        q.b2 = d.b2;
        q.a1 = d.a1;
        q.a2 = d.a2;
    }
    lpDesigned_ = index;
}

void VoiceFilter::Update(const VoiceFilterParams& p, SlotFilterDesigns& designs) noexcept {
    if (cached_ && p == last_) {
        if (snapPending_) Snap();
        return;
    }
    last_ = p;
    cached_ = true;
    const double r = p.sampleRate;
    hpOn_ = p.highPass > 0;
    if (hpOn_) {
        const std::array<Biquad, 2>& hp = designs.HighPass(p.highPass, p.highPassResonance, r);
        for (int s = 0; s < 2; ++s) {
            hp_[s].b0 = hp[s].b0;
            hp_[s].b1 = hp[s].b1;
            hp_[s].b2 = hp[s].b2;
            hp_[s].a1 = hp[s].a1;
            hp_[s].a2 = hp[s].a2;
        }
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
    lpActive_ = p.lowPass < 100 || p.velocityAmount > 0 || (lfoDrivesLp_ && p.lfoDepth > 0) || lpSmoothed_ != lpTarget_;
    lpCurrent_ = std::clamp(static_cast<int>(std::lround(lpSmoothed_)), 0, 100);
    if (lpActive_) {
        const int index = std::min(lpCurrent_, 99);
        UseLowPassDesign(index, designs.LowPass(index, p.lowPassResonance, r));
    }
}

}  // namespace zelk
