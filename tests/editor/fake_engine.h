// A real engine behind a hooks table whose read-outs the test sets (input
// level, slot activity, learned-controller words, the last controller,
// modulation) and whose reports and held-input calls it logs. The stored
// document, the state counter and the sequencer stay the engine's own.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "engine/parameter_change.h"

namespace zelk::test {

// One call of setSlotParam, with the fields in the order of its arguments, so {0, 4, 30} is slot
// 0, parameter 4, value 30.
struct SlotParamReport {
    int slot, param, value;
    // Lets a test compare a whole list of reports at once, which also catches reports too many.
    bool operator==(const SlotParamReport&) const = default;
};

// The hooks capture nothing and find their test state through Current, so one FakeEngine can be
// alive at a time: a second would take over the first one's calls.
struct FakeEngine {
    FakeEngine() { Current() = this; }
    // Runs before the engine member is destroyed, so a replaced hook must not be called from then
    // on: it would go through a null pointer.
    ~FakeEngine() { Current() = nullptr; }
    // Current holds this object's address, and a copy would not be registered there.
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    static FakeEngine*& Current() {
        static FakeEngine* current = nullptr;
        return current;
    }

    EngineHooks Hooks() {
        // Entries not replaced below stay the engine's own, so the table must not be used after
        // this object is gone.
        EngineHooks h = MakeEngineHooks(engine.get());
        h.getInputLevel = [](Engine*) { return Current()->inputLevel; };
        // Reading does not clear the mask: each tick sees the same bits until the test sets
        // others.
        h.takeSlotActivity = [](Engine*) { return Current()->activity; };
        h.popParameterChange = [](Engine*) {
            FakeEngine& f = *Current();
            // Counted before the queue is checked, so draining one word gives 2 pops: the word and
            // the sentinel.
            ++f.parameterPops;
            if (f.parameterChanges.empty()) return kNoParameterChange;
            const std::uint32_t word = f.parameterChanges.front();
            f.parameterChanges.pop_front();
            return word;
        };
        h.getLastControlChange = [](Engine*) { return Current()->lastControlChange; };
        h.getSlotModulation = [](Engine*, std::int32_t slot, std::int32_t target) {
            // Targets 1 to 11 map to indexes 0 to 10. Other targets and other slots read 0, which
            // keeps the index inside the array.
            return slot == Current()->modulatedSlot && target >= 1 && target <= 11 ? Current()->modulation[target - 1]
                                                                                   : 0;
        };
        // The block is logged and goes no further, so the engine's own parameters do not follow
        // the editor's here.
        h.setSamplerParams = [](Engine*, const std::int32_t*, std::int32_t) { Current()->Log("setSamplerParams"); };
        h.setSlotParam = [](Engine*, std::int32_t slot, std::int32_t param, std::int32_t value) {
            Current()->reports.push_back({slot, param, value});
        };
        h.setCurrentScene = [](Engine*, std::int32_t scene) { Current()->scenes.push_back(scene); };
        h.setInputChannelOverride = [](Engine*, std::int32_t channel) { Current()->overrides.push_back(channel); };
        h.noteOn = [](Engine*, std::int32_t slot, std::int32_t note) {
            // Log returns true, which the hook passes on as its own result, so the editor sees the
            // note accepted.
            return Current()->Log("noteOn " + std::to_string(slot) + " " + std::to_string(note));
        };
        h.noteOff = [](Engine*, std::int32_t slot, std::int32_t note) {
            return Current()->Log("noteOff " + std::to_string(slot) + " " + std::to_string(note));
        };
        h.startRecording = [](Engine*, std::int32_t slot) {
            return Current()->Log("startRecording " + std::to_string(slot));
        };
        h.stopRecording = [](Engine*, std::int32_t slot) {
            return Current()->Log("stopRecording " + std::to_string(slot));
        };
        // Just the slot is logged; the other three arguments are dropped, so a test cannot check
        // the region from here.
        h.startAudition = [](Engine*, std::int32_t slot, std::int32_t, std::int32_t, std::int32_t) {
            Current()->Log("startAudition " + std::to_string(slot));
        };
        h.stopAudition = [](Engine*) { Current()->Log("stopAudition"); };
        return h;
    }

    bool Log(const std::string& call) {
        calls.push_back(call);
        return true;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    float inputLevel = -96.0f;
    std::int32_t activity = 0;
    std::deque<std::uint32_t> parameterChanges;
    int parameterPops = 0;
    std::int32_t lastControlChange = 0;
    int modulatedSlot = 0;
    std::array<std::int32_t, 11> modulation{};
    std::vector<SlotParamReport> reports;
    std::vector<int> scenes;
    std::vector<int> overrides;
    std::vector<std::string> calls;
};

}  // namespace zelk::test
