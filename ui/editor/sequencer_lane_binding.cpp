#include "ui/editor/sequencer_lane_binding.h"

#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_panel.h"
#include "ui/editor/sequencer_panel_commands.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/toggle_lane.h"

namespace zelk::vst3 {

void BindSequencerLanes(SequencerPanel& panel, EditorCore& core) {
    if (!panel.Built()) return;
    EditorCore* editor = &core;
    panel.GateLane()->stepCallback = [editor](int cell, int value) {
        SetToggleLaneStep(*editor, kLaneGate, cell, value);
    };
    panel.HoldLane()->stepCallback = [editor](int cell, int value) {
        SetToggleLaneStep(*editor, kLaneTie, cell, value);
    };
    panel.ValueLane()->clock = [editor] { return editor->NowMs(); };
}

}  // namespace zelk::vst3
