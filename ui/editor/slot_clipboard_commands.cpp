/*
 * Carries one slot through a file at SlotClipboardPath: copying turns the selected slot's record,
 * with its track when a sequencer is attached, into JSON text, and pasting parses that text back
 * over the slot selected then. Either command stops with an alert before changing the document
 * when the file cannot be used. A paste replaces the record first, then drops cached results,
 * updates the engine, assigns the track and refreshes the views last, so the views show the
 * finished state.
 */
#include "ui/editor/slot_clipboard_commands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "document/identifiers.h"
#include "library/file_helpers.h"
#include "library/slot_clipboard.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/editor_file_rules.h"

namespace zelk::vst3 {

namespace fs = std::filesystem;

void CopySlotToClipboard(EditorCore& core) {
    const int slotIndex = core.SelectedSlotIndex();
    const fs::path path = SlotClipboardPath();
    if (path.empty()) {
        core.Alert("Copy slot", kNoUserDataMessage);
        return;
    }
    std::optional<ClipboardTrack> track;
    const SequencerDocument& sequencer = core.Document().sequencerDocument;
    if (core.Document().sequencerAttached && static_cast<std::size_t>(slotIndex) < sequencer.tracks.size()) {
        ClipboardTrack part;
        // This points into the document's own track, so the JSON has to be built before the tracks
        // can change.
        part.track = &sequencer.tracks[static_cast<std::size_t>(slotIndex)];
        for (const ScenePattern& choice : core.ScenePatternsOfTrack(slotIndex))
            part.scenePatterns.push_back(choice.enabled ? std::optional<std::int32_t>(choice.pattern) : std::nullopt);
        track = std::move(part);
    }
    const std::string text = SlotClipboardJson(core.SelectedSlotRecord(), track);
    if (!WriteFileAtomically(path, text)) {
        core.Alert("Copy slot", "Could not write the slot to the clipboard.");
        return;
    }
    core.Status("COPY SLOT", std::to_string(slotIndex + 1));
}

void PasteSlotFromClipboard(EditorCore& core) {
    std::string text;
    const fs::path path = SlotClipboardPath();
    SlotClipboardContent content;
    // No path or a failed read counts as an empty clipboard; the parser runs only on text that was
    // read.
    const SlotClipboardRead read =
        path.empty() || !ReadFileToString(path, text) ? SlotClipboardRead::kEmpty : ParseSlotClipboard(text, content);
    if (read == SlotClipboardRead::kEmpty) {
        core.Alert("Paste slot", "The slot clipboard is empty.");
        return;
    }
    if (read == SlotClipboardRead::kNewerVersion) {
        core.Alert("Paste slot", "This slot was copied by a newer version of Zelk Sample.");
        return;
    }
    const int slotIndex = core.SelectedSlotIndex();
    SlotRecord& target = core.SelectedSlotRecord();
    SlotRecord pasted = std::move(content.slot);
    pasted.channel = target.channel;
    pasted.key = target.key;
    pasted.mute = target.mute;
    pasted.solo = target.solo;
    // A fresh id keeps the pasted sample from sharing the one stored with the copied slot.
    pasted.sample_id = MakeRandomId();
    target = std::move(pasted);
    core.PresetSize().Forget();
    core.ForgetWaveform();
    core.PushSlotSampleToEngine(slotIndex);
    core.PushSamplerState();
    if (content.track) core.AssignTrack(*content.track, content.scenePatterns, slotIndex);
    core.Views().SyncSamplerPanel();
    core.Views().SyncWaveformDialog();
    core.Status("PASTE SLOT", std::to_string(slotIndex + 1));
}

}  // namespace zelk::vst3
