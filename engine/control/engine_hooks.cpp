/*
 * Builds the hook table for one engine and pins its memory layout at compile time. The table takes
 * the engine pointer first, then passes through four fill functions, each setting its own family
 * of entries. Moving an entry across a checked offset stops the build instead of making callers
 * jump through the wrong pointer.
 */
#include "engine/control/engine_hooks.h"

#include <cstddef>
#include <type_traits>

#include "engine/control/engine_hooks_fill.h"

namespace zelk {

// Callers rely on the order: the engine pointer, then entry i at word i + 1.
static_assert(std::is_standard_layout_v<EngineHooks> && std::is_trivially_copyable_v<EngineHooks>);
// One word for the engine and 56 for the entries: with 8-byte pointers, 57 * 8 = 456 bytes.
static_assert(sizeof(EngineHooks) == (kEngineHookCount + 1) * sizeof(void*));
static_assert(offsetof(EngineHooks, engine) == 0);
static_assert(offsetof(EngineHooks, setSlotSample) == 1 * sizeof(void*));
static_assert(offsetof(EngineHooks, setMidiMappings) == 3 * sizeof(void*));
static_assert(offsetof(EngineHooks, setInputChannelOverride) == 14 * sizeof(void*));
static_assert(offsetof(EngineHooks, getMaxRecordingFrames) == 26 * sizeof(void*));
static_assert(offsetof(EngineHooks, setDocumentProvider) == 31 * sizeof(void*));
static_assert(offsetof(EngineHooks, setSequencerSnapshot) == 32 * sizeof(void*));
static_assert(offsetof(EngineHooks, getBeatsPerBar) == 44 * sizeof(void*));
static_assert(offsetof(EngineHooks, loadSequencerDocument) == 52 * sizeof(void*));
static_assert(offsetof(EngineHooks, popSceneLaunch) == 53 * sizeof(void*));
static_assert(offsetof(EngineHooks, requestEditorResize) == kEngineHookCount * sizeof(void*));

EngineHooks MakeEngineHooks(Engine* engine) {
    // Value-initialised, so an entry that no fill function sets would be null, not garbage.
    EngineHooks hooks{};
    hooks.engine = engine;
    hooks::FillSamplerHooks(hooks);
    hooks::FillRecorderHooks(hooks);
    hooks::FillDocumentHooks(hooks);
    hooks::FillSequencerHooks(hooks);
    return hooks;
}

}  // namespace zelk
