#include "ui/editor/sequencer_edit_dispatch.h"

#include <algorithm>
#include <string>

#include "ui/editor/chord_memory.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/pattern_transforms.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_defaults.h"
#include "ui/editor/sequencer_selection.h"
#include "ui/editor/step_record.h"

namespace zelk::vst3 {

namespace {

using T = ControlTag;

// A pattern chip: selects the pattern, or completes a waiting copy or swap
// on it; either way the modes end and the pattern becomes current.
void ClickPatternChip(EditorCore& core, int pattern) {
    EditorState& state = core.State();
    if (!state.patternCopyMode && !state.patternSwapMode) {
        SelectPatternForSlot(core, pattern);
        return;
    }
    if (state.patternCopyMode)
        PasteHeldPattern(core, pattern);
    else
        SwapPatterns(core, pattern);
    state.patternCopyMode = false;
    state.patternSwapMode = false;
    core.Views().UpdateIndicatorLeds();
    SetTrackPattern(core, state.selectedTrack, pattern, true);
}

void TogglePatternCopy(EditorCore& core) {
    EditorState& state = core.State();
    if (!state.patternCopyMode) {
        const SequencerPattern* pattern = CurrentPattern(core);
        if (pattern != nullptr) state.patternClipboard = *pattern;
    }
    ToggleCopySwapMode(core, state.patternCopyMode, state.patternSwapMode);
}

void AskToClearPattern(EditorCore& core) {
    if (core.Services().messages == nullptr) return;
    const int number = core.State().selectedTrack > kTrackCount - 1 ? 1 : CurrentTrackPatternIndex(core) + 1;
    core.Services().messages->AskConfirm("Clear pattern", "Clear pattern " + std::to_string(number) + " ?", "Clear",
                                         [&core] { ClearCurrentPattern(core); });
}

// The controls that act only when pressed; false for any other tag.
bool ApplyPressedControl(EditorCore& core, std::int32_t tag) {
    switch (tag) {
        case T::kClearPattern:
            AskToClearPattern(core);
            return true;
        case T::kDoublePattern:
            DoublePattern(core);
            return true;
        case T::kHalvePattern:
            HalvePattern(core);
            return true;
        case T::kTransposeUp:
            TransposePattern(core, +1);
            return true;
        case T::kTransposeDown:
            TransposePattern(core, -1);
            return true;
        case T::kShiftLeft:
            ShiftPattern(core, true);
            return true;
        case T::kShiftRight:
            ShiftPattern(core, false);
            return true;
        case T::kStepRecord:
            ToggleStepRecord(core);
            return true;
        default:
            return false;
    }
}

bool IsPressedOnlyTag(std::int32_t tag) {
    return tag == T::kClearPattern || (tag >= T::kDoublePattern && tag <= T::kShiftRight) || tag == T::kStepRecord;
}

}  // namespace

bool ApplySequencerEditControl(EditorCore& core, std::int32_t tag, double value) {
    if (tag >= T::kPatternChip && tag < T::kPatternChip + kPatternCount) {
        ClickPatternChip(core, tag - T::kPatternChip);
        return true;
    }
    if (IsPressedOnlyTag(tag)) {
        if (IsPressed(value)) ApplyPressedControl(core, tag);
        return true;
    }
    switch (tag) {
        case T::kPatternCopy:
            TogglePatternCopy(core);
            return true;
        case T::kPatternSwap:
            ToggleCopySwapMode(core, core.State().patternSwapMode, core.State().patternCopyMode);
            return true;
        case T::kLastA:
            SetLaneEditMode(core, 1);
            return true;
        case T::kLastL:
            SetLaneEditMode(core, 2);
            return true;
        case T::kChordMemory:
            ToggleChordMemoryPanel(core);
            return true;
        default:
            return false;
    }
}

}  // namespace zelk::vst3
