// The sequencer's part of the saved state: track offsets, the last snapshot
// it was given and the bytes it keeps from the last blob it read.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk {

class Sequencer;

inline constexpr std::uint32_t kSequencerBlobCode = 0x5A4B5331;  // "ZKS1"
inline constexpr std::uint32_t kSequencerBlobVersion = 1;

// Appends the blob; takes the sequencer's snapshot mutex.
void WriteSequencerBlob(Sequencer& sequencer, std::vector<std::uint8_t>& out);
// All or nothing: false, with nothing changed, unless every part is present.
bool ReadSequencerBlob(Sequencer& sequencer, const std::uint8_t* bytes, std::int64_t length);

}  // namespace zelk
