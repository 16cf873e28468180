/*
 * Caches filter coefficients by the settings they were made from. The high-pass pair is redone as
 * soon as a setting differs. Low-pass sets are made one index at a time, and a new resonance or
 * rate invalidates them all.
 */
#include "engine/sampler/filter_designs.h"

#include <algorithm>

#include "engine/sampler/sound_math.h"

namespace zelk {

const std::array<Biquad, 2>& SlotFilterDesigns::HighPass(std::int32_t highPass, std::int32_t resonance,
                                                         double rate) noexcept {
    if (highPass != hpIndex_ || resonance != hpResonance_ || rate != hpRate_) {
        hpIndex_ = highPass;
        hpResonance_ = resonance;
        hpRate_ = rate;
        const double f = HighPassHz(highPass);
        for (int s = 0; s < 2; ++s) DesignHighPass(hp_[s], f, HighPassQ(s, resonance), rate);
    }
    return hp_;
}

namespace {

// b1 = 2 b0 and b2 = b0, exactly; a NaN never matches.
bool SymmetricLowPass(const LowPassDesign& d) noexcept {
    for (const Biquad& b : d.sections)
        if (!(b.b1 == 2.0 * b.b0 && b.b2 == b.b0)) return false;
    return true;
}

}  // namespace

const LowPassDesign& SlotFilterDesigns::DesignLowPass(int index, std::int32_t resonance, double rate) noexcept {
    if (resonance != lpResonance_ || rate != lpRate_) {
        lpResonance_ = resonance;
        lpRate_ = rate;
        // Only the flags are dropped; each index is redesigned when next asked for, so a change
        // never costs all 100 designs at once.
        lpDesigned_.fill(false);
    }
    // The inline lookup sends out-of-range indices here too: 100 gets design 99.
    const int i = std::clamp(index, 0, kLowPassIndexCount - 1);
    if (!lpDesigned_[i]) {
        const double f = CutoffHz(i);
        for (int s = 0; s < 3; ++s) zelk::DesignLowPass(lp_[i].sections[s], f, LowPassQ(s, resonance), rate);
        lpSymmetric_[i] = SymmetricLowPass(lp_[i]);
        lpDesigned_[i] = true;
    }
    return lp_[i];
}

}  // namespace zelk
