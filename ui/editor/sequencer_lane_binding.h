// The sequencer panel's lanes bound to the core: each lane's callbacks,
// given the cell on the shown page, edit the selected track's current
// pattern; the bar lane counts its repeated clicks on the core's clock.
#pragma once

namespace zelk::vst3 {

class EditorCore;
class SequencerPanel;

void BindSequencerLanes(SequencerPanel& panel, EditorCore& core);

}  // namespace zelk::vst3
