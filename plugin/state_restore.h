// A restored state document reaching the engine: its scenes rebuilt in the
// sequencer's scene slots, then its sequencer mode, samples, sampler
// settings and recording settings pushed through the hooks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk {

class Engine;
struct EngineHooks;
struct StoredStateContent;

// Nothing for a null table; else ApplyStoredStateToEngine.
void OnStateRestored(const EngineHooks* hooks);
// Reads the stored document back through the hooks and pushes it. Takes no
// lock itself.
void ApplyStoredStateToEngine(const EngineHooks& hooks);
// The push itself, from a document already read: the sequencer mode when
// the document names one, and the sampler as restored: the slots' samples
// (a slot without a usable one plays nothing), the settings of the preset
// part (the reset document's when it could not be read) and the recording
// settings.
void PushRestoredContent(const EngineHooks& hooks, const StoredStateContent& content);
// The scene slots from the document's sequencer part; false, leaving them
// as they were, when it has none or it does not read.
bool ApplyStoredSequencerDocument(Engine& engine, const std::uint8_t* bytes, std::int64_t length);
// The same for a restore, from the part already extracted: without a
// readable part every scene slot is emptied and scene 1 is current.
void ApplyRestoredSequencerPart(Engine& engine, const std::optional<std::string>& sequencerText);

}  // namespace zelk
