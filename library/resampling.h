// Sample-rate conversion: box means when the rate falls to half or less,
// linear interpolation otherwise; and the editor's 12-bit re-pitching.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "library/sample_decoding.h"

namespace zelk {

// Longer results are refused (empty) rather than exhausting memory.
inline constexpr uint64_t kMaxResampledSamples = uint64_t{1} << 28;

inline constexpr int kQuantisedMax = 32752;   // 2047 x 16
inline constexpr int kQuantisedMin = -32768;  // -2048 x 16

struct ResamplePlan {
    bool copy = true;  // rates invalid or within 0.5 Hz: values and rate stay
    uint64_t outputLength = 0;
    double step = 1.0;  // source samples per output sample
    uint64_t boxWidth = 1;
    double outputRate = 0.0;
};

ResamplePlan PlanResample(uint64_t inputLength, double sourceRate, double targetRate);

// Output values 0 .. min(plan length, maxOutput) - 1 of the plan, reading
// input values through valueAt(index) for index < inputLength. Shared by
// ResampleBuffer and the sample loader, which reads straight from the file.
template <typename ValueAt>
std::vector<float> ResampleWith(const ValueAt& valueAt, uint64_t inputLength, const ResamplePlan& plan,
                                uint64_t maxOutput) {
    std::vector<float> out;
    if (plan.copy) {
        const uint64_t count = std::min(inputLength, maxOutput);
        out.reserve(count);
        for (uint64_t i = 0; i < count; ++i) out.push_back(valueAt(i));
        return out;
    }
    const uint64_t count = std::min(plan.outputLength, maxOutput);
    out.reserve(count);
    const uint64_t last = inputLength - 1;
    for (uint64_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * plan.step;
        const uint64_t base = std::min(static_cast<uint64_t>(position), last);
        if (plan.boxWidth >= 2) {
            const uint64_t end = std::min(base + plan.boxWidth, inputLength);
            double sum = 0.0;
            for (uint64_t k = base; k < end; ++k) sum += valueAt(k);
            out.push_back(static_cast<float>(sum / static_cast<double>(end - base)));
        } else {
            const double frac = position - static_cast<double>(base);
            const double a = valueAt(base);
            const double b = valueAt(std::min(base + 1, last));
            out.push_back(static_cast<float>(a * (1.0 - frac) + b * frac));
        }
    }
    return out;
}

// A copy keeping the input's rate when the rates are invalid or within
// 0.5 Hz; empty at the target rate when the result would be too long.
FloatSample ResampleBuffer(const FloatSample& input, double targetRate);

// x x 2048 rounded half away from zero, clamped to 12 bits, times 16.
// Not-a-number gives 0.
int16_t QuantiseTo12Bit(float value);

// Re-pitching by source samples per output sample, with 12-bit values; a
// ratio that is not above 0 (or not finite), or fewer than 2 samples, give
// the input unchanged.
std::vector<int16_t> LoFiResample12Bit(std::span<const int16_t> input, double ratio);

}  // namespace zelk
