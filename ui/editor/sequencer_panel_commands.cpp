/*
 * Routes a control's tag and value to one small handler. Lane and page choices go into the editor
 * state and are followed by a panel refresh, swing goes into the document and is committed, and
 * resync goes straight to the engine link. Step writes from the lanes go through SetStepValue,
 * which takes a step number in the whole lane, so the shown page is added to the cell first.
 */
#include "ui/editor/sequencer_panel_commands.h"

#include <algorithm>
#include <cmath>

#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/menu_commands.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_display.h"

namespace zelk::vst3 {

namespace {

void SelectLaneChip(EditorCore& core, int row) {
    const int lane = kLaneChipTable[static_cast<std::size_t>(row)].lane;
    EditorState& state = core.State();
    // A second press keeps the lane; the refresh lights its chip again, which
    // the toggle turned off. A controller lane's chip opens its target menu.
    if (lane == state.selectedLane) {
        core.Views().RefreshSequencerPanel();
        if (lane == kLaneCcA || lane == kLaneCcB) ShowControlTargetMenu(core, lane);
        return;
    }
    state.selectedLane = lane;
    core.Views().RefreshSequencerPanel();
}

void SelectPage(EditorCore& core, int page) {
    page = std::clamp(page, 0, kLanePages - 1);
    EditorState& state = core.State();
    if (page == state.lanePage) return;
    state.lanePage = page;
    core.Views().RefreshSequencerPanel();
}

void SetSwing(EditorCore& core, double value) {
    DocumentHolder& document = core.Document();
    if (!document.sequencerAttached) return;
    // Rounded to a whole percent, so 53.6 and 54.4 both give 54; a knob movement that stays within
    // one percent then commits nothing.
    const auto swing = static_cast<std::int32_t>(std::lround(value));
    if (swing == document.sequencerDocument.swing_percent) return;
    document.sequencerDocument.swing_percent = swing;
    core.CommitSequencerEdit();
}

}  // namespace

bool ApplySequencerPanelControl(EditorCore& core, std::int32_t tag, double value) {
    const int chips = static_cast<int>(kLaneChipTable.size());
    if (tag >= ControlTag::kLaneChip && tag < ControlTag::kLaneChip + chips) {
        SelectLaneChip(core, tag - ControlTag::kLaneChip);
    } else if (tag >= ControlTag::kPageChip && tag < ControlTag::kPageChip + kLanePages) {
        SelectPage(core, tag - ControlTag::kPageChip);
    } else if (tag == ControlTag::kSwing) {
        SetSwing(core, value);
    } else if (tag == ControlTag::kResync) {
        // The release of the button requests nothing but still counts as handled, so the function
        // returns true for it.
        if (IsPressed(value)) core.Link().RequestResync(true);
    } else {
        return false;
    }
    return true;
}

void SetToggleLaneStep(EditorCore& core, int laneType, int cell, int value) {
    // With 16 steps to a page, cell 5 on page 2 is step 16 * 2 + 5 = 37.
    SetStepValue(core, laneType, kLanePageSteps * core.State().lanePage + cell, value);
}

void ResetValueLaneStep(EditorCore& core, int cell) {
    const EditorState& state = core.State();
    const int lane = state.selectedLane;
    SetStepValue(core, lane, kLanePageSteps * state.lanePage + cell, LaneDefaultStepValue(lane));
    core.Views().RefreshSequencerPanel();
}

}  // namespace zelk::vst3
