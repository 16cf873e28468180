/*
 * Turns a slot's per-mille positions and sample offsets into absolute start, end and loop points,
 * then derives from them the play direction, the loop bounds and a crossfade length that fits.
 */
#include "engine/sampler/sample_region.h"

#include <algorithm>
#include <cmath>

#include "engine/sampler/slot_settings.h"

namespace zelk {

double RegionPoint(const SlotSettings& s, std::int32_t pm, std::int32_t offset) noexcept {
    const std::int64_t first = s.sample_start_smpl;
    const std::int64_t last = s.sample_end_smpl;
    // With bounds 1000 and 5000, a pm of 250 gives r = 1000, and an offset of 10 then lands on
    // 2010.
    const std::int64_t r = std::llround(pm * 0.001 * static_cast<double>(last - first));
    // Ordered bounds: a start point past the end point must not make the
    // clamp undefined.
    const std::int64_t lo = std::min(first, last), hi = std::max(first, last);
    return static_cast<double>(std::clamp(first + r + offset, lo, hi));
}

SampleRegion ComputeSampleRegion(const SlotSettings& s, std::int32_t loopPm) noexcept {
    SampleRegion g;
    g.start = RegionPoint(s, s.sample_start_pm, s.sample_start_offset_smpl);
    g.end = RegionPoint(s, s.sample_end_pm, s.sample_end_offset_smpl);
    g.loopPosition = RegionPoint(s, loopPm, s.sample_loop_offset_smpl);
    g.reverse = g.end < g.start;
    g.loopStart = std::min(g.loopPosition, g.end);
    g.loopEnd = std::max(g.loopPosition, g.end);
    g.loopOn = s.loop_mode != 0 && g.loopEnd - g.loopStart > 0.0;
    if (g.loopOn && s.loop_crossfade_perc > 0) {
        // Forward play fades with material below the loop, reverse play with material above it.
        // For start 0, end 1000, loop point 600 and 50 percent, the limits are 500, 200 and 600,
        // so the crossfade is 200.
        const double outside = g.reverse ? std::max(0.0, s.sample_length_smpl - g.loopEnd) : g.loopStart;
        g.crossfade = std::min({std::fabs(g.end - g.start) * s.loop_crossfade_perc / 100.0,
                                (g.loopEnd - g.loopStart) / 2.0, std::max(0.0, outside)});
    }
    return g;
}

SampleRegion ComputeSampleRegion(const SlotSettings& s) noexcept { return ComputeSampleRegion(s, s.sample_loop_pm); }

}  // namespace zelk
