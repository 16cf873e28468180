// The samples a WAV export writes: a slot's sample, or a range of it,
// brought up to 44100 Hz by nearest-sample lookup and with its gain baked in.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "document/wav16.h"

namespace zelk {

inline constexpr std::int32_t kExportRate = 44100;
// The largest sample count whose 16-bit mono WAV file still fits the 32-bit
// RIFF size field.
inline constexpr std::uint64_t kMaxWav16Samples = (std::uint64_t{0xFFFFFFFF} - kWavHeaderBytes) / 2;

// Samples from..to (exclusive), both clamped to the input; empty for no input.
std::vector<std::int16_t> CopySampleRange(std::span<const std::int16_t> samples, std::int64_t from, std::int64_t to);

// A copy at the given rate; a rate of 1..44099 Hz is raised to 44100 Hz
// unless the result would not fit a WAV file, in which case the rate stays.
// A non-zero gain multiplies every value by 10^(gain / 20), rounded half
// away from zero and clamped to 16 bits.
Int16Sample PrepareExportSamples(std::span<const std::int16_t> samples, std::int32_t rate, std::int32_t gainDb);

// The length the rate change gives: n x 44100 / rate rounded, at least 1.
std::uint64_t UpsampledCount(std::uint64_t n, std::int32_t rate);

}  // namespace zelk
