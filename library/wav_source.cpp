/*
 * Serves byte ranges from memory or from a file after the same bounds check. FileWavSource keeps
 * one block of up to 65536 bytes, which makes its Read change state.
 */
#include "library/wav_source.h"

#include <algorithm>
#include <cstring>

namespace zelk {
namespace {

constexpr std::size_t kBlockBytes = 65536;

bool Inside(std::uint64_t offset, std::size_t count, std::uint64_t size) {
    // Subtracting after the first test cannot underflow, whereas offset + count could wrap around.
    return offset <= size && count <= size - offset;
}

}  // namespace

bool MemoryWavSource::Read(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    if (!Inside(offset, count, length_)) return false;
    if (count > 0) std::memcpy(out, bytes_ + offset, count);
    return true;
}

bool FileWavSource::Read(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    if (!Inside(offset, count, Size())) return false;
    if (count > kBlockBytes) return file_.ReadAt(offset, out, count);
    const bool cached = offset >= blockOffset_ && Inside(offset - blockOffset_, count, block_.size());
    if (!cached) {
        // The block starts at the requested offset and ends with the file: offset 100000 of 120000
        // loads 20000 bytes.
        const std::uint64_t length = std::min<std::uint64_t>(kBlockBytes, Size() - offset);
        block_.resize(static_cast<std::size_t>(length));
        blockOffset_ = offset;
        if (!file_.ReadAt(offset, block_.data(), block_.size())) {
            // Emptied so that a later read is not served from bytes that failed to load.
            block_.clear();
            return false;
        }
    }
    if (count > 0) std::memcpy(out, block_.data() + (offset - blockOffset_), count);
    return true;
}

}  // namespace zelk
