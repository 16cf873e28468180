/*
 * Runs MIDI learn as a small state machine on two fields of the editor state, midiLearnMode and
 * learnTarget, where -1 means no target is chosen. ToggleMidiLearn enters or leaves,
 * SelectLearnTarget sets the target, and AssignMidiLearnCc gives it the controller number that
 * arrives. Assigning and clearing both go through SaveMapping, and the overlays are refreshed
 * after each change of mode, target or mapping.
 */
#include "ui/editor/midi_learn_commands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "library/midi_mappings.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/slot_commands.h"

namespace zelk::vst3 {

namespace {

constexpr const char* kLearnStatusName = "MIDI LEARN";

bool IsTarget(int target) { return target >= 0 && target < kSlotParamCount; }

// The file is shared by every instance: another one may have learned since
// this one read it, so the change goes onto what the file holds now. A file
// that is gone leaves this instance's list as the base.
void SaveMapping(EditorCore& core, int target, std::int32_t number) {
    std::error_code error;
    const std::filesystem::path path = MidiMappingsPath();
    MidiLearnList& mappings = core.MidiMappings();
    // The error_code overload does not throw; a path that cannot be checked counts as absent.
    // Loading replaces the whole list, so the new number must be written after it or it would be
    // lost.
    if (!path.empty() && std::filesystem::exists(path, error)) mappings = LoadMidiMappings();
    mappings[static_cast<std::size_t>(target)] = number;
    SaveMidiMappings(mappings);
    core.PushMidiMappings();
    core.Views().RefreshMidiLearnOverlay();
}

void EndLearnMode(EditorCore& core) {
    core.State().midiLearnMode = false;
    core.State().learnTarget = -1;
    core.Views().RefreshMidiLearnOverlay();
}

}  // namespace

void ToggleMidiLearn(EditorCore& core) {
    EditorState& state = core.State();
    if (state.midiLearnMode) {
        EndLearnMode(core);
        return;
    }
    // Copy-slot mode is cancelled first, so the two modes are not left on together.
    CancelCopySlotMode(core);
    state.midiLearnMode = true;
    state.learnTarget = -1;
    core.Views().RefreshMidiLearnOverlay();
}

void ExitMidiLearn(EditorCore& core) {
    if (core.State().midiLearnMode) EndLearnMode(core);
}

void SelectLearnTarget(EditorCore& core, int target) {
    if (!core.State().midiLearnMode) return;
    core.State().learnTarget = target;
    core.Views().RefreshMidiLearnOverlay();
}

void AssignMidiLearnCc(EditorCore& core, int controller, int channel) {
    (void)channel;
    const int target = core.State().learnTarget;
    if (!core.State().midiLearnMode || target < 0 || controller < kMinLearnedController ||
        controller > kMaxLearnedController)
        return;
    // The range check must precede the indexing. A number the target already has ends here, so if
    // target 3 holds 74 and 74 arrives again, nothing is saved or reported. After an assignment
    // the target stays selected, and a different controller then replaces the number.
    if (!IsTarget(target) || core.MidiMappings()[static_cast<std::size_t>(target)] == controller) return;
    SaveMapping(core, target, controller);
    core.Status(kLearnStatusName, std::string(SlotParamName(target)) + " = CC " + std::to_string(controller));
}

void ClearMidiMapping(EditorCore& core, int target) {
    // Zero marks a target without a controller, so clearing an empty one writes no file.
    if (!core.State().midiLearnMode || !IsTarget(target) || core.MidiMappings()[static_cast<std::size_t>(target)] == 0)
        return;
    SaveMapping(core, target, 0);
    core.Status(kLearnStatusName, std::string(SlotParamName(target)) + " CLEARED");
}

bool ApplyMidiLearnControl(EditorCore& core, std::int32_t tag, double value) {
    if (tag != ControlTag::kExitMidiLearn) return false;
    // A release of the chip changes nothing, yet the tag still counts as handled.
    if (IsPressed(value)) ExitMidiLearn(core);
    return true;
}

}  // namespace zelk::vst3
