#include "plugin/state_chunk.h"

#include <cmath>
#include <mutex>

#include "pluginterfaces/base/ibstream.h"

namespace zelk {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A window size as stored: nearest integer, halves away from zero; 0 unless positive.
std::uint32_t WindowDimension(double v) { return v > 0.0 ? static_cast<std::uint32_t>(std::lround(v)) : 0u; }

void RefreshFromProvider(Engine& engine) {
    const DocumentProvider& provider = engine.DocumentProviderLocked();
    if (!provider.IsSet()) return;
    const std::int32_t d = provider.size(provider.context);
    if (d <= 0) return;
    std::vector<std::uint8_t>& doc = engine.StoredDocumentLocked();
    doc.resize(static_cast<std::size_t>(d));
    const std::int32_t r = provider.copy(provider.context, doc.data(), d);
    doc.resize(static_cast<std::size_t>(r > 0 ? (r < d ? r : d) : 0));
}

}  // namespace

void WriteSequencerBlob(Sequencer&, std::vector<std::uint8_t>& out) {
    PutU32(out, kSequencerBlobCode);
    PutU32(out, kSequencerBlobVersion);
    // The six track offsets; the sequencer holds no snapshot or kept bytes yet.
    for (int t = 0; t < 6; ++t) PutU32(out, 0);
    PutU32(out, 0);  // snapshot values
    PutU32(out, 0);  // kept bytes
}

void WriteStateChunk(Engine& engine, std::vector<std::uint8_t>& out) {
    std::lock_guard<std::mutex> lock(engine.StateMutex());
    RefreshFromProvider(engine);
    const std::vector<std::uint8_t>& doc = engine.StoredDocumentLocked();
    PutU32(out, kStateChunkCode);
    PutU32(out, kStateChunkVersion);
    PutU32(out, static_cast<std::uint32_t>(doc.size()));
    out.insert(out.end(), doc.begin(), doc.end());
    std::vector<std::uint8_t>& blob = engine.BlobScratch();
    blob.clear();
    WriteSequencerBlob(engine.GetSequencer(), blob);
    PutU32(out, static_cast<std::uint32_t>(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
    PutU32(out, WindowDimension(engine.EditorWidth()));
    PutU32(out, WindowDimension(engine.EditorHeight()));
}

bool ReadStateChunk(Engine& engine, const std::uint8_t* bytes, std::int64_t length) {
    // Sizes are compared in 64 bits so that no declared length can wrap.
    if (!bytes || length < 12 || GetU32(bytes) != kStateChunkCode) return false;
    const std::int64_t d = GetU32(bytes + 8);
    if (length < 12 + d) return false;
    engine.StoreDocument(bytes + 12, d);

    std::int64_t end = 12 + d;
    if (length >= 16 + d) {
        const std::int64_t b = GetU32(bytes + 12 + d);
        end = 16 + d + b;
        if (end > length) end = length;  // the blob does not fit: skipped
    }
    if (length >= end + 8) {
        const std::uint32_t width = GetU32(bytes + end);
        const std::uint32_t height = GetU32(bytes + end + 4);
        if (width > 0 && height > 0) engine.SetEditorSize(width, height);
    }
    engine.RaiseStateCounter();
    return true;
}

std::vector<std::uint8_t> ReadWholeStream(Steinberg::IBStream& stream) {
    constexpr Steinberg::int32 kChunk = 4096;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[kChunk];
    for (;;) {
        Steinberg::int32 got = 0;
        if (stream.read(buffer, kChunk, &got) != Steinberg::kResultOk) break;
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + (got < kChunk ? got : kChunk));
        if (got < kChunk) break;
    }
    return bytes;
}

}  // namespace zelk
