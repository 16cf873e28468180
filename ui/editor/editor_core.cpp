#include "ui/editor/editor_core.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "document/engine_param_block.h"
#include "engine/image_builder.h"
#include "engine/scene_snapshots.h"
#include "engine/sequencer/snapshot_codec.h"
#include "library/file_names.h"
#include "library/user_folders.h"

namespace zelk::vst3 {

double SteadyClockMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool IsBelowFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    if (folder.empty() || path.empty()) return false;
    const std::filesystem::path p = path.lexically_normal();
    const std::filesystem::path f = (folder / "").lexically_normal();
    const std::string folderText = f.string();
    return p.string().compare(0, folderText.size(), folderText) == 0 || p == folder.lexically_normal();
}

bool IsInFactoryContent(const std::filesystem::path& path) {
    return IsBelowFolder(path, FactoryFolderPath()) || IsBelowFolder(path, FactoryPresetsPath());
}

std::string LastComponentText(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return FileNameText(p);
}

EditorCore::EditorCore(Engine& engineRef, EditorServices servicesIn)
    : engine(engineRef), hooks(MakeEngineHooks(&engineRef)), document(engineRef), services(std::move(servicesIn)) {}

double EditorCore::NowMs() const { return services.clock ? services.clock() : SteadyClockMs(); }

EditorViews& EditorCore::Views() { return services.views != nullptr ? *services.views : noViews_; }

void EditorCore::Alert(const std::string& title, const std::string& message) {
    if (services.messages != nullptr) services.messages->ShowAlert(title, message);
}

void EditorCore::Status(const std::string& name, const std::string& value) {
    if (services.messages != nullptr) services.messages->ShowStatusText(name, value);
}

int EditorCore::SelectedSlotIndex() const { return std::clamp(selectedSlot, 0, kPresetSlotCount - 1); }

SlotRecord& EditorCore::SelectedSlotRecord() {
    return document.samplerDocument.slots[static_cast<std::size_t>(SelectedSlotIndex())];
}

void EditorCore::PushSamplerState() {
    if (hooks.setSamplerParams != nullptr) {
        const EngineParamBlock block = BuildEngineParamBlock(document.samplerDocument);
        hooks.setSamplerParams(hooks.engine, block.data(), kEngineParamBlockSize);
    }
    Views().ReportChangedSlotParams();
    PushUndoSnapshot();
}

void EditorCore::PushUndoSnapshot() {
    if (undoSuspendCount > 0) return;
    const double now = NowMs();
    const bool newStep = lastUndoPushMs == 0.0 || now - lastUndoPushMs >= kUndoMergeMs;
    Views().RecordUndoStep(newStep);
    lastUndoPushMs = now;
}

PatternChoice DefaultPatternChoice() {
    PatternChoice choice;
    choice.firstPatternForUnselected = true;
    return choice;
}

void EditorCore::ResetPatternChoice() {
    patternChoice = DefaultPatternChoice();
    const std::optional<std::vector<std::int32_t>>& indices = document.sequencerDocument.current_track_pattern_indices;
    if (!indices) return;
    for (std::size_t t = 0; t < patternChoice.patternIndex.size() && t < indices->size(); ++t)
        patternChoice.patternIndex[t] = (*indices)[t];
}

void EditorCore::CompileSequencerImage() {
    if (!document.sequencerAttached) return;
    sequencerImage = BuildSequencerImage(document.sequencerDocument, patternChoice, kSeqTrackCount);
}

void EditorCore::PushSequencerState() {
    if (document.sequencerAttached) ApplySceneSnapshots(engine, BuildSceneSnapshots(document.sequencerDocument));
    if (hooks.setSequencerSnapshot == nullptr) return;
    const std::vector<std::int32_t> snapshot = EncodeSequencerSnapshot(sequencerImage);
    hooks.setSequencerSnapshot(hooks.engine, snapshot.data(), static_cast<std::int32_t>(snapshot.size()));
}

