// What the sequencer panel's own controls do: the lane chips choose the
// lane the bar lane shows, the page chips the page of sixteen steps, the
// swing knob the document's swing, Resync arms the engine's resync; and the
// gate and hold lanes write their steps, the bar lane's double click its
// step's default.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

// Tags 3100..3106, 3200..3203, 4000 (value: the knob's swing) and 4001;
// false for any other tag.
bool ApplySequencerPanelControl(EditorCore& core, std::int32_t tag, double value);

// A gate or hold lane's cell (0..15 on the shown page) took a value: it is
// clamped to the lane's range and, when it changes the step, written and
// committed.
void SetToggleLaneStep(EditorCore& core, int laneType, int cell, int value);

// A double click on the bar lane: the step back to the selected lane's
// default value (1 fix, 100 velocity, 75 length, else 0).
void ResetValueLaneStep(EditorCore& core, int cell);

}  // namespace zelk::vst3
