// One tick of the editor's 33 ms timer: what it learns from the engine
// (a restored state, the input level, the slots sounding, learned
// controller moves, the last controller, modulation) and the clocks it
// runs itself (the status line, the time-out of the modes waiting for a
// second click), finished recordings, and releases the engine dropped.
// The window calls it; the host resize after the first tick is the window's.
#pragma once

#include <array>
#include <cstdint>

#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

inline constexpr int kEditorTimerMs = 33;
inline constexpr int kModulationTargets = 11;

class EditorTimer {
public:
    explicit EditorTimer(EditorCore& core) : core_(core) {}

    void Tick();

    const std::array<std::int32_t, kModulationTargets>& ModulationOffsets() const { return modulationOffsets_; }

private:
    void PollStateCounter();
    void PollInputLevel();
    void PollSlotActivity();
    void PollMappedParameterChanges();
    void PollLastControlChange();
    void PollModulation();

    EditorCore& core_;
    double inputLevelDb_ = -96.0;
    std::int32_t lastControlChange_ = 0;
    std::array<std::int32_t, kModulationTargets> modulationOffsets_{};
};

}  // namespace zelk::vst3
