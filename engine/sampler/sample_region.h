// The played stretch of a slot's sample, in samples, as note starts and
// rendering compute it from the effective settings.
#pragma once

#include <cstdint>

namespace zelk {

struct SlotSettings;

struct SampleRegion {
    double start = 0.0;
    double end = 0.0;
    double loopPosition = 0.0;
    bool reverse = false;
    bool loopOn = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
    double crossfade = 0.0;
};

// sample_start_smpl + round(pm / 1000 of the region) + offset, kept inside
// the region; summed in 64 bits so large offsets cannot wrap.
double RegionPoint(const SlotSettings& s, std::int32_t pm, std::int32_t offset) noexcept;

// loopPm overrides the settings' loop point (the slot LFO moves it).
SampleRegion ComputeSampleRegion(const SlotSettings& s, std::int32_t loopPm) noexcept;
SampleRegion ComputeSampleRegion(const SlotSettings& s) noexcept;

}  // namespace zelk
