// What a slot's voices take from its settings at every render, worked out
// again only when the settings, the modulation offsets or the rate move:
// the settings change far less often than a render comes.
#pragma once

#include <cstdint>

#include "engine/sampler/sample_region.h"
#include "engine/sampler/slot_settings.h"
#include "engine/sampler/sound_math.h"
#include "engine/sampler/voice_filter.h"

namespace zelk {

struct SlotControl {
    SlotSettings effective{};  // the settings with the modulation added
    VoiceFilterParams filter{};
    SampleRegion region{};  // at the effective loop point
    double releaseLength = 0.0;
    float gainCoef = 1.0f;
    float panLeft = 1.0f, panRight = 1.0f;  // the output pan times the level
    double lfoRateHz = 0.0;
    double lfoIncrement = 0.0;  // the slot LFO's phase step per frame
    // Moves on whenever the values above were made again.
    std::uint64_t generation = 0;
};

class SlotControlCache {
public:
    const SlotControl& Refresh(const SlotSettings& slot, const ModulationOffsets& offsets, double rate) noexcept;
    // The same, with edits counting every change of the settings or the
    // offsets: while it and the rate stay, nothing is compared.
    const SlotControl& Refresh(const SlotSettings& slot, const ModulationOffsets& offsets, double rate,
                               std::uint64_t edits) noexcept {
        if (valid_ && edits == edits_ && rate == rate_) return control_;
        edits_ = edits;
        return Refresh(slot, offsets, rate);
    }
    // The region with the loop point at loopPm (the slot LFO moves it).
    const SampleRegion& RegionAt(std::int32_t loopPm) noexcept;

private:
    bool valid_ = false;
    std::uint64_t edits_ = 0;
    SlotSettings slot_{};
    ModulationOffsets offsets_{};
    double rate_ = 0.0;
    SlotControl control_{};
    std::int32_t movedPm_ = -1;
    SampleRegion moved_{};
};

// A voice's spread gains times its velocity gain, made again only when the
// note's values or the slot's velocity amount move.
class VoiceGainCache {
public:
    StereoGains Get(std::int32_t spreadOffset, float velocityCurve, std::int32_t velocityAmount) noexcept {
        if (!valid_ || spreadOffset != spread_ || velocityCurve != curve_ || velocityAmount != amount_) {
            valid_ = true;
            spread_ = spreadOffset;
            curve_ = velocityCurve;
            amount_ = velocityAmount;
            const StereoGains g = PanGains(spreadOffset + 50);
            const float h = VelocityAmount(velocityCurve, velocityAmount);
            gains_ = {g.left * h, g.right * h};
        }
        return gains_;
    }

private:
    bool valid_ = false;
    std::int32_t spread_ = 0, amount_ = 0;
    float curve_ = 0.0f;
    StereoGains gains_{};
};

}  // namespace zelk
