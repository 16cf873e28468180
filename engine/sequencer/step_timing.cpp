/*
 * Computes step lengths, swing delays and step positions, keeping no state between calls. The
 * random orders come from hashing the counter and the track, so the same arguments give the same
 * step again and playback can jump to any counter. Counters below zero are folded into range by
 * floor division and remainder.
 */
#include "engine/sequencer/step_timing.h"

#include <algorithm>

#include "engine/sequencer/sequencer_limits.h"

namespace zelk {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kCycleSalt = 0xD1B54A32D192ED03ull;
constexpr std::uint64_t kStepSalt = 0x94D049BB133111EBull;

struct ResolutionParts {
    std::int32_t base;
    std::int32_t kind;
};

ResolutionParts SplitResolution(std::int32_t resolution) noexcept {
    // 116 splits into base 16 and kind 1. The base is at least 1 because the step length divides
    // by it.
    return {std::max(resolution % 100, 1), resolution / 100};
}

std::uint64_t SplitMixFinal(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

std::uint64_t TrackSalt(std::int32_t track) noexcept {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(track) + 1) * kGolden;
}

}  // namespace

double StepLength(std::int32_t resolution) noexcept {
    const ResolutionParts r = SplitResolution(resolution);
    // Kind 1 makes a step half as long again, kind 2 two thirds as long: 16, 116 and 216 give
    // 0.25, 0.375 and about 0.167 beats.
    if (r.kind == 1) return 6.0 / r.base;
    if (r.kind == 2) return 2.6666666666666665 / r.base;
    return 4.0 / r.base;
}

double SwingOffset(std::int64_t stepIndex, std::int32_t resolution, std::int32_t swingPercent) noexcept {
    const ResolutionParts r = SplitResolution(resolution);
    if (swingPercent <= kMinSwingPercent || r.kind == 1 || r.kind == 2 || 32 % r.base != 0) return 0.0;
    // Reduce first so the product cannot overflow.
    const std::int64_t sixteenth = FloorMod(stepIndex, 4) * (32 / r.base);
    // The position counts thirty-second notes within a group of four steps. Base 16 delays steps 1
    // and 3, base 32 step 2, and base 8 or coarser none.
    if (sixteenth % 4 != 2) return 0.0;
    return (std::min(swingPercent, kMaxSwingPercent) - kMinSwingPercent) * 0.005;
}

std::int32_t StepIndexForDirection(std::int64_t counter, std::int32_t lastStep, std::int32_t direction,
                                   std::int32_t track) noexcept {
    const std::int64_t n = std::max<std::int32_t>(lastStep, 1);
    const std::int64_t r = FloorMod(counter, n);
    switch (direction) {
        case 1:
            return static_cast<std::int32_t>(n - 1 - r);
        case 2: {
            // With n = 1 the period 2n - 2 would be 0, and a remainder by zero is undefined.
            if (n < 2) return 0;
            const std::int64_t m = FloorMod(counter, 2 * n - 2);
            // n = 4 gives 0 1 2 3 2 1; the next case plays both ends twice, 0 1 2 3 3 2 1 0.
            return static_cast<std::int32_t>(m < n ? m : 2 * n - 2 - m);
        }
        case 3: {
            const std::int64_t m = FloorMod(counter, 2 * n);
            return static_cast<std::int32_t>(m < n ? m : 2 * n - 1 - m);
        }
        case 4:
            return static_cast<std::int32_t>(RandomStepHash(counter, track) % static_cast<std::uint64_t>(n));
        case 5:
            return SmartRandomStepIndex(counter, static_cast<std::int32_t>(std::min<std::int64_t>(n, kSeqMaxSteps)),
                                        track);
        default:
            return static_cast<std::int32_t>(r);
    }
}

std::uint64_t RandomStepHash(std::int64_t counter, std::int32_t track) noexcept {
    const std::uint64_t x = static_cast<std::uint64_t>(counter) + TrackSalt(track);
    return SplitMixFinal(x) & ~(1ull << 63);
}

std::int32_t SmartRandomStepIndex(std::int64_t counter, std::int32_t n, std::int32_t track) noexcept {
    const std::int32_t steps = std::clamp(n, 1, kSeqMaxSteps);
    const std::int64_t cycle = FloorDiv(counter, steps);
    const std::int64_t position = FloorMod(counter, steps);
    // The seed stays fixed for a whole cycle, so sorting the steps by their keys gives one
    // shuffled order in which each step comes once. With 4 steps, counter 6 reads position 2 of
    // cycle 1.
    const std::uint64_t seed =
        static_cast<std::uint64_t>(cycle) + TrackSalt(track) + static_cast<std::uint64_t>(steps + 1) * kCycleSalt;
    struct Keyed {
        std::uint64_t key;
        std::int32_t step;
    };
    Keyed order[kSeqMaxSteps];
    for (std::int32_t k = 0; k < steps; ++k) {
        const Keyed item{SplitMixFinal(seed + static_cast<std::uint64_t>(k + 1) * kStepSalt), k};
        // Insertion keeps (key, step) ascending; steps arrive in rising order.
        std::int32_t j = k;
        while (j > 0 && order[j - 1].key > item.key) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = item;
    }
    return order[position].step;
}

}  // namespace zelk
