/*
 * Connects the clicks on the gate, hold and bar lanes to the core's edit commands. The lanes
 * report cells of the visible page; selected lane and page are read from the editor state when a
 * click arrives, so changing them needs no new binding.
 */
#include "ui/editor/sequencer_lane_binding.h"

#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_panel.h"
#include "ui/editor/sequencer_panel_commands.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/toggle_lane.h"

namespace zelk::vst3 {

void BindSequencerLanes(SequencerPanel& panel, EditorCore& core) {
    if (!panel.Built()) return;
    // The callbacks keep this pointer, so the core must outlive them.
    EditorCore* editor = &core;
    panel.GateLane()->stepCallback = [editor](int cell, int value) {
        SetToggleLaneStep(*editor, kLaneGate, cell, value);
    };
    panel.HoldLane()->stepCallback = [editor](int cell, int value) {
        SetToggleLaneStep(*editor, kLaneTie, cell, value);
    };
    panel.GateLane()->lengthCallback = [editor](int cell) { SetLaneStepLength(*editor, kLaneGate, cell); };
    panel.HoldLane()->lengthCallback = [editor](int cell) { SetLaneStepLength(*editor, kLaneTie, cell); };
    winui::BarLane* value = panel.ValueLane();
    value->stepCallback = [editor](int cell, int v) {
        const EditorState& state = editor->State();
        // Cell 3 on page 2 edits step 35, as each page holds 16 steps.
        SetStepValue(*editor, state.selectedLane, kLanePageSteps * state.lanePage + cell, v);
    };
    value->lengthCallback = [editor](int cell) { SetLaneStepLength(*editor, editor->State().selectedLane, cell); };
    value->doubleClickCallback = [editor](int cell) { ResetValueLaneStep(*editor, cell); };
    value->tripleClickCallback = [editor] { ResetLane(*editor); };
    value->clock = [editor] { return editor->NowMs(); };
}

}  // namespace zelk::vst3
