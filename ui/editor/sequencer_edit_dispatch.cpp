/*
 * Routes a control's tag to the edit it stands for and reports whether the tag was one of its own.
 * Pattern chips are matched first as a range of tags, then the momentary buttons through a table,
 * then the remaining controls in a switch. The copy and swap flags in the editor state link
 * separate clicks: one control sets a flag, and the next pattern chip click reads it, completes
 * the operation and clears both.
 */
#include "ui/editor/sequencer_edit_dispatch.h"

#include <algorithm>
#include <array>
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
    // Both flags are cleared before the indicators are updated, so the update already finds the
    // modes ended.
    state.patternCopyMode = false;
    state.patternSwapMode = false;
    core.Views().UpdateIndicatorLeds();
    SetTrackPattern(core, state.selectedTrack, pattern, true);
}

void TogglePatternCopy(EditorCore& core) {
    EditorState& state = core.State();
    // The pattern is copied on entering the mode, before the toggle below changes the flag this
    // test reads. The clipboard holds a copy by value, so later edits of the source do not alter
    // it.
    if (!state.patternCopyMode) {
        const SequencerPattern* pattern = CurrentPattern(core);
        if (pattern != nullptr) state.patternClipboard = *pattern;
    }
    ToggleCopySwapMode(core, state.patternCopyMode, state.patternSwapMode);
}

void AskToClearPattern(EditorCore& core) {
    if (core.Services().messages == nullptr) return;
    // The number in the question counts from 1, as on the chips, and falls back to 1 when the
    // selected track is past the last one.
    const int number = core.State().selectedTrack > kTrackCount - 1 ? 1 : CurrentTrackPatternIndex(core) + 1;
    // Clearing happens only in the confirm callback. It captures the core by reference, so the
    // core must still exist when the answer arrives.
    core.Services().messages->AskConfirm("Clear pattern", "Clear pattern " + std::to_string(number) + " ?", "Clear",
                                         [&core] { ClearCurrentPattern(core); });
}

// The controls that act only when pressed.
struct PressedAction {
    std::int32_t tag;
    void (*run)(EditorCore& core);
};

constexpr std::array kPressedActions = {
    PressedAction{T::kClearPattern, &AskToClearPattern},
    PressedAction{T::kDoublePattern, &DoublePattern},
    PressedAction{T::kHalvePattern, &HalvePattern},
    PressedAction{T::kTransposeUp, [](EditorCore& core) { TransposePattern(core, +1); }},
    PressedAction{T::kTransposeDown, [](EditorCore& core) { TransposePattern(core, -1); }},
    PressedAction{T::kShiftLeft, [](EditorCore& core) { ShiftPattern(core, true); }},
    PressedAction{T::kShiftRight, [](EditorCore& core) { ShiftPattern(core, false); }},
    PressedAction{T::kStepRecord, &ToggleStepRecord},
};

}  // namespace

// Pattern chip tags are consecutive, so the offset from the first is the pattern index: the chip
// at offset 2 is labelled 3.
bool ApplySequencerEditControl(EditorCore& core, std::int32_t tag, double value) {
    if (tag >= T::kPatternChip && tag < T::kPatternChip + kPatternCount) {
        ClickPatternChip(core, tag - T::kPatternChip);
        return true;
    }
    for (const PressedAction& action : kPressedActions) {
        if (action.tag != tag) continue;
        // A release does nothing but still returns true, since the tag belongs to this table and
        // needs no further search.
        if (IsPressed(value)) action.run(core);
        return true;
    }
    switch (tag) {
        case T::kPatternCopy:
            TogglePatternCopy(core);
            return true;
        case T::kPatternSwap:
            // The flag to turn is passed first and its partner second, the reverse of the copy
            // case. Swap fills no clipboard.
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
