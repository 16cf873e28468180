// Any words as a scene snapshot: the decoder clamps whatever it is given
// into an image that encodes and decodes to itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/sequencer/snapshot_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::int32_t activeTracks = static_cast<std::int8_t>(data[0]);
    // The words the input holds, the rest zero, as a snapshot of full size.
    std::vector<std::int32_t> words(zelk::kSnapshotIntCount, 0);
    std::memcpy(words.data(), data + 1, std::min(size - 1, words.size() * sizeof(std::int32_t)));
    words[0] = zelk::kSnapshotCode;
    if (!zelk::IsAcceptableSnapshot(words.data(), words.size())) std::abort();
    auto image = std::make_unique<zelk::SequencerImage>();
    zelk::DecodeSequencerSnapshot(activeTracks, words.data(), *image);
    const std::vector<std::int32_t> encoded = zelk::EncodeSequencerSnapshot(*image);
    if (encoded.size() != zelk::kSnapshotIntCount || encoded[0] != zelk::kSnapshotCode) std::abort();
    auto again = std::make_unique<zelk::SequencerImage>();
    zelk::DecodeSequencerSnapshot(image->trackCount, encoded.data(), *again);
    if (zelk::EncodeSequencerSnapshot(*again) != encoded) std::abort();
    return 0;
}
