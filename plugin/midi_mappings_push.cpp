/*
 * Loads the stored assignments afresh on each call and passes them on with the engine pointer kept
 * in the table.
 */
#include "plugin/midi_mappings_push.h"

#include "engine/control/engine_hooks.h"
#include "library/midi_mappings.h"

namespace zelk {

void PushMidiMappingsToEngine(const EngineHooks* hooks) {
    if (hooks == nullptr || hooks->setMidiMappings == nullptr) return;
    const MidiLearnList mappings = LoadMidiMappings();
    hooks->setMidiMappings(hooks->engine, mappings.data(), kSlotParamCount);
}

}  // namespace zelk
