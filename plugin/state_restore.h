// A restored state document reaching the engine: its scenes rebuilt in the
// sequencer's scene slots, then its sequencer mode, samples, sampler
// settings and recording settings pushed through the hooks.
#pragma once

#include <cstdint>

namespace zelk {

class Engine;
struct EngineHooks;

// Nothing for a null table; else ApplyStoredStateToEngine.
void OnStateRestored(const EngineHooks* hooks);
// Reads the stored document back through the hooks and pushes it; a part
// that cannot be used pushes nothing of its own. Takes no lock itself.
void ApplyStoredStateToEngine(const EngineHooks& hooks);
// The scene slots from the document's sequencer part; false, leaving them
// as they were, when it has none or it does not read.
bool ApplyStoredSequencerDocument(Engine& engine, const std::uint8_t* bytes, std::int64_t length);

}  // namespace zelk
