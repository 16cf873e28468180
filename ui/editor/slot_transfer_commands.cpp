// Saving a slot's sample or its selection as a WAV file, and the slot
// clipboard shared by every instance.
#include "document/identifiers.h"
#include "document/wav16.h"
#include "library/file_helpers.h"
#include "library/sample_export.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

// Asks where to save and returns nothing when there is no chooser or no path was picked; an empty
// path counts as no choice, so callers need a single test.
std::optional<std::string> EditorCore::ChooseWavTarget(const std::string& title) {
    if (services.chooser == nullptr) return std::nullopt;
    FileChooserRequest request;
    request.mode = FileChooserMode::kSaveFile;
    request.title = title;
    const std::string name = SlotSampleDisplayName();
    // A sample without a name is offered under its slot number counted from 1: index 2 gives "slot
    // 3.wav".
    request.defaultFileName = (name.empty() ? "slot " + std::to_string(SelectedSlotIndex() + 1) : name) + ".wav";
    request.fileTypeDescription = "WAV audio";
    request.fileTypeExtension = "wav";
    std::optional<std::string> chosen = services.chooser->Run(request);
    if (chosen && chosen->empty()) chosen.reset();
    return chosen;
}

void EditorCore::WriteExport(const std::string& title, const std::string& path,
                             const std::vector<std::uint8_t>& bytes) {
    // A relative answer would land in the host's working folder.
    if (!fs::path(path).is_absolute()) return;
    // Checked after the dialog because the user can pick any folder; this keeps an export from
    // overwriting a factory file.
    if (IsInFactoryContent(fs::path(path))) {
        Alert(title, "Files in the factory content cannot be replaced.");
        return;
    }
    WriteFileAtomically(fs::path(path),
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Exports the whole sample of the selected slot. Bytes that parse as WAV are prepared with the
// slot's gain and encoded again as 16-bit mono; others are written just as they are stored.
void EditorCore::RunSaveSlotSampleAsWavDialog() {
    const SlotRecord& slot = SelectedSlotRecord();
    if (slot.sample_data.empty()) return;
    const std::string title = "Save slot sample as WAV";
    const std::optional<std::string> target = ChooseWavTarget(title);
    if (!target) return;
    // The record is fetched again because the selection may have moved while the dialog was open;
    // what gets written belongs to the slot selected now.
    const SlotRecord& chosenSlot = SelectedSlotRecord();
    const std::optional<Int16Sample> sample = ParseWavBytes(chosenSlot.sample_data);
    if (!sample) {
        WriteExport(title, *target, chosenSlot.sample_data);
        return;
    }
    const Int16Sample prepared = PrepareExportSamples(sample->samples, sample->sampleRate, chosenSlot.sample_gain_db);
    WriteExport(title, *target, EncodeWav16Mono(prepared.samples, prepared.sampleRate));
}

// Exports only the selected range. Everything that can rule the export out is checked before the
// dialog, so the user is not asked for a name when there is nothing to write.
void EditorCore::RunSaveSelectionAsWavDialog() {
    StopAudition();
    if (services.chooser == nullptr) return;
    const SelectionRange range = GetSelectionRange();
    if (range.length == 0) return;
    const SlotRecord& slot = SelectedSlotRecord();
    const std::optional<Int16Sample> sample = ParseWavBytes(slot.sample_data);
    // Unlike the whole-sample export there is no fallback to the stored bytes, since a range can
    // only be cut from decoded samples.
    if (!sample) return;
    // The range is copied out before the dialog opens, so the file holds the selection as it was
    // when the command began.
    const std::vector<std::int16_t> selection = CopySampleRange(sample->samples, range.start, range.end);
    if (selection.empty()) return;
    const std::string title = "Save selection as WAV";
    const std::optional<std::string> target = ChooseWavTarget(title);
    if (!target) return;
    // The cut has no rate of its own, so the source sample's rate goes with it.
    const Int16Sample prepared = PrepareExportSamples(selection, sample->sampleRate, slot.sample_gain_db);
    WriteExport(title, *target, EncodeWav16Mono(prepared.samples, prepared.sampleRate));
}

// Writes the selected slot, and its track if there is one, to the clipboard file. Nothing in the
// document changes, and the status appears only after the write succeeded.
void EditorCore::CopySlotToClipboard() {
    const int slotIndex = SelectedSlotIndex();
    const fs::path path = SlotClipboardPath();
    if (path.empty()) {
        Alert("Copy slot", kNoUserDataMessage);
        return;
    }
    std::optional<ClipboardTrack> track;
    const SequencerDocument& sequencer = document.sequencerDocument;
    // The track has the slot's index. A sequencer with fewer tracks than slots leaves the track
    // empty, and the slot is copied alone.
    if (document.sequencerAttached && static_cast<std::size_t>(slotIndex) < sequencer.tracks.size()) {
        ClipboardTrack part;
        // Only a pointer is stored, so the text below must be made while the document's tracks
        // stay unchanged.
        part.track = &sequencer.tracks[static_cast<std::size_t>(slotIndex)];
        // One entry is added per scene choice, in order, with an empty one where the pattern is
        // off, so positions still match the scenes.
        for (const ScenePattern& choice : ScenePatternsOfTrack(slotIndex))
            part.scenePatterns.push_back(choice.enabled ? std::optional<std::int32_t>(choice.pattern) : std::nullopt);
        track = std::move(part);
    }
    const std::string text = SlotClipboardJson(SelectedSlotRecord(), track);
    if (!WriteFileAtomically(path, text)) {
        Alert("Copy slot", "Could not write the slot to the clipboard.");
        return;
    }
    Status("COPY SLOT", std::to_string(slotIndex + 1));
}

void EditorCore::PasteSlotFromClipboard() {
    std::string text;
    const fs::path path = SlotClipboardPath();
    SlotClipboardContent content;
    const SlotClipboardRead read = path.empty() || !ReadFileToString(path, text)
                                       ? SlotClipboardRead::kEmpty
                                       : ParseSlotClipboard(text, content);
    // Both refusals come before the target is touched, so a failed paste leaves the slot as it
    // was.
    if (read == SlotClipboardRead::kEmpty) {
        Alert("Paste slot", "The slot clipboard is empty.");
        return;
    }
    if (read == SlotClipboardRead::kNewerVersion) {
        Alert("Paste slot", "This slot was copied by a newer version of Zelk Sample.");
        return;
    }
    const int slotIndex = SelectedSlotIndex();
    SlotRecord& target = SelectedSlotRecord();
    // Only the slot is moved out of content; its track and scene patterns are still needed further
    // down.
    SlotRecord pasted = std::move(content.slot);
    // How the target is played stays with it: these fields are copied into the new record before
    // it replaces the old one.
    pasted.channel = target.channel;
    pasted.key = target.key;
    pasted.mute = target.mute;
    pasted.solo = target.solo;
    pasted.sample_id = MakeRandomId();
    target = std::move(pasted);
    // The cached size and waveform belong to the replaced sample, so their keys are cleared before
    // the views are synced.
    presetSizeKey.clear();
    waveformCacheKey.clear();
    PushSlotSampleToEngine(slotIndex);
    PushSamplerState();
    // A clipboard without a track leaves the target's existing track alone.
    if (content.track) AssignTrack(*content.track, content.scenePatterns, slotIndex);
    Views().SyncSamplerPanel();
    Views().SyncWaveformDialog();
    Status("PASTE SLOT", std::to_string(slotIndex + 1));
}

}  // namespace zelk::vst3
