// The flat exchange form of a SequencerImage: 11,112 signed 32-bit integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sequencer/sequencer_image.h"

namespace zelk {

inline constexpr std::size_t kSnapshotIntCount = 11112;
// 'Z' in the most significant byte.
inline constexpr std::int32_t kSnapshotCode = ('Z' << 24) | ('L' << 16) | ('K' << 8) | '1';

// The caller's check before anything decodes a snapshot from outside.
bool IsAcceptableSnapshot(const std::int32_t* snapshot, std::size_t count) noexcept;

// The encoder's one allocation is the returned list.
std::vector<std::int32_t> EncodeSequencerSnapshot(const SequencerImage& image);
// Overwrites the image, clamping every value into its range. Reads indices
// 1..11,111 only; call after IsAcceptableSnapshot.
void DecodeSequencerSnapshot(std::int32_t activeTrackCount, const std::int32_t* snapshot,
                             SequencerImage& image) noexcept;

}  // namespace zelk
