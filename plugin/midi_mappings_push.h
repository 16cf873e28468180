// The stored MIDI-learn assignments handed to an engine the controller links.
#pragma once

namespace zelk {

struct EngineHooks;

// Hands the stored assignments to a newly linked engine through the
// table's setMidiMappings; nothing when the table or that entry is null.
void PushMidiMappingsToEngine(const EngineHooks* hooks);

}  // namespace zelk
