/*
 * Turns the sequencer's saved part into bytes and back. The blob is a run of little-endian 32-bit
 * words (code, version, one offset per track, snapshot count, snapshot values, kept length)
 * followed by the kept bytes. Writing holds the snapshot mutex throughout. Reading checks every
 * declared size first and only then changes the sequencer.
 */
#include "plugin/sequencer_blob.h"

#include <bit>
#include <cstring>
#include <mutex>

#include "document/little_endian.h"
#include "engine/sequencer/sequencer.h"
#include "engine/sequencer/snapshot_codec.h"

namespace zelk {
namespace {

// Byte positions in the fixed part: 8 skips the code and version words. With 4 tracks, for
// example, the count would lie at 24 and the values at 28.
constexpr std::int64_t kOffsetsAt = 8;
constexpr std::int64_t kSnapshotCountAt = kOffsetsAt + 4 * kTrackCount;
constexpr std::int64_t kSnapshotValuesAt = kSnapshotCountAt + 4;

}  // namespace

void WriteSequencerBlob(Sequencer& sequencer, std::vector<std::uint8_t>& out) {
    // Held to the end because snapshot and kept below are references into the sequencer, not
    // copies.
    std::lock_guard<std::mutex> lock(sequencer.SnapshotMutex());
    PutLe32(out, kSequencerBlobCode);
    PutLe32(out, kSequencerBlobVersion);
    for (int t = 0; t < kTrackCount; ++t) PutLe32(out, static_cast<std::uint32_t>(sequencer.TrackOutputOffset(t)));
    const std::vector<std::int32_t>& snapshot = sequencer.LastSnapshot();
    PutLe32(out, static_cast<std::uint32_t>(snapshot.size()));
    // Over 44 KB of words, already in the blob's byte order: copied whole
    // rather than appended byte by byte.
    static_assert(std::endian::native == std::endian::little);
    // Taken from the current size, as the caller's vector may already hold bytes. The resize can
    // move the buffer, so out.data() is read only afterwards.
    const std::size_t valuesAt = out.size();
    out.resize(valuesAt + sizeof(std::int32_t) * snapshot.size());
    if (!snapshot.empty()) std::memcpy(out.data() + valuesAt, snapshot.data(), sizeof(std::int32_t) * snapshot.size());
    const std::vector<std::uint8_t>& kept = sequencer.KeptBlobBytes();
    PutLe32(out, static_cast<std::uint32_t>(kept.size()));
    out.insert(out.end(), kept.begin(), kept.end());
}

bool ReadSequencerBlob(Sequencer& sequencer, const std::uint8_t* bytes, std::int64_t length) {
    // Every size is 64-bit, so no declared count can wrap past the end.
    if (bytes == nullptr || length < 8 || GetLe32(bytes) != kSequencerBlobCode) return false;
    // Any version except 0 is accepted. The length test makes sure the count word can be read.
    if (GetLe32(bytes + 4) == 0 || length < kSnapshotValuesAt) return false;
    const std::int64_t count = GetLe32(bytes + kSnapshotCountAt);
    // A count of 10 puts the kept length 40 bytes after the first value.
    const std::int64_t keptAt = kSnapshotValuesAt + 4 * count;
    if (length < keptAt + 4) return false;
    const std::int64_t keptLength = GetLe32(bytes + keptAt);
    if (length - (keptAt + 4) < keptLength) return false;

    // Every size has been checked by now, so no later step returns false.
    std::int32_t offsets[kTrackCount];
    for (int t = 0; t < kTrackCount; ++t) offsets[t] = static_cast<std::int32_t>(GetLe32(bytes + kOffsetsAt + 4 * t));
    sequencer.SetTrackOutputOffsets(offsets, kTrackCount);
    // The restored project's sequence replaces the running one; a blob
    // without a valid snapshot restores a project without a sequence.
    bool adopted = false;
    // Another count does not refuse the blob: its values are skipped, while the offsets and kept
    // bytes are still taken.
    if (count == static_cast<std::int64_t>(kSnapshotIntCount)) {
        std::vector<std::int32_t> values(kSnapshotIntCount);
        for (std::size_t i = 0; i < kSnapshotIntCount; ++i) {
            values[i] =
                static_cast<std::int32_t>(GetLe32(bytes + kSnapshotValuesAt + 4 * static_cast<std::int64_t>(i)));
        }
        adopted = sequencer.SetSnapshot(values.data(), values.size());
    }
    if (!adopted) sequencer.ClearSnapshot();
    const std::uint8_t* kept = bytes + keptAt + 4;
    // Locked only for the kept bytes. std::mutex is not recursive, so this lock must not be
    // widened over a call that takes it too.
    std::lock_guard<std::mutex> lock(sequencer.SnapshotMutex());
    sequencer.KeptBlobBytes().assign(kept, kept + keptLength);
    return true;
}

}  // namespace zelk
