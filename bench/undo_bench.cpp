// The undo history's cost per edit with six full slots: a push shares the
// unchanged samples' images, and an undo restores the whole document.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "ui/editor/editor_core.h"

namespace {

// 30 s at 32 kHz, 16-bit mono: the largest sample a slot holds.
constexpr std::size_t kFullSlotBytes = 44 + 30 * 32000 * 2;

struct UndoRig {
    UndoRig() : engine(std::make_unique<zelk::Engine>()) {
        zelk::vst3::EditorServices services;
        services.clock = [this] { return now; };
        core = std::make_unique<zelk::vst3::EditorCore>(*engine, services);
        for (int s = 0; s < zelk::kSlotCount; ++s) {
            zelk::SlotRecord& slot = core->Document().samplerDocument.slots[static_cast<std::size_t>(s)];
            slot.sample_data.assign(kFullSlotBytes, static_cast<std::uint8_t>(s));
            slot.sample_id = "SAMPLE-" + std::to_string(s);
        }
        core->ResetUndoHistory();
    }
    double now = 1000;
    std::unique_ptr<zelk::Engine> engine;
    std::unique_ptr<zelk::vst3::EditorCore> core;
};

// A knob edit's step: the document copied, the six images shared.
void BM_PushUndoStepSixFullSlots(benchmark::State& state) {
    UndoRig rig;
    std::int32_t value = 0;
    for (auto _ : state) {
        rig.now += 1000;
        rig.core->Document().samplerDocument.slots[0].filter_lpf = value++ % 100;
        rig.core->PushUndoSnapshot();
    }
    state.counters["history"] = static_cast<double>(rig.core->History().Size());
    state.counters["history-only bytes"] = static_cast<double>(rig.core->History().MemoryBytes());
}
BENCHMARK(BM_PushUndoStepSixFullSlots)->Unit(benchmark::kMicrosecond);

// Undo and redo of a parameter edit: no sample goes to the engine again.
void BM_UndoRedoParameterStep(benchmark::State& state) {
    UndoRig rig;
    rig.now += 1000;
    rig.core->Document().samplerDocument.slots[0].filter_lpf = 5;
    rig.core->PushUndoSnapshot();
    for (auto _ : state) {
        rig.core->Undo();
        rig.core->Redo();
    }
}
BENCHMARK(BM_UndoRedoParameterStep)->Unit(benchmark::kMicrosecond);

}  // namespace
