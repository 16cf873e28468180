// valueChanged's work for the sequencer panel's editing controls: the
// pattern chips with the pattern copy and swap modes, clear, the lane
// length modes, the pattern operations, the chord memory, and STEP REC.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

bool ApplySequencerEditControl(EditorCore& core, std::int32_t tag, double value);

}  // namespace zelk::vst3
