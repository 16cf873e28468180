// VoiceFilter::Update over a slot's shared designs: the same steps as the
// voice's own Update, with each design copied instead of made again.
#include <algorithm>
#include <cmath>

#include "engine/sampler/voice_filter.h"

namespace zelk {

void VoiceFilter::UseLowPassDesign(int index, const LowPassDesign& design) noexcept {
    for (int s = 0; s < 3; ++s) lp_[s].TakeCoefficients(design.sections[s]);
    lpDesigned_ = index;
}

void VoiceFilter::Update(const VoiceFilterParams& p, SlotFilterDesigns& designs) noexcept {
    if (!TakeParams(p)) return;
    const double r = p.sampleRate;
    hpOn_ = p.highPass > 0;
    if (hpOn_) {
        const std::array<Biquad, 2>& hp = designs.HighPass(p.highPass, p.highPassResonance, r);
        for (int s = 0; s < 2; ++s) hp_[s].TakeCoefficients(hp[s]);
    }
    UpdateDriveAndLowPass(p);
    if (lpActive_) {
        const int index = std::min(lpCurrent_, 99);
        UseLowPassDesign(index, designs.LowPass(index, p.lowPassResonance, r));
    }
}

}  // namespace zelk
