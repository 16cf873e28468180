// The 16-bit mono PCM WAV image in which a slot's sample is embedded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk {

inline constexpr size_t kWavHeaderBytes = 44;

struct Int16Sample {
    std::vector<int16_t> samples;
    int32_t sampleRate = 0;

    bool operator==(const Int16Sample&) const = default;
};

// Exactly 44 + 2 x n bytes: RIFF, "fmt " (PCM, 1 channel, 16 bits), "data".
std::vector<uint8_t> EncodeWav16Mono(std::span<const int16_t> samples, int32_t sampleRate);

// Walks the chunks; nothing unless the image holds a usable 16-bit mono PCM
// format, a positive rate and at least one sample.
std::optional<Int16Sample> ParseWav16Mono(const uint8_t* bytes, size_t length);
std::optional<Int16Sample> ParseWavBytes(std::span<const uint8_t> bytes);

// Each value x 2^-15.
std::vector<float> Pcm16ToFloat(const Int16Sample& sample);

}  // namespace zelk
