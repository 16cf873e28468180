/*
 * Writes and reads WAV images of 16-bit mono samples. The encoder lays out a fixed header followed
 * by the samples, while the parser accepts other chunk layouts: WalkChunks notes the format and
 * the data position, and ParseWav16Mono judges them and only then copies samples.
 */
#include "document/wav16.h"

#include <cstring>

#include "document/little_endian.h"

namespace zelk {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kMonoChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kFmtChunkSize = 16;
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kFirstChunkOffset = 12;

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Filled as chunks are met in whatever order they come; a later chunk of the same kind replaces
// what an earlier one set.
struct WavChunks {
    bool formatUsable = false;
    uint32_t rate = 0;
    bool hasData = false;
    uint64_t dataStart = 0;
    uint64_t dataSize = 0;
};

// Every offset and size is 64-bit, so a declared size near 2^32 ends the
// walk instead of wrapping it round.
WavChunks WalkChunks(const uint8_t* bytes, uint64_t length) {
    WavChunks found;
    uint64_t offset = kFirstChunkOffset;
    // The pad byte can carry offset one past the end, so it is compared first; the unsigned
    // subtraction would wrap otherwise.
    while (offset <= length && length - offset >= kChunkHeaderBytes) {
        const uint8_t* chunk = bytes + offset;
        const uint64_t size = GetLe32(chunk + 4);
        const uint64_t body = offset + kChunkHeaderBytes;
        // A chunk that claims more than is left ends the walk, but what was found before it still
        // counts.
        if (body + size > length) break;
        if (TagIs(chunk, "fmt ") && size >= kFmtChunkSize) {
            // Offsets count from the chunk's tag, 8 bytes before its body. The last field read
            // ends at byte 24, which the minimum size of 16 covers.
            found.formatUsable = GetLe16(chunk + 8) == kFormatPcm && GetLe16(chunk + 10) == kMonoChannels &&
                                 GetLe16(chunk + 22) == kBitsPerSample;
            found.rate = GetLe32(chunk + 12);
        } else if (TagIs(chunk, "data")) {
            found.hasData = true;
            found.dataStart = body;
            found.dataSize = size;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: size 5 at offset
        // 12 has its body at 20 and the next chunk at 26.
        offset = body + size + (size & 1);
    }
    return found;
}

}  // namespace

std::vector<uint8_t> EncodeWav16Mono(std::span<const int16_t> samples, int32_t sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::vector<uint8_t> out;
    out.reserve(kWavHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 44 - 8 = 36 header bytes; three samples
    // give 6 + 36 = 42.
    PutLe32(out, dataBytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, kFmtChunkSize);
    PutLe16(out, kFormatPcm);
    PutLe16(out, kMonoChannels);
    PutLe32(out, rate);
    // Bytes per second, at two bytes per mono sample; the block size of 2 follows.
    PutLe32(out, rate * 2);
    PutLe16(out, 2);
    PutLe16(out, kBitsPerSample);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (int16_t s : samples) PutLe16(out, static_cast<uint16_t>(s));
    return out;
}

std::optional<Int16Sample> ParseWav16Mono(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kWavHeaderBytes) return std::nullopt;
    if (!TagIs(bytes, "RIFF") || !TagIs(bytes + 8, "WAVE")) return std::nullopt;
    const WavChunks chunks = WalkChunks(bytes, length);
    // As a signed number a rate of 2^31 or more is negative, so this one test refuses zero and
    // whatever sampleRate cannot hold.
    if (!chunks.formatUsable || static_cast<int32_t>(chunks.rate) <= 0) return std::nullopt;
    if (!chunks.hasData || chunks.dataSize < 2) return std::nullopt;
    Int16Sample sample;
    sample.sampleRate = static_cast<int32_t>(chunks.rate);
    // An odd last byte is dropped: 5 data bytes give 2 samples.
    const uint64_t count = chunks.dataSize / 2;
    sample.samples.resize(count);
    const uint8_t* data = bytes + chunks.dataStart;
    for (uint64_t i = 0; i < count; ++i) sample.samples[i] = static_cast<int16_t>(GetLe16(data + 2 * i));
    return sample;
}

std::optional<Int16Sample> ParseWavBytes(std::span<const uint8_t> bytes) {
    return ParseWav16Mono(bytes.data(), bytes.size());
}

std::vector<float> Pcm16ToFloat(const Int16Sample& sample) {
    // A power of two, so the scaling is exact: -32768 becomes -1.0 and 32767 stays just below 1.0.
    constexpr float kScale = 1.0f / 32768.0f;
    std::vector<float> out;
    out.reserve(sample.samples.size());
    for (int16_t s : sample.samples) out.push_back(static_cast<float>(s) * kScale);
    return out;
}

}  // namespace zelk
