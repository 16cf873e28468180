/*
 * Carries news from the engine into the document and the views, once per timer call. Each poll
 * asks the core's link for an optional answer and leaves things as they are when none comes. The
 * input level, the last controller word and the modulation offsets are kept between ticks, to
 * bridge missing answers or to notice a change. Tick fixes the order of the polls and also drives
 * the waiting modes, the status line and the sample editor.
 */
#include "ui/editor/editor_timer.h"

#include <optional>
#include <string>

#include "document/records/slot_params.h"
#include "ui/editor/chord_memory.h"
#include "ui/editor/mapped_parameter_changes.h"
#include "ui/editor/midi_learn_commands.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/slot_commands.h"
#include "ui/editor/slot_recordings.h"
#include "ui/editor/step_record.h"

namespace zelk::vst3 {

// The restore check comes first, so the rest of the tick works on the newly pulled document and
// not on the one it replaced.
void EditorTimer::Tick() {
    PollStateCounter();
    PollInputLevel();
    PollSlotActivity();
    core_.Views().RefreshTopBar();
    core_.SyncSelectedSlotChannel();
    core_.ResendDroppedReleases();
    PollRecordingBuffers(core_);
    PollStepRecordInput(core_);
    PollMappedParameterChanges();
    PollLastControlChange();
    TakeSceneLaunches(core_);
    core_.PushCurrentScene();
    PollModulation();
    UpdateTransportState(core_);
    core_.Views().UpdateLaunchProgress();
    AdvanceWaitingModes(core_);
    core_.Views().RefreshPlayhead();
    core_.Views().ExpireStatusText(core_.NowMs());
    core_.Views().RefreshSoloIndicator(AnySlotSoloed(core_));
    core_.SampleEditor().Tick(core_.NowMs());
}

// Does nothing until the engine reports a restore. The chord panel is closed before the sequencer
// panel is refreshed, because that refresh reads whether it is open. The undo history is emptied,
// since its steps belong to the replaced document. Visibility comes last, as the pulled document
// may show or hide the sequencer and so change the window's height.
void EditorTimer::PollStateCounter() {
    if (!core_.EngineRestored()) return;
    core_.PullStateFromEngine();
    CloseChordMemoryPanel(core_);
    EditorViews& views = core_.Views();
    views.RefreshTopBar();
    views.SyncSamplerPanel();
    views.RefreshSequencerPanel();
    views.RefreshPlayhead();
    core_.ResetUndoHistory();
    views.ApplySequencerVisibility();
}

// Without a new level the last one is shown again, starting from -96 dB.
void EditorTimer::PollInputLevel() {
    if (const std::optional<float> level = core_.Link().InputLevel()) inputLevelDb_ = *level;
    core_.Views().ShowInputLevel(inputLevelDb_, core_.Document().samplerDocument.rec_input_mode != 0);
}

void EditorTimer::PollSlotActivity() {
    const std::optional<std::int32_t> bits = core_.Link().TakeSlotActivity();
    if (!bits) return;
    core_.Views().ShowSlotActivity(*bits);
}

void EditorTimer::PollMappedParameterChanges() {
    // The engine applied these itself: nothing is pushed back and no undo
    // step is made, but the host has the values, so the sent record takes them.
    while (const std::optional<std::uint32_t> word = core_.Link().PopParameterChange()) {
        // A word that yields no change is skipped, not treated as the end, so the loop still
        // drains the queue behind it.
        const std::optional<SlotParamChange> change = ApplyParameterChangeWord(core_.Document().samplerDocument, *word);
        if (!change) continue;
        core_.SentParams().Remember(change->slot, change->param, change->value);
        // The panel shows the selected slot only, so changes to other slots appear just in the
        // status line.
        if (change->slot == core_.SelectedSlotIndex()) core_.Views().SyncSamplerPanel();
        core_.Status(std::string(SlotParamName(change->param)), SlotParamChangeText(*change));
    }
}

void EditorTimer::PollLastControlChange() {
    const std::optional<std::int32_t> word = core_.Link().LastControlChange();
    if (!word || *word == lastControlChange_) return;
    // Every message changes the word's counter, so the same controller moved
    // again is seen again; one that came outside the mode is never assigned later.
    lastControlChange_ = *word;
    // The low seven bits are the controller and bits 8 to 11 a value from 0 to 15: 0x24A gives 74
    // and 2. A word of 0 is remembered but assigns nothing.
    if (*word != 0) AssignMidiLearnCc(core_, *word & 0x7F, (*word >> 8) & 0xF);
}

// Targets count from 1 and the array from 0, so target 11 is kept at index 10. The header is
// refreshed once after the loop, however many offsets have changed, and reads them back through
// ModulationOffsets.
void EditorTimer::PollModulation() {
    bool changed = false;
    for (int target = 1; target <= kModulationTargets; ++target) {
        const std::optional<std::int32_t> offset = core_.Link().SlotModulation(core_.SelectedSlotIndex(), target);
        if (!offset) return;
        std::int32_t& kept = modulationOffsets_[static_cast<std::size_t>(target - 1)];
        if (*offset == kept) continue;
        kept = *offset;
        changed = true;
    }
    if (changed) core_.Views().RefreshSequencerHeader();
}

}  // namespace zelk::vst3
