#include "plugin/state_chunk.h"

#include <cmath>
#include <mutex>
#include <string>
#include <string_view>

#include "document/little_endian.h"
#include "document/slot_value_patch.h"
#include "document/state_document.h"
#include "document/stored_state.h"
#include "engine/control/engine_hooks.h"
#include "plugin/state_restore.h"
#include "pluginterfaces/base/ibstream.h"

namespace zelk {
namespace {

constexpr std::int64_t kDocumentAt = 12;
// Beyond this a double would not fit the stored word.
constexpr double kLargestDimension = 4294967295.0;

// A window size as stored: nearest integer, halves away from zero; 0 unless positive.
std::uint32_t WindowDimension(double v) {
    if (!(v > 0.0)) return 0u;
    return static_cast<std::uint32_t>(std::round(std::fmin(v, kLargestDimension)));
}

void RefreshFromProvider(Engine& engine) {
    const DocumentProvider& provider = engine.Documents().DocumentProviderLocked();
    if (!provider.IsSet()) return;
    const std::int32_t d = provider.size(provider.context);
    if (d <= 0) return;
    std::vector<std::uint8_t>& doc = engine.Documents().StoredDocumentLocked();
    doc.resize(static_cast<std::size_t>(d));
    const std::int32_t r = provider.copy(provider.context, doc.data(), d);
    doc.resize(static_cast<std::size_t>(r > 0 ? (r < d ? r : d) : 0));
}

// The stored document with the slot values the sampler holds apart from
// it; the stored bytes themselves stay as they are.
std::optional<std::string> DocumentWithHeldValues(Engine& engine, const std::vector<std::uint8_t>& doc) {
    const SlotValueChanges changes = engine.GetSampler().HostChangedValues();
    if (!changes.Any()) return std::nullopt;
    return PatchSlotValues(BytesAsText(doc.data(), doc.size()), changes, engine.GetSequencer().UseSequencer());
}

// Steps that follow a taken chunk: document, blob, window size, scenes and
// the state counter.
void ApplyStateChunk(Engine& engine, const StateChunkParts& parts, const StoredStateContent& content) {
    engine.Documents().StoreDocument(parts.document, parts.documentLength);
    Sequencer& sequencer = engine.GetSequencer();
    // A chunk without a usable blob restores a project without a sequence.
    if (parts.blob == nullptr || parts.blobLength == 0 || !ReadSequencerBlob(sequencer, parts.blob, parts.blobLength))
        sequencer.ClearSnapshot();
    if (parts.hasWindow && parts.width > 0 && parts.height > 0)
        engine.Documents().SetEditorSize(parts.width, parts.height);
    ApplyRestoredSequencerPart(engine, content.sequencerText);
    engine.Documents().RaiseStateCounter();
}

}  // namespace

std::optional<StateChunkParts> SplitStateChunk(const std::uint8_t* bytes, std::int64_t length) {
    // Sizes are compared in 64 bits so that no declared length can wrap.
    if (!bytes || length < kDocumentAt || GetLe32(bytes) != kStateChunkCode) return std::nullopt;
    const std::int64_t d = GetLe32(bytes + 8);
    if (length - kDocumentAt < d) return std::nullopt;
    StateChunkParts parts;
    parts.document = bytes + kDocumentAt;
    parts.documentLength = d;
    std::int64_t end = kDocumentAt + d;
    if (length >= end + 4) {
        const std::int64_t b = GetLe32(bytes + end);
        const std::int64_t blobAt = end + 4;
        if (length - blobAt < b) {
            end = length;  // the blob does not fit: skipped, and so is the window size
        } else {
            parts.blob = bytes + blobAt;
            parts.blobLength = b;
            end = blobAt + b;
        }
    }
    if (length - end >= 8) {
        parts.hasWindow = true;
        parts.width = GetLe32(bytes + end);
        parts.height = GetLe32(bytes + end + 4);
    }
    return parts;
}

void WriteStateChunk(Engine& engine, std::vector<std::uint8_t>& out) {
    std::lock_guard<std::mutex> lock(engine.Documents().StateMutex());
    RefreshFromProvider(engine);
    const std::vector<std::uint8_t>& stored = engine.Documents().StoredDocumentLocked();
    const std::optional<std::string> patched = DocumentWithHeldValues(engine, stored);
    const std::string_view doc = patched ? std::string_view(*patched) : BytesAsText(stored.data(), stored.size());
    std::vector<std::uint8_t>& blob = engine.Documents().BlobScratch();
    blob.clear();
    WriteSequencerBlob(engine.GetSequencer(), blob);
    out.reserve(out.size() + doc.size() + blob.size() + 24);
    PutLe32(out, kStateChunkCode);
    PutLe32(out, kStateChunkVersion);
    PutLe32(out, static_cast<std::uint32_t>(doc.size()));
    out.insert(out.end(), doc.begin(), doc.end());
    PutLe32(out, static_cast<std::uint32_t>(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
    PutLe32(out, WindowDimension(engine.Documents().EditorWidth()));
    PutLe32(out, WindowDimension(engine.Documents().EditorHeight()));
}

std::optional<TakenStateChunk> TakeStateChunk(const std::uint8_t* bytes, std::int64_t length, bool withSamples) {
    const std::optional<StateChunkParts> parts = SplitStateChunk(bytes, length);
    if (!parts) return std::nullopt;
    TakenStateChunk taken{
        *parts,
        ReadStoredState(BytesAsText(parts->document, static_cast<std::size_t>(parts->documentLength)), withSamples)};
    if (taken.parts.documentLength > 0 && !taken.content.isObject) return std::nullopt;
    return taken;
}

bool ReadStateChunk(Engine& engine, const std::uint8_t* bytes, std::int64_t length) {
    const std::optional<TakenStateChunk> taken = TakeStateChunk(bytes, length, false);
    if (!taken) return false;
    ApplyStateChunk(engine, taken->parts, taken->content);
    return true;
}

bool RestoreStateChunk(Engine& engine, const std::uint8_t* bytes, std::int64_t length) {
    // One parse serves the refusal, the scenes and the push.
    const std::optional<TakenStateChunk> taken = TakeStateChunk(bytes, length, true);
    if (!taken) return false;
    ApplyStateChunk(engine, taken->parts, taken->content);
    // No lock is held here: the hooks take the state mutex themselves.
    const EngineHooks hooks = MakeEngineHooks(&engine);
    PushRestoredContent(hooks, taken->content);
    return true;
}

std::vector<std::uint8_t> ReadWholeStream(Steinberg::IBStream& stream) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[kStreamReadBytes];
    for (;;) {
        Steinberg::int32 got = 0;
        if (stream.read(buffer, static_cast<Steinberg::int32>(kStreamReadBytes), &got) != Steinberg::kResultOk) break;
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + (got < kStreamReadBytes ? got : kStreamReadBytes));
        if (got < kStreamReadBytes) break;
    }
    return bytes;
}

}  // namespace zelk
