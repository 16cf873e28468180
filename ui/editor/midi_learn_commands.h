// MIDI learn: a controller number (1..127) assigned to each of the 27 slot
// parameter targets. The user enters the mode, chooses a control on the
// marked panels, moves a controller, and its number becomes the target's;
// a double click clears one. Every change is saved to the file all
// instances share and handed to the engine at once.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

void ToggleMidiLearn(EditorCore& core);
void ExitMidiLearn(EditorCore& core);
void SelectLearnTarget(EditorCore& core, int target);
void ClearMidiMapping(EditorCore& core, int target);
// The timer's last controller message; the channel is not used.
void AssignMidiLearnCc(EditorCore& core, int controller, int channel);

// Tag 5012, the "Exit MIDI Learn" chip.
bool ApplyMidiLearnControl(EditorCore& core, std::int32_t tag, double value);

}  // namespace zelk::vst3
