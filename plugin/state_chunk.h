// The saved state: the StateChunk the processor writes in getState and
// reads in setState.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/stored_state.h"
#include "engine/engine.h"
#include "plugin/sequencer_blob.h"

namespace Steinberg {
class IBStream;
}

namespace zelk {

inline constexpr std::uint32_t kStateChunkCode = 0x5A4B5350;  // "ZKSP"
inline constexpr std::uint32_t kStateChunkVersion = 2;
inline constexpr std::int64_t kStreamReadBytes = 4096;

// Where the parts of a chunk lie; only the header is checked.
struct StateChunkParts {
    const std::uint8_t* document = nullptr;
    std::int64_t documentLength = 0;
    const std::uint8_t* blob = nullptr;  // null when absent or not fitting
    std::int64_t blobLength = 0;
    bool hasWindow = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// Nothing for fewer than 12 bytes, another code or a document running past the end.
std::optional<StateChunkParts> SplitStateChunk(const std::uint8_t* bytes, std::int64_t length);

// A chunk split, with its document read once for every reader.
struct TakenStateChunk {
    StateChunkParts parts;
    StoredStateContent content;
};
// Nothing when the chunk is refused: a bad header, or a document that is
// neither empty (a new instance's) nor a JSON object.
std::optional<TakenStateChunk> TakeStateChunk(const std::uint8_t* bytes, std::int64_t length, bool withSamples);

// The getState body: the chunk's bytes, assembled under the state mutex
// (the open editor's provider is asked first; the blob then takes the
// snapshot mutex, so the order is state mutex, snapshot mutex).
void WriteStateChunk(Engine& engine, std::vector<std::uint8_t>& out);
// Restores what the chunk carries and raises the state counter; false, with
// nothing changed, when it is refused: a bad header, or a document that is
// neither empty (a new instance's) nor a JSON object.
bool ReadStateChunk(Engine& engine, const std::uint8_t* bytes, std::int64_t length);
// The setState body: ReadStateChunk, then, when the chunk was taken, the
// stored document pushed into the engine through a hooks table.
bool RestoreStateChunk(Engine& engine, const std::uint8_t* bytes, std::int64_t length);

// Reads a host stream 4096 bytes at a time until it ends or fails.
std::vector<std::uint8_t> ReadWholeStream(Steinberg::IBStream& stream);

}  // namespace zelk
