// Any bytes as an embedded WAV image; what parses must re-encode to itself.
#include <cstdint>
#include <cstdlib>

#include "document/wav16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<zelk::Int16Sample> sample = zelk::ParseWav16Mono(data, size);
    if (!sample) return 0;
    if (sample->samples.empty() || sample->samples.size() > size / 2 || sample->sampleRate <= 0) std::abort();
    const std::vector<uint8_t> image = zelk::EncodeWav16Mono(sample->samples, sample->sampleRate);
    if (zelk::ParseWavBytes(image) != sample) std::abort();
    if (zelk::Pcm16ToFloat(*sample).size() != sample->samples.size()) std::abort();
    return 0;
}
