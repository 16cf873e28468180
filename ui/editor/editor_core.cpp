/*
 * Carries edits of the held document to the engine and works out what the views show of the
 * selected slot. A sampler edit ends in PushSamplerState and a sequencer edit in
 * CommitSequencerEdit; both push first and then take an undo snapshot, merged by time. The
 * sequencer image is derived from the document and patternChoice_, so it must be compiled after
 * either changes and before it is pushed. Auditions play the selected slot's range and share one
 * volume and one display timer.
 */
#include "ui/editor/editor_core.h"

#include <algorithm>
#include <utility>

#include "document/engine_param_block.h"
#include "document/wav16.h"
#include "engine/control/image_builder.h"
#include "library/file_names.h"
#include "ui/editor/editor_file_rules.h"
#include "ui/widgets/steady_clock.h"

namespace zelk::vst3 {

namespace {

// Counted from a volume change and also from the end of an audition.
constexpr double kVolumeShownMs = 3000.0;
constexpr int kMaxAuditionVolume = 100;

}  // namespace

double SteadyClockMs() { return winui::SteadyClockMs(); }

PatternChoice DefaultPatternChoice() {
    PatternChoice choice;
    choice.firstPatternForUnselected = true;
    return choice;
}

EditorCore::EditorCore(Engine& engine, EditorServices services)
    : EditorCore(engine, EngineLink(&engine), std::move(services)) {}

EditorCore::EditorCore(Engine& engine, EngineLink link, EditorServices services)
    : link_(std::move(link)), document_(engine), services_(std::move(services)) {}

double EditorCore::NowMs() const { return services_.clock ? services_.clock() : SteadyClockMs(); }

// Falls back to the do-nothing views, so callers use the result without a null check.
EditorViews& EditorCore::Views() { return services_.views != nullptr ? *services_.views : noViews_; }

void EditorCore::Alert(const std::string& title, const std::string& message) {
    if (services_.messages != nullptr) services_.messages->ShowAlert(title, message);
}

void EditorCore::Status(const std::string& name, const std::string& value) {
    if (services_.messages != nullptr) services_.messages->ShowStatusText(name, value);
}

// SelectSlot stores any number unchecked; clamping here keeps the record lookups below inside the
// slot array, so a stored -1 reads slot 0.
int EditorCore::SelectedSlotIndex() const { return std::clamp(selectedSlot_, 0, kSlotCount - 1); }

SlotRecord& EditorCore::SelectedSlotRecord() {
    return document_.samplerDocument.slots[static_cast<std::size_t>(SelectedSlotIndex())];
}

const SlotRecord& EditorCore::SelectedSlotRecord() const {
    return document_.samplerDocument.slots[static_cast<std::size_t>(SelectedSlotIndex())];
}

void EditorCore::PushSamplerState() {
    link_.PushSamplerBlock(BuildEngineParamBlock(document_.samplerDocument));
    PushChangedSlotParams(false);
    PushUndoSnapshot();
}

void EditorCore::PushUndoSnapshot() {
    // Returns before the time is touched, so pushes made under an UndoSuspendGuard do not affect
    // how later edits merge.
    if (undoSuspendCount_ > 0) return;
    const double now = NowMs();
    // Edits closer together than the merge window are one step.
    const bool merge = lastUndoPushMs_ != 0.0 && now - lastUndoPushMs_ < kUndoMergeMs;
    // The gap is measured from the previous push, not from the start of the step: pushes at 1000,
    // 1500 and 2000 ms become one step although they span 1000 ms. A last time of 0.0 means there
    // is nothing to merge with.
    undoHistory_.Push(merge);
    lastUndoPushMs_ = now;
    Views().RefreshUndoButtons(CanUndo(), CanRedo());
}

void EditorCore::Undo() {
    if (!undoHistory_.Undo()) return;
    // Clears the merge time, so an edit made right after an undo gets its own step instead of
    // merging into the restored one.
    lastUndoPushMs_ = 0.0;
    Views().RefreshUndoButtons(CanUndo(), CanRedo());
}

void EditorCore::Redo() {
    if (!undoHistory_.Redo()) return;
    lastUndoPushMs_ = 0.0;
    Views().RefreshUndoButtons(CanUndo(), CanRedo());
}

void EditorCore::AskToDeleteUndoHistory() {
    if (services_.messages == nullptr) return;
    services_.messages->AskConfirm("Undo history", "Delete undo / redo history ?", "Delete", [this] {
        ResetUndoHistory();
        Views().SyncWaveformDialog();
    });
}

void EditorCore::ResetUndoHistory() {
    undoHistory_.Reset();
    lastUndoPushMs_ = 0.0;
    Views().RefreshUndoButtons(CanUndo(), CanRedo());
}

// Sends nothing for a slot out of range, without bytes, or whose bytes do not parse as WAV. The
// engine gets float samples together with the rate read from the WAV data.
void EditorCore::PushSlotSampleToEngine(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    const std::vector<std::uint8_t>& bytes =
        document_.samplerDocument.slots[static_cast<std::size_t>(slot)].sample_data;
    if (bytes.empty()) return;
    const std::optional<Int16Sample> sample = ParseWavBytes(bytes);
    if (!sample) return;
    link_.PushSlotSample(slot, Pcm16ToFloat(*sample), static_cast<double>(sample->sampleRate));
}

void EditorCore::PushAllSlotSamplesToEngine() {
    for (int slot = 0; slot < kSlotCount; ++slot) PushSlotSampleToEngine(slot);
}

void EditorCore::ResetPatternChoice() {
    patternChoice_ = DefaultPatternChoice();
    const std::optional<std::vector<std::int32_t>>& indices = document_.sequencerDocument.current_track_pattern_indices;
    if (!indices) return;
    // Stops at the shorter list; tracks the document does not list stay on pattern 0.
    for (std::size_t t = 0; t < patternChoice_.patternIndex.size() && t < indices->size(); ++t)
        patternChoice_.patternIndex[t] = (*indices)[t];
}

void EditorCore::CompileSequencerImage() {
    if (!document_.sequencerAttached) return;
    sequencerImage_ = BuildSequencerImage(document_.sequencerDocument, patternChoice_, kTrackCount);
}

// Pushes the image as last built and does not compile, so callers run CompileSequencerImage first.
// Without an attached document the image still goes out, but no scene snapshots do.
void EditorCore::PushSequencerState() {
    if (document_.sequencerAttached) link_.WriteSceneSnapshots(document_.sequencerDocument);
    link_.PushSequencerImage(sequencerImage_);
}

void EditorCore::CommitSequencerEdit() {
    if (!document_.sequencerAttached) return;
    CompileSequencerImage();
    PushSequencerState();
    PushUndoSnapshot();
}

// Copies a track's patterns, chord output and control targets over an existing track; its accent
// colour is left alone.
void EditorCore::AssignTrack(const SequencerTrack& track, const ScenePatternChoices& choices, int trackIndex) {
    SequencerDocument& sequencer = document_.sequencerDocument;
    if (!document_.sequencerAttached || trackIndex < 0 ||
        static_cast<std::size_t>(trackIndex) >= sequencer.tracks.size())
        return;
    const auto t = static_cast<std::size_t>(trackIndex);
    SequencerTrack& target = sequencer.tracks[t];
    target.patterns = track.patterns;
    target.outputChord = track.outputChord;
    target.control_a_target = track.control_a_target;
    target.control_b_target = track.control_b_target;
    // Scenes and the pattern choice have entries for the first kTrackCount tracks only, so a later
    // track gets its content but no scene choices.
    if (t < kTrackCount) {
        // With fewer choices than scenes, the remaining scenes keep the pattern they had for this
        // track.
        const std::size_t scenes = std::min(sequencer.chordPresets.size(), choices.size());
        for (std::size_t s = 0; s < scenes; ++s) sequencer.chordPresets[s].patterns[t] = choices[s];
        // The track plays what the current scene now chooses for it.
        std::int32_t chosen = 1;
        const std::int32_t scene = sequencer.current_scene_index.value_or(0);
        if (scene >= 0 && static_cast<std::size_t>(scene) < sequencer.chordPresets.size())
            chosen = sequencer.chordPresets[static_cast<std::size_t>(scene)].patterns[t].value_or(1);
        // Scenes count patterns from 1, the choice from 0: a stored 3 becomes index 2, and a
        // missing choice becomes 1 and so index 0.
        patternChoice_.patternIndex[t] = std::clamp(chosen - 1, 0, kPatternCount - 1);
    }
    CompileSequencerImage();
    PushSequencerState();
    PushUndoSnapshot();
    Views().RefreshSequencerPanel();
}

// Returns one entry per scene in scene order, so an index in the result is a scene index. A track
// without scene choices gets disabled entries rather than a shorter list.
std::vector<ScenePattern> EditorCore::ScenePatternsOfTrack(int trackIndex) const {
    std::vector<ScenePattern> out;
    if (!document_.sequencerAttached || trackIndex < 0) return out;
    for (const SequencerScene& scene : document_.sequencerDocument.chordPresets) {
        ScenePattern choice;
        if (trackIndex < kTrackCount) {
            const std::optional<std::int32_t>& chosen = scene.patterns[static_cast<std::size_t>(trackIndex)];
            choice.enabled = chosen.has_value();
            choice.pattern = chosen.value_or(0);
        }
        out.push_back(choice);
    }
    return out;
}

// For a slot with samples the range is never empty and stays within the length. With length 100,
// start 100 and end 50, start moves to 99 and end, now before it, to 100. A slot without samples
// gives all zeros.
SelectionRange EditorCore::GetSelectionRange() const {
    const SlotRecord& slot = SelectedSlotRecord();
    SelectionRange range;
    const std::int32_t count = slot.sample_length_smpl;
    range.length = std::max(count, 0);
    if (count < 1) return range;
    range.end = std::clamp(slot.sample_end_smpl, 0, range.length);
    range.start = std::clamp(slot.sample_start_smpl, 0, range.length);
    if (range.start >= range.length) range.start = count < 2 ? 0 : range.length - 1;
    if (range.start >= range.end) range.end = std::min(range.start + 1, range.length);
    return range;
}

// Takes the first non-empty name: the display name, the source file's name, then the last part of
// the sample path made valid UTF-8.
std::string EditorCore::SlotSampleDisplayName() const {
    const SlotRecord& slot = SelectedSlotRecord();
    if (!slot.display_file_name.empty()) return slot.display_file_name;
    if (!slot.source_file_name.empty()) return slot.source_file_name;
    return MakeValidUtf8(LastComponentText(slot.sample_path));
}

void EditorCore::StartAudition() {
    const SelectionRange range = GetSelectionRange();
    if (range.length < 1) return;
    const SlotRecord& slot = SelectedSlotRecord();
    link_.StartAudition(SelectedSlotIndex(), range.start, range.end, slot.sample_gain_db);
    auditionActive_ = true;
    auditionStartMs_ = NowMs();
    // Set to 0 first, so bytes that do not parse leave the rate unknown instead of keeping the
    // previous sample's.
    auditionRate_ = 0;
    if (const std::optional<Int16Sample> sample = ParseWavBytes(slot.sample_data)) auditionRate_ = sample->sampleRate;
    volumeDisplayExpiryMs_ = 0.0;
    // SetAuditionVolume passes on changes only, so the current volume is sent with each start.
    link_.SetAuditionVolume(auditionVolume_);
    sampleEditor_.SyncWaveformDialog();
}

void EditorCore::StopAudition() {
    // Makes a second stop harmless: the engine gets no extra stop and the volume display is not
    // prolonged.
    if (!auditionActive_) return;
    auditionActive_ = false;
    link_.StopAudition();
    volumeDisplayExpiryMs_ = NowMs() + kVolumeShownMs;
    sampleEditor_.HidePlayCursor();
    sampleEditor_.SyncWaveformDialog();
}

void EditorCore::RestartAudition() {
    // Checked before the stop, so selecting an empty slot does not cut off a running audition
    // here. With samples present it starts one even if none was playing.
    if (SelectedSlotRecord().sample_data.empty()) return;
    StopAudition();
    StartAudition();
}

void EditorCore::SetAuditionVolume(int volume) {
    volume = std::clamp(volume, 0, kMaxAuditionVolume);
    // Compared after clamping: a request for 120 at volume 100 sends nothing and does not extend
    // the display time.
    if (volume == auditionVolume_) return;
    auditionVolume_ = volume;
    link_.SetAuditionVolume(volume);
    volumeDisplayExpiryMs_ = NowMs() + kVolumeShownMs;
    sampleEditor_.SyncWaveformDialog();
}

}  // namespace zelk::vst3
