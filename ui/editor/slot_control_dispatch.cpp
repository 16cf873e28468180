/*
 * Translates a control's tag and value into a slot or top bar command. Slot pads, record pads and
 * mute chips use tag families, where the tag minus the family's first tag is the slot index; other
 * controls have one tag each and mostly act on the selected slot. A result of true means the tag
 * is dealt with, even when a release changes nothing, and false lets the caller try elsewhere.
 * Slot pads have to reach ApplySlotPadControl before CancelCopySlotForControl sees their tag, or
 * the waiting copy would be cancelled instead of completed.
 */
#include "ui/editor/slot_control_dispatch.h"

#include <array>
#include <string>
#include <string_view>

#include "ui/dialogs/preset_browser_model.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/slot_commands.h"

namespace zelk::vst3 {

namespace {

// Valid modes are 0 to 2; mode 0 is the one in which SlotColumns::Sync disables the record pads.
constexpr int kInputModes = 3;

// A chip of the selected slot that steps its field through its values on
// each press; a value outside them steps to the fallback.
struct SteppingChip {
    std::int32_t tag;
    // A pointer to the member lets one piece of code step any of these fields on the selected
    // record.
    std::int32_t SlotSettings::*field;
    // Must not exceed the number of names given, because the new value is used as the index into
    // valueNames.
    std::int32_t count;
    std::int32_t fallback;
    std::string_view statusName;
    // Sized for the longest list, the outputs; shorter lists leave their remaining entries empty.
    std::array<std::string_view, kSamplerOutputBusses> valueNames;
};

constexpr std::array kSteppingChips = {
    SteppingChip{ControlTag::kOutput,
                 &SlotSettings::output,
                 kSamplerOutputBusses,
                 0,
                 "OUTPUT",
                 {"MASTER", "OUT 1", "OUT 2", "OUT 3", "OUT 4", "OUT 5"}},
    SteppingChip{ControlTag::kVoiceMode, &SlotSettings::voice_mode, 2, 0, "VOICE MODE", {"POLY", "MONO"}},
    SteppingChip{ControlTag::kLfoPhase, &SlotSettings::lfo_phase_mode, 2, 1, "LFO PHASE", {"TRIG", "FREE"}},
    SteppingChip{ControlTag::kLfoTarget, &SlotSettings::lfo_target, 3, 0, "LFO TARGET", {"PITCH", "LPF", "LOOP"}},
    SteppingChip{ControlTag::kLoopMode, &SlotSettings::loop_mode, 3, 0, "LOOP MODE", {"OFF", "FWD", "ALT"}},
};

// A match also guarantees that tag - first is a valid slot index, which the callers rely on when
// they index the slots.
bool InFamily(std::int32_t tag, std::int32_t first) { return tag >= first && tag < first + kSlotCount; }

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

// After every chip of the selected slot.
void FinishSlotChip(EditorCore& core) {
    core.PushSamplerState();
    core.Views().SyncSamplerPanel();
    core.Views().SyncWaveformDialog();
}

bool ApplySlotChip(EditorCore& core, std::int32_t tag, bool pressed) {
    SlotRecord& slot = core.SelectedSlotRecord();
    if (tag == ControlTag::kSlotMute || tag == ControlTag::kSlotSolo) {
        // These two are on/off chips: the value is the new state itself, so a release is as
        // meaningful as a press.
        const bool mute = tag == ControlTag::kSlotMute;
        (mute ? slot.mute : slot.solo) = pressed;
        core.Status(mute ? "MUTE" : "SOLO", OnOff(pressed));
        FinishSlotChip(core);
        return true;
    }
    for (const SteppingChip& chip : kSteppingChips) {
        if (chip.tag != tag) continue;
        // The release is claimed without stepping; otherwise one click would advance the field
        // twice.
        if (!pressed) return true;
        std::int32_t& field = slot.*chip.field;
        // With count 3 the field goes 0, 1, 2, 0. The range is tested first, since a negative
        // value would give a negative remainder and a bad name index.
        field = field >= 0 && field < chip.count ? (field + 1) % chip.count : chip.fallback;
        core.Status(std::string(chip.statusName), std::string(chip.valueNames[static_cast<std::size_t>(field)]));
        FinishSlotChip(core);
        return true;
    }
    return false;
}

void ApplySlotTitle(EditorCore& core, bool pressed) {
    if (!pressed) {
        // The note the press started ends, whatever changed since.
        core.ReleaseSlotNote();
        return;
    }
    // Plays the slot at its root key for as long as the title is held down.
    core.HoldSlotNote(core.SelectedSlotIndex(), core.SelectedSlotRecord().root_key);
}

void StepInputMode(EditorCore& core) {
    std::int32_t& mode = core.Document().samplerDocument.rec_input_mode;
    // Steps 0, 1, 2, 0; a stored value outside that range restarts at 0. The mode belongs to the
    // whole preset, not to the selected slot.
    mode = mode >= 0 && mode < kInputModes ? (mode + 1) % kInputModes : 0;
    core.PushRecordingInput();
    core.PushSamplerState();
    core.Views().SyncSamplerPanel();
}

void ToggleSequencer(EditorCore& core) {
    bool& shown = core.Document().useSequencer;
    shown = !shown;
    core.Link().SetUseSequencer(shown);
    core.Views().RefreshTopBar();
    core.Views().ApplySequencerVisibility();
    core.Status("SEQUENCER", OnOff(shown));
}

void ToggleFollowSlot(EditorCore& core) {
    core.SetFollowSelectedSlot(!core.FollowSelectedSlot());
    // The state is read back from the core, so the chip shows what was actually set.
    core.Views().ShowFollowSlot(core.FollowSelectedSlot());
    core.SyncSelectedSlotChannel();
}

// The top bar's chips that act on a press.
bool ApplyTopBarChip(EditorCore& core, std::int32_t tag, bool pressed) {
    switch (tag) {
        case ControlTag::kPresetsLoad:
        case ControlTag::kPresetNameButton:
            if (pressed) core.PresetBrowser().OpenPresetBrowser(kPresetBrowserLoad);
            return true;
        case ControlTag::kPresetsSave:
            if (pressed) core.PresetBrowser().OpenPresetBrowser(kPresetBrowserSave);
            return true;
        case ControlTag::kUndo:
            if (pressed) core.Undo();
            return true;
        case ControlTag::kRedo:
            if (pressed) core.Redo();
            return true;
        case ControlTag::kSequencer:
            if (pressed) ToggleSequencer(core);
            return true;
        case ControlTag::kFollowSlot:
            if (pressed) ToggleFollowSlot(core);
            return true;
        case ControlTag::kAllSoloOff:
            if (pressed) ClearAllSolo(core);
            return true;
        default:
            return false;
    }
}

// Tags of the selected slot's rows that no control acts on.
bool IsSilentSlotTag(std::int32_t tag) {
    // Claiming these tags makes ApplySlotControl answer true for them, so they are not offered
    // further although nothing happens.
    return (tag >= 2003 && tag <= 2009) || (tag >= 2014 && tag <= 2019) || (tag >= 2022 && tag <= 2029);
}

}  // namespace

bool ApplySlotPadControl(EditorCore& core, std::int32_t tag, double value) {
    (void)value;
    if (!InFamily(tag, ControlTag::kSlotPad)) return false;
    const int slot = tag - ControlTag::kSlotPad;
    // A negative source means no copy waits, so the pad simply selects. Otherwise the pad is the
    // copy's target, and CopySlotSettings does the selecting.
    if (core.State().copySlotSource < 0) {
        SelectSlot(core, slot);
    } else {
        CopySlotSettings(core, slot);
    }
    return true;
}

bool CancelCopySlotForControl(EditorCore& core, std::int32_t tag, double value) {
    (void)value;
    // The COPY chip is left out because its own press toggles the mode; cancelling first would
    // make that press start a new copy instead of ending the old one.
    if (tag != ControlTag::kCopySlot) CancelCopySlotMode(core);
    return false;
}

bool ApplySlotControl(EditorCore& core, std::int32_t tag, double value) {
    const bool pressed = IsPressed(value);
    if (InFamily(tag, ControlTag::kRecordPad)) {
        const int slot = tag - ControlTag::kRecordPad;
        if (pressed) {
            core.StartRecordPad(slot);
        } else {
            core.StopRecordPad(slot);
        }
        // The lamp follows the core's recording mask rather than the press, so it stays off when a
        // start did not lead to a recording.
        core.Views().ShowRecordLed(slot, (core.RecordingSlotsMask() & (1 << slot)) != 0);
        return true;
    }
    if (InFamily(tag, ControlTag::kMuteChip)) {
        // Acts on the chip's own slot, which need not be the selected one.
        core.Document().samplerDocument.slots[static_cast<std::size_t>(tag - ControlTag::kMuteChip)].mute = pressed;
        core.PushSamplerState();
        core.Views().SyncSamplerPanel();
        return true;
    }
    // The selected slot's chips are tried first, and the top bar is asked only when none of them
    // took the tag.
    if (ApplySlotChip(core, tag, pressed) || ApplyTopBarChip(core, tag, pressed)) return true;
    switch (tag) {
        case ControlTag::kCopySlot:
            if (pressed) BeginCopySlot(core);
            return true;
        case ControlTag::kClearSlot:
            if (pressed) AskToClearSlot(core);
            return true;
        case ControlTag::kSlotTitle:
            ApplySlotTitle(core, pressed);
            return true;
        case ControlTag::kInputMode:
            if (pressed) StepInputMode(core);
            return true;
        default:
            return IsSilentSlotTag(tag);
    }
}

}  // namespace zelk::vst3
