/*
 * Runs the commands that change a whole slot, keeping the document, the engine, the sequencer
 * track and the views in step. A command edits the record in samplerDocument first, then forgets
 * cached results where the sample changed, pushes the state, and only then refreshes the views
 * that read it. Copying takes two steps: BeginCopySlot stores the source in copySlotSource, and
 * CopySlotSettings reads it, ends the mode and overwrites the target. While that mode or a scene
 * or pattern mode waits, AdvanceWaitingModes counts modeTicks, which drives both the blinking and
 * the time-out.
 */
#include "ui/editor/slot_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"

namespace zelk::vst3 {

namespace {

// The slot pads change between dimmed and normal every this many ticks.
constexpr int kBlinkTicks = 15;

bool IsSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// The index is not checked here; callers pass it through IsSlot first.
SlotRecord& SlotAt(EditorCore& core, int slot) {
    return core.Document().samplerDocument.slots[static_cast<std::size_t>(slot)];
}

// A slot overwritten by a copy or a reset keeps how it is played.
void KeepPlayingFields(const SlotRecord& from, SlotRecord& into) {
    into.channel = from.channel;
    into.key = from.key;
    into.mute = from.mute;
    into.solo = from.solo;
}

// With no source waiting this sets the pads back to normal, so it must also run after a mode has
// ended.
void ShowCopySlotHighlight(EditorCore& core) {
    const EditorState& state = core.State();
    core.Views().ShowSlotPadsDimmed(SlotPadsDimmed(state.copySlotSource, state.modeTicks));
}

}  // namespace

void SelectSlot(EditorCore& core, int slot) {
    if (!IsSlot(slot)) return;
    // Choosing the slot that is already selected lets an audition go on, yet still refreshes the
    // views below.
    if (slot != core.SelectedSlotIndex()) core.StopAudition();
    // The index has to change before the refreshes, since SelectedSlotRecord and the views read
    // the slot through it.
    core.SelectSlot(slot);
    core.State().selectedTrack = slot;
    EditorViews& views = core.Views();
    views.SyncSamplerPanel();
    views.RefreshSequencerPanel();
    const SampleBrowserModel* browser = core.Services().loadSampleDialog;
    if (browser != nullptr && browser->open) core.SampleBrowser().RefreshLoadDialog();
    // An open sample editor follows the slot; an empty slot has nothing to edit.
    SampleEditorCommands& sampleEditor = core.SampleEditor();
    if (!sampleEditor.IsOpen()) return;
    if (core.SelectedSlotRecord().sample_data.empty()) {
        sampleEditor.CloseWaveformDialog();
        return;
    }
    sampleEditor.RefreshWaveformSamples();
    sampleEditor.SyncWaveformDialog();
}

void BeginCopySlot(EditorCore& core) {
    EditorState& state = core.State();
    // A source of -1 means that no copy waits. With slot 2 selected, the first call stores 2 and a
    // second call stores -1 again.
    state.copySlotSource = state.copySlotSource >= 0 ? -1 : core.SelectedSlotIndex();
    const bool on = state.copySlotSource >= 0;
    core.Views().ShowCopySlotMode(on);
    // The wait is counted from here, whatever another mode left in the count.
    if (on) state.modeTicks = 0;
    ShowCopySlotHighlight(core);
    if (on) core.Status("COPY SLOT", "pick a target");
}

void CancelCopySlotMode(EditorCore& core) {
    EditorState& state = core.State();
    // Leaving early when nothing waits lets this be called for unrelated controls without touching
    // the views.
    if (!IsSlot(state.copySlotSource)) return;
    state.copySlotSource = -1;
    core.Views().ShowCopySlotMode(false);
    ShowCopySlotHighlight(core);
}

void CopySlotSettings(EditorCore& core, int target) {
    // The source must be read before BeginCopySlot, which sets it back to -1 when it ends the
    // mode.
    const int source = core.State().copySlotSource;
    if (source < 0) return;
    BeginCopySlot(core);  // the mode ends
    if (!IsSlot(source) || !IsSlot(target) || target == source) return;
    SlotRecord copy = SlotAt(core, source);
    // The target's own channel, key, mute and solo go into the copy before it replaces the target;
    // after the assignment they would be lost.
    KeepPlayingFields(SlotAt(core, target), copy);
    SlotAt(core, target) = std::move(copy);
    core.PresetSize().Forget();
    core.ForgetWaveform();
    core.PushSlotSampleToEngine(target);
    core.PushSamplerState();
    CopyTrack(core, source, target);
    // Selecting the target comes last, so the panels and an open sample editor are refreshed from
    // the new record and track.
    SelectSlot(core, target);
    core.Views().RefreshTopBar();
}

void CopyTrack(EditorCore& core, int source, int target) {
    const DocumentHolder& document = core.Document();
    const int tracks = static_cast<int>(document.sequencerDocument.tracks.size());
    if (!document.sequencerAttached || source < 0 || target < 0 || source == target || source >= tracks ||
        target >= tracks)
        return;
    // The track is copied by value, so AssignTrack is not handed a reference into the same list it
    // is asked to change.
    const SequencerTrack track = document.sequencerDocument.tracks[static_cast<std::size_t>(source)];
    ScenePatternChoices choices;
    for (const ScenePattern& choice : core.ScenePatternsOfTrack(source))
        choices.push_back(choice.enabled ? std::optional<std::int32_t>(choice.pattern) : std::nullopt);
    core.AssignTrack(track, choices, target);
}

bool SlotPadsDimmed(int copySlotSource, int modeTicks) {
    // Ticks 0 to 14 are dimmed, 15 to 29 normal, 30 to 44 dimmed again. A count starting at 0
    // therefore dims the pads at once.
    return copySlotSource >= 0 && (modeTicks / kBlinkTicks) % 2 == 0;
}

void AskToClearSlot(EditorCore& core) {
    // The sample editor would show a sample the answer may remove.
    core.SampleEditor().CloseWaveformDialog();
    EditorMessages* messages = core.Services().messages;
    // Without a message service there is no question and nothing is cleared.
    if (messages == nullptr) return;
    const std::string number = std::to_string(core.SelectedSlotIndex() + 1);
    messages->AskConfirm("Clear slot", "Clear \"slot " + number + "\" ?", "Clear",
                         [&core] { ResetSlotToDefaults(core); });
}

void ResetSlotToDefaults(EditorCore& core) {
    SlotRecord& slot = core.SelectedSlotRecord();
    SlotRecord fresh;
    // The kept fields are taken from the old record before the move below overwrites it.
    KeepPlayingFields(slot, fresh);
    slot = std::move(fresh);
    core.PresetSize().Forget();
    core.ForgetWaveform();
    core.PushSamplerState();
    // Its track is cleared with it (nothing without a sequencer or such a track).
    ResetTrackPatterns(core, core.SelectedSlotIndex());
    core.Views().SyncSamplerPanel();
    core.Views().RefreshTopBar();
}

bool AnySlotSoloed(const EditorCore& core) {
    const auto& slots = core.Document().samplerDocument.slots;
    return std::any_of(slots.begin(), slots.end(), [](const SlotRecord& slot) { return slot.solo; });
}

void ClearAllSolo(EditorCore& core) {
    // With no solo set, the engine is not updated and no status is shown.
    if (!AnySlotSoloed(core)) return;
    for (SlotRecord& slot : core.Document().samplerDocument.slots) slot.solo = false;
    core.PushSamplerState();
    core.Views().SyncSamplerPanel();
    core.Views().RefreshSoloIndicator(false);
    core.Status("SOLO", "ALL OFF");
}

void ToggleBypassIndividualOuts(EditorCore& core) {
    bool& bypass = core.State().bypassIndividualOuts;
    bypass = !bypass;
    core.Link().SetBypassIndividualOuts(bypass);
    core.Status("BYPASS INDIVIDUAL OUTS", bypass ? "ON" : "OFF");
}

void AdvanceWaitingModes(EditorCore& core) {
    EditorState& state = core.State();
    const bool waiting = state.sceneCopyMode || state.sceneSwapMode || state.patternCopyMode || state.patternSwapMode ||
                         state.copySlotSource >= 0;
    if (!waiting) return;
    // The modes share one count, so they also end together. The comparison comes after the
    // increment: the tick that equals kModeTimeoutTicks still waits, and the next one ends the
    // modes.
    if (++state.modeTicks > kModeTimeoutTicks) {
        state.sceneCopyMode = state.sceneSwapMode = false;
        state.patternCopyMode = state.patternSwapMode = false;
        if (state.copySlotSource >= 0) {
            state.copySlotSource = -1;
            core.Views().ShowCopySlotMode(false);
        }
        state.modeTicks = 0;
    }
    core.Views().UpdateIndicatorLeds();
    // Runs after the time-out as well, where the cleared source brings the pads out of their
    // dimmed phase.
    ShowCopySlotHighlight(core);
}

}  // namespace zelk::vst3
