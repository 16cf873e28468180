/*
 * Checks how the saved MIDI controller list is pushed into the engine. A recording function is
 * placed in the hook table and copies what it receives into one global, which the test compares
 * after each push. The steps depend on their order: missing hooks, a saved file, then the file
 * removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/control/engine_hooks.h"
#include "library/midi_mappings.h"
#include "plugin/midi_mappings_push.h"
#include "tests/library/user_data_env.h"

namespace zelk {
namespace {

// What the stand-in setMidiMappings entry was handed.
struct PushedMappings {
    int calls = 0;
    Engine* engine = nullptr;
    std::vector<int32_t> controllers;
};
// Global because the hook is a plain function pointer and cannot carry state; the test resets it
// first.
PushedMappings pushed;

void RecordMappings(Engine* engine, const int32_t* controllers, int32_t count) {
    // Copies the array, so the record does not depend on the caller's buffer afterwards.
    ++pushed.calls;
    pushed.engine = engine;
    pushed.controllers.assign(controllers, controllers + count);
}

TEST(MidiMappings, PushHandsTheStoredListToTheEngine) {
    test::TemporaryUserData userData;
    pushed = {};
    PushMidiMappingsToEngine(nullptr);
    EngineHooks hooks{};
    PushMidiMappingsToEngine(&hooks);  // no entry: nothing to call
    EXPECT_EQ(pushed.calls, 0);

    MidiLearnList mappings{};
    mappings[9] = 74;
    ASSERT_TRUE(SaveMidiMappings(mappings));
    hooks.engine = reinterpret_cast<Engine*>(&hooks);  // only passed through, never used
    hooks.setMidiMappings = RecordMappings;
    PushMidiMappingsToEngine(&hooks);
    EXPECT_EQ(pushed.calls, 1);
    EXPECT_EQ(pushed.engine, hooks.engine);
    EXPECT_EQ(pushed.controllers, std::vector<int32_t>(mappings.begin(), mappings.end()));

    std::filesystem::remove(MidiMappingsPath());
    PushMidiMappingsToEngine(&hooks);  // no file: 27 zeros
    EXPECT_EQ(pushed.calls, 2);
    EXPECT_EQ(pushed.controllers, std::vector<int32_t>(kSlotParamCount, 0));
}

}  // namespace
}  // namespace zelk
