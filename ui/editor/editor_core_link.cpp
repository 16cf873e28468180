// The editor core's side of the engine link: the document pulled when the
// window opens or the host restores a state, stored back when it closes,
// what the host is told of slot parameters and the scene, and the inputs
// the window holds down.
#include <algorithm>
#include <vector>

#include "engine/sequencer/snapshot_codec.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

void EditorCore::OpenDocument() {
    if (documentOpen_ || !link_.IsLinked()) return;
    lastStateCounter_ = link_.StateCounter().value_or(0);
    document_.Open();
    documentOpen_ = true;
    CompletePull();
}

void EditorCore::CloseDocument() {
    if (!documentOpen_) return;
    documentOpen_ = false;
    // The holder stores nothing over a restore it has not pulled.
    if (link_.IsLinked()) document_.Close();
}

void EditorCore::PullStateFromEngine() {
    if (!link_.IsLinked()) return;
    lastStateCounter_ = link_.StateCounter().value_or(0);
    document_.PullStateFromEngine();
    CompletePull();
}

void EditorCore::CompletePull() {
    document_.LoadSequencerDocument();
    if (document_.sequencerAttached) {
        for (SequencerTrack& track : document_.sequencerDocument.tracks) track.accent_color = sharedSequencerColor_;
    }
    ResetPatternChoice();
    if (document_.sequencerAttached) {
        CompileSequencerImage();
    } else {
        // Without a readable document the editor shows what the engine plays.
        const std::vector<std::int32_t> snapshot = link_.LastSequencerSnapshot();
        if (IsAcceptableSnapshot(snapshot.data(), snapshot.size()))
            DecodeSequencerSnapshot(kTrackCount, snapshot.data(), sequencerImage_);
    }
    presetSize_.Forget();
    // The host already has what was restored: the next edit is measured
    // against the pulled document, not the one before.
    PushChangedSlotParams(true);
}

bool EditorCore::EngineRestored() const {
    if (!link_.IsLinked()) return false;
    const std::optional<std::uint64_t> counter = link_.StateCounter();
    return counter && *counter != lastStateCounter_;
}

void EditorCore::PushChangedSlotParams(bool cacheOnly) {
    const std::vector<SlotParamChange> changes = sentSlotParams_.Update(document_.samplerDocument);
    if (cacheOnly || changes.size() > kMaxReportedSlotParamChanges) return;
    for (const SlotParamChange& change : changes) link_.ReportSlotParam(change.slot, change.param, change.value);
}

void EditorCore::PushCurrentScene() {
    if (!document_.sequencerAttached) return;
    const int scene = document_.sequencerDocument.current_scene_index.value_or(0);
    if (scene == lastSentScene_) return;
    lastSentScene_ = scene;
    link_.ReportCurrentScene(scene);
}

void EditorCore::PushMidiMappings() {
    link_.PushMidiMappings(std::vector<std::int32_t>(midiMappings_.begin(), midiMappings_.end()));
}

void EditorCore::PushRecordingInput() {
    const PresetRecord& preset = document_.samplerDocument;
    link_.SetRecordingInput(preset.rec_input_mode, preset.rec_input_level, preset.rec_monitor_level);
}

void EditorCore::SyncSelectedSlotChannel() {
    int channel = -1;
    if (followSelectedSlot_ && selectedSlot_ >= 0 && selectedSlot_ < kSlotCount)
        channel = std::clamp(SelectedSlotRecord().channel - 1, 0, 15);
    if (channel == sentInputChannel_) return;
    sentInputChannel_ = channel;
    link_.SetInputChannelOverride(channel);
}

void EditorCore::HoldSlotNote(int slot, int key) {
    ReleaseSlotNote();
    ResendDroppedReleases();
    // A new press of that key supersedes its dropped release.
    if (droppedNoteOff_ && droppedNoteOff_->slot == slot && droppedNoteOff_->key == key) droppedNoteOff_.reset();
    link_.NoteOn(slot, key);
    // The key is kept: the release ends this note even if the slot changed since.
    heldNote_ = HeldNote{slot, key};
}

void EditorCore::ReleaseSlotNote() {
    if (!heldNote_) return;
    if (!link_.NoteOff(heldNote_->slot, heldNote_->key)) droppedNoteOff_ = heldNote_;
    heldNote_.reset();
}

void EditorCore::StartRecordPad(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    droppedStopMask_ &= ~(1 << slot);
    link_.StartRecording(slot);
    recordingSlotsMask_ |= 1 << slot;
}

void EditorCore::StopRecordPad(int slot) {
    if (slot < 0 || slot >= kSlotCount || (recordingSlotsMask_ & (1 << slot)) == 0) return;
    if (!link_.StopRecording(slot)) droppedStopMask_ |= 1 << slot;
    recordingSlotsMask_ &= ~(1 << slot);
}

void EditorCore::ResendDroppedReleases() {
    if (droppedNoteOff_ && link_.NoteOff(droppedNoteOff_->slot, droppedNoteOff_->key)) droppedNoteOff_.reset();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::int32_t bit = 1 << slot;
        if ((droppedStopMask_ & bit) != 0 && link_.StopRecording(slot)) droppedStopMask_ &= ~bit;
    }
}

void EditorCore::ReleaseHeldInputs() {
    ReleaseSlotNote();
    if (auditionActive_) StopAudition();
    for (int slot = 0; slot < kSlotCount; ++slot) StopRecordPad(slot);
}

}  // namespace zelk::vst3
