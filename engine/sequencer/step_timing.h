// The sequencer's musical grid: step lengths, swing and the six step orders.
// Pure functions; times in beats (quarter notes).
#pragma once

#include <cstdint>

namespace zelk {

double StepLength(std::int32_t resolution) noexcept;
double SwingOffset(std::int64_t stepIndex, std::int32_t resolution, std::int32_t swingPercent) noexcept;
// Directions 0..5: forward, backward, ping_pong, ping_pong_2, random, smart_random;
// any other value plays forward.
std::int32_t StepIndexForDirection(std::int64_t counter, std::int32_t lastStep, std::int32_t direction,
                                   std::int32_t track) noexcept;
std::uint64_t RandomStepHash(std::int64_t counter, std::int32_t track) noexcept;
// n is bounded to 1..64.
std::int32_t SmartRandomStepIndex(std::int64_t counter, std::int32_t n, std::int32_t track) noexcept;

// floor(a / b) and the non-negative remainder, for b > 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline std::int64_t FloorMod(std::int64_t a, std::int64_t b) noexcept {
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

}  // namespace zelk
