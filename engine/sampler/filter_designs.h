// Coefficient sets every voice of a slot shares: the high-pass pair for the
// slot's settings, designed once per change, and the low-pass sections by
// cutoff index, designed the first time an index is reached. The same
// designs as a voice makes alone, so sharing changes no sample.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/sampler/biquad.h"

namespace zelk {

inline constexpr int kLowPassIndexCount = 100;  // designs 0..99; 100 is the open filter

struct LowPassDesign {
    std::array<Biquad, 3> sections{};
};

class SlotFilterDesigns {
public:
    const std::array<Biquad, 2>& HighPass(std::int32_t highPass, std::int32_t resonance, double rate) noexcept;
    // Inline while the settings hold and the index is designed: asked at
    // every cutoff change of every voice.
    const LowPassDesign& LowPass(int index, std::int32_t resonance, double rate) noexcept {
        if (resonance == lpResonance_ && rate == lpRate_ && index >= 0 && index < kLowPassIndexCount &&
            lpDesigned_[index])
            return lp_[index];
        return DesignLowPass(index, resonance, rate);
    }

    // Whether every section of a designed index has b2 = b0 and b1 = 2 b0
    // exactly, as the lanes' short form needs: found once when designed,
    // kept apart from the sections so asking reads no design.
    bool LowPassSymmetric(int index) const noexcept {
        return lpSymmetric_[std::clamp(index, 0, kLowPassIndexCount - 1)];
    }

private:
    const LowPassDesign& DesignLowPass(int index, std::int32_t resonance, double rate) noexcept;

    std::int32_t hpIndex_ = -1, hpResonance_ = -1;
    double hpRate_ = -1.0;
    std::array<Biquad, 2> hp_{};
    std::int32_t lpResonance_ = -1;
    double lpRate_ = -1.0;
    std::array<bool, kLowPassIndexCount> lpDesigned_{};
    std::array<bool, kLowPassIndexCount> lpSymmetric_{};
    std::array<LowPassDesign, kLowPassIndexCount> lp_{};
};

}  // namespace zelk
