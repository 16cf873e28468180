/*
 * Changes the rate of float samples by a plan made beforehand, and re-pitches 16-bit samples in a
 * single pass. PlanResample chooses between copying, box means and interpolation and fixes the
 * output length; ResampleBuffer then runs ResampleWith on that plan. Both 12-bit paths limit the
 * value before multiplying by 16, which keeps the product inside int16_t.
 */
#include "library/resampling.h"

#include <cmath>

namespace zelk {
namespace {

constexpr double kSameRateTolerance = 0.5;
constexpr float kTwelveBitScale = 2048.0f;
constexpr double kSixteenToTwelveBit = 0.0625;
constexpr int kTwelveBitMin = -2048;
constexpr int kTwelveBitMax = 2047;
constexpr int kTwelveBitStep = 16;  // the low four bits stay clear

bool IsUsableRate(double rate) { return std::isfinite(rate) && rate > 0.0; }

}  // namespace

ResamplePlan PlanResample(uint64_t inputLength, double sourceRate, double targetRate) {
    ResamplePlan plan;
    plan.outputRate = sourceRate;
    // A copy plan keeps outputLength at 0, so callers must test copy before they use the length.
    if (inputLength == 0 || !IsUsableRate(sourceRate) || !IsUsableRate(targetRate)) return plan;
    if (std::fabs(sourceRate - targetRate) < kSameRateTolerance) return plan;
    plan.copy = false;
    plan.outputRate = targetRate;
    const double length = std::ceil(static_cast<double>(inputLength) * targetRate / sourceRate);
    // Compared as a double, because converting one beyond the range of uint64_t is undefined. One
    // above the maximum is the mark ResampleBuffer tests for.
    plan.outputLength = length >= static_cast<double>(kMaxResampledSamples)
                            ? kMaxResampledSamples + 1
                            : std::max<uint64_t>(1, static_cast<uint64_t>(length));
    plan.step = sourceRate / targetRate;
    // Whole source samples are averaged: 44100 to 16000 Hz steps by about 2.76 and averages 2,
    // while 44100 to 32000 Hz steps by about 1.38, gets width 1 and is interpolated.
    plan.boxWidth = plan.step > 1.0 ? static_cast<uint64_t>(std::floor(plan.step)) : 1;
    return plan;
}

FloatSample ResampleBuffer(const FloatSample& input, double targetRate) {
    const ResamplePlan plan = PlanResample(input.samples.size(), input.sampleRate, targetRate);
    if (plan.copy) return input;
    if (plan.outputLength > kMaxResampledSamples) return FloatSample{{}, plan.outputRate};
    const auto valueAt = [&input](uint64_t i) { return input.samples[static_cast<size_t>(i)]; };
    return FloatSample{ResampleWith(valueAt, input.samples.size(), plan, plan.outputLength), plan.outputRate};
}

int16_t QuantiseTo12Bit(float value) {
    const float y = value * kTwelveBitScale;
    if (std::isnan(y)) return 0;
    // Infinities end at these two limits too, before lround could see them.
    if (y >= static_cast<float>(kTwelveBitMax)) return static_cast<int16_t>(kQuantisedMax);
    if (y <= static_cast<float>(kTwelveBitMin)) return static_cast<int16_t>(kQuantisedMin);
    // Multiplied, not shifted: the value may be negative.
    return static_cast<int16_t>(static_cast<int>(std::lround(y)) * kTwelveBitStep);
}

std::vector<int16_t> LoFiResample12Bit(std::span<const int16_t> input, double ratio) {
    const size_t n = input.size();
    // The negated comparison also catches a ratio that is not a number.
    if (!(ratio > 0.0) || !std::isfinite(ratio) || n < 2) return std::vector<int16_t>(input.begin(), input.end());
    const double countValue = std::trunc(static_cast<double>(n) / ratio);
    if (countValue > static_cast<double>(kMaxResampledSamples)) return {};
    const size_t count = std::max<size_t>(1, static_cast<size_t>(countValue));
    std::vector<int16_t> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * ratio;
        const size_t base = std::min(static_cast<size_t>(position), n - 1);
        // The last sample has no right neighbour: with 4 samples and ratio 0.5, position 3.5 takes
        // index 3 for both and holds the final value.
        const size_t next = std::min(base + 1, n - 1);
        const double frac = position - static_cast<double>(base);
        const double mixed = (input[base] * (1.0 - frac) + input[next] * frac) * kSixteenToTwelveBit;
        // Rounding can leave the 12-bit range: 32767 / 16 rounds to 2048, is clamped to 2047 and
        // comes out as 32752.
        const long v = std::clamp(std::lround(mixed), long{kTwelveBitMin}, long{kTwelveBitMax});
        out.push_back(static_cast<int16_t>(v * kTwelveBitStep));
    }
    return out;
}

}  // namespace zelk
