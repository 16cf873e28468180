// Any bytes as a user's WAV file: decoding and conversion never crash, and
// what they give agrees with the file's own layout.
#include <cstdint>
#include <cstdlib>

#include "document/wav16.h"
#include "library/sample_decoding.h"

namespace {

constexpr int kLimitSeconds = 1;  // short, so each run stays fast
constexpr int32_t kTargetRate = 32000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int channelChoice = static_cast<int>(size % 4);
    zelk::WavLayout layout;
    const zelk::WavStatus status = zelk::InspectWav(data, size, layout);
    const std::optional<zelk::FloatSample> decoded = zelk::DecodeWavToMono(data, size, channelChoice);
    if (decoded.has_value() != (status == zelk::WavStatus::kOk)) std::abort();
    if (!decoded) return 0;
    const uint64_t frameBytes = uint64_t{layout.channels} * (layout.bitsPerValue / 8u);
    if (decoded->samples.size() != layout.frameCount || layout.frameCount == 0) std::abort();
    if (layout.dataOffset + layout.frameCount * frameBytes > size) std::abort();

    const std::optional<zelk::ConvertedSample> converted =
        zelk::LoadAndConvertSample(data, size, channelChoice, kLimitSeconds, kTargetRate);
    if (!converted) std::abort();  // a decodable file always leaves at least one sample
    if (converted->sampleCount == 0 || converted->sampleCount > kTargetRate * kLimitSeconds) std::abort();
    if (converted->truncated != (layout.frameCount > zelk::RoundedSampleLimit(layout.sampleRate, kLimitSeconds))) {
        std::abort();
    }
    const std::optional<zelk::Int16Sample> image = zelk::ParseWavBytes(converted->wavBytes);
    if (!image || image->samples.size() != converted->sampleCount || image->sampleRate != kTargetRate) std::abort();
    for (int16_t word : image->samples) {
        if (word % 16 != 0) std::abort();
    }
    return 0;
}