void EditorCore::AssignTrack(const SequencerTrack& track, const ScenePatternChoices& choices, int trackIndex) {
    SequencerDocument& sequencer = document.sequencerDocument;
    if (!document.sequencerAttached || trackIndex < 0 ||
        static_cast<std::size_t>(trackIndex) >= sequencer.tracks.size())
        return;
    const auto t = static_cast<std::size_t>(trackIndex);
    SequencerTrack& target = sequencer.tracks[t];
    target.patterns = track.patterns;
    target.outputChord = track.outputChord;
    target.control_a_target = track.control_a_target;
    target.control_b_target = track.control_b_target;
    if (t < kSceneTrackCount) {
        const std::size_t scenes = std::min(sequencer.chordPresets.size(), choices.size());
        for (std::size_t s = 0; s < scenes; ++s) sequencer.chordPresets[s].patterns[t] = choices[s];
        // The track plays what the current scene now chooses for it.
        std::int32_t chosen = 1;
        const std::int32_t scene = sequencer.current_scene_index.value_or(0);
        if (scene >= 0 && static_cast<std::size_t>(scene) < sequencer.chordPresets.size())
            chosen = sequencer.chordPresets[static_cast<std::size_t>(scene)].patterns[t].value_or(1);
        patternChoice.patternIndex[t] = std::clamp(chosen - 1, 0, kMaxPatternIndex);
    }
    CompileSequencerImage();
    PushSequencerState();
    PushUndoSnapshot();
    Views().RefreshSequencerPanel();
}

std::vector<ScenePattern> EditorCore::ScenePatternsOfTrack(int trackIndex) const {
    std::vector<ScenePattern> out;
    if (!document.sequencerAttached || trackIndex < 0) return out;
    for (const SequencerScene& scene : document.sequencerDocument.chordPresets) {
        ScenePattern choice;
        if (trackIndex < kSceneTrackCount) {
            const std::optional<std::int32_t>& chosen = scene.patterns[static_cast<std::size_t>(trackIndex)];
            choice.enabled = chosen.has_value();
            choice.pattern = chosen.value_or(0);
        }
        out.push_back(choice);
    }
    return out;
}

SelectionRange EditorCore::GetSelectionRange() const {
    const SlotRecord& slot = document.samplerDocument.slots[static_cast<std::size_t>(SelectedSlotIndex())];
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

std::string EditorCore::SlotSampleDisplayName() const {
    const SlotRecord& slot = document.samplerDocument.slots[static_cast<std::size_t>(SelectedSlotIndex())];
    if (!slot.display_file_name.empty()) return slot.display_file_name;
    if (!slot.source_file_name.empty()) return slot.source_file_name;
    return MakeValidUtf8(LastComponentText(slot.sample_path));
}

void EditorCore::StopAudition() {
    if (hooks.stopAudition != nullptr) hooks.stopAudition(hooks.engine);
    auditionActive = false;
    Views().AuditionStopped();
}

void EditorCore::RestartAudition() {
    const SlotRecord& slot = SelectedSlotRecord();
    if (slot.sample_data.empty()) return;
    if (auditionActive) StopAudition();
    if (hooks.startAudition == nullptr) return;
    const SelectionRange range = GetSelectionRange();
    hooks.startAudition(hooks.engine, SelectedSlotIndex(), range.start, range.end, slot.sample_gain_db);
    auditionActive = true;
}

std::optional<std::size_t> StepTarget(std::size_t candidates, std::optional<std::size_t> current, int direction) {
    if (candidates == 0) return std::nullopt;
    if (!current) return direction < 0 ? candidates - 1 : 0;
    const auto target = static_cast<std::int64_t>(*current) + (direction < 0 ? -1 : 1);
    if (target < 0 || target >= static_cast<std::int64_t>(candidates)) return std::nullopt;
    return static_cast<std::size_t>(target);
}

}  // namespace zelk::vst3
