/*
 * Cuts ranges out of 16-bit samples and prepares the copy an export writes. PrepareExportSamples
 * gets the new length from UpsampledCount, then either raises the rate or copies the values as
 * they are, and applies the gain last, in place on its own output.
 */
#include "library/sample_export.h"

#include <algorithm>
#include <cmath>

namespace zelk {

std::vector<std::int16_t> CopySampleRange(std::span<const std::int16_t> samples, std::int64_t from, std::int64_t to) {
    const auto n = static_cast<std::int64_t>(samples.size());
    if (n == 0) return {};
    from = std::clamp<std::int64_t>(from, 0, n - 1);
    // The lower bound from + 1 keeps at least one sample, even for a reversed range: of 10
    // samples, from 7 to 3 gives sample 7 alone.
    to = std::clamp<std::int64_t>(to, std::min(from + 1, n), n);
    return std::vector<std::int16_t>(samples.begin() + from, samples.begin() + to);
}

std::uint64_t UpsampledCount(std::uint64_t n, std::int32_t rate) {
    if (rate <= 0) return n;
    const double exact = static_cast<double>(n) * kExportRate / static_cast<double>(rate);
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::llround(exact)));
}

Int16Sample PrepareExportSamples(std::span<const std::int16_t> samples, std::int32_t rate, std::int32_t gainDb) {
    Int16Sample out;
    out.sampleRate = rate;
    const std::uint64_t n = samples.size();
    const std::uint64_t count = UpsampledCount(n, rate);
    // UpsampledCount gives at least 1 for an empty input at a positive rate, so without n > 0 the
    // loop would run and n - 1 would wrap.
    if (rate >= 1 && rate < kExportRate && n > 0 && count <= kMaxWav16Samples) {
        out.samples.resize(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            // 64-bit products: i x rate overflows 32 bits long before i does.
            const std::uint64_t source = i * static_cast<std::uint64_t>(rate) / kExportRate;
            // Values are repeated, not interpolated: at 22050 Hz, outputs 0 and 1 read source 0,
            // and outputs 2 and 3 read source 1.
            out.samples[i] = samples[std::min(source, n - 1)];
        }
        out.sampleRate = kExportRate;
    } else {
        out.samples.assign(samples.begin(), samples.end());
    }
    if (gainDb != 0) {
        const double factor = std::pow(10.0, gainDb / 20.0);
        for (std::int16_t& value : out.samples) {
            const double scaled = std::round(value * factor);  // halves away from zero
            // Clamped while still a double, as an out-of-range cast is undefined: 20000 at 6 dB
            // scales to about 39905 and becomes 32767.
            value = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
        }
    }
    return out;
}

}  // namespace zelk
