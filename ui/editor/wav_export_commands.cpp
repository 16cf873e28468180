/*
 * Both dialogs follow one path: parse the slot's WAV bytes, ask for a target, apply the slot's
 * gain, encode as 16-bit mono and write. They differ when the bytes cannot be parsed: the whole
 * sample is then saved as it is stored, while a selection has no samples to cut from and is
 * dropped. ChooseWavTarget treats a missing chooser like a cancelled one, and WriteExport checks
 * the answered path before any byte is written.
 */
#include "ui/editor/wav_export_commands.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/wav16.h"
#include "library/file_helpers.h"
#include "library/sample_export.h"
#include "platform/utf8_path.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/editor_file_rules.h"

namespace zelk::vst3 {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ChooseWavTarget(EditorCore& core, const std::string& title) {
    FileChooser* chooser = core.Services().chooser;
    if (chooser == nullptr) return std::nullopt;
    FileChooserRequest request;
    request.mode = FileChooserMode::kSaveFile;
    request.title = title;
    // The name may come from a shared preset: no separator may lead the
    // chooser into another folder.
    const std::string name = CleanTypedName(core.SlotSampleDisplayName(), true);
    // Slots count from 0 in the core but from 1 for the user, so an unnamed sample in slot index 0
    // is offered as "slot 1.wav".
    request.defaultFileName = (name.empty() ? "slot " + std::to_string(core.SelectedSlotIndex() + 1) : name) + ".wav";
    request.fileTypeDescription = "WAV audio";
    request.fileTypeExtension = "wav";
    std::optional<std::string> chosen = chooser->Run(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen;
}

void WriteExport(EditorCore& core, const std::string& title, const std::string& path,
                 const std::vector<std::uint8_t>& bytes) {
    // A relative answer would land in the host's working folder.
    const fs::path target = PathFromUtf8(path);
    if (!target.is_absolute()) return;
    // Tested before the write, so a factory file stays as it was. This refusal is told to the
    // user; a relative path above ends silently.
    if (IsInFactoryContent(target)) {
        core.Alert(title, "Files in the factory content cannot be replaced.");
        return;
    }
    // The view only borrows the bytes, which the caller keeps alive until this call returns.
    WriteFileAtomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

void RunSaveSlotSampleAsWavDialog(EditorCore& core) {
    if (core.SelectedSlotRecord().sample_data.empty()) return;
    const std::string title = "Save slot sample as WAV";
    const std::optional<std::string> target = ChooseWavTarget(core, title);
    if (!target) return;
    // Fetched after the chooser has returned, so bytes and gain belong to the slot selected at
    // that moment.
    const SlotRecord& chosenSlot = core.SelectedSlotRecord();
    const std::optional<Int16Sample> sample = ParseWavBytes(chosenSlot.sample_data);
    // Bytes the parser does not accept are written unchanged, and so without the slot's gain.
    if (!sample) {
        WriteExport(core, title, *target, chosenSlot.sample_data);
        return;
    }
    // The prepared sample carries its own rate, and the encoder must take that one rather than the
    // rate of the parsed source.
    const Int16Sample prepared = PrepareExportSamples(sample->samples, sample->sampleRate, chosenSlot.sample_gain_db);
    WriteExport(core, title, *target, EncodeWav16Mono(prepared.samples, prepared.sampleRate));
}

void RunSaveSelectionAsWavDialog(EditorCore& core) {
    core.StopAudition();
    // Checked here as well as in ChooseWavTarget, to spare the parsing and copying when no dialog
    // can open.
    if (core.Services().chooser == nullptr) return;
    const SelectionRange range = core.GetSelectionRange();
    if (range.length == 0) return;
    const SlotRecord& slot = core.SelectedSlotRecord();
    const std::optional<Int16Sample> sample = ParseWavBytes(slot.sample_data);
    if (!sample) return;
    // Copied before the chooser opens, so a selection changed in the meantime does not alter what
    // is saved.
    const std::vector<std::int16_t> selection = CopySampleRange(sample->samples, range.start, range.end);
    if (selection.empty()) return;
    const std::string title = "Save selection as WAV";
    const std::optional<std::string> target = ChooseWavTarget(core, title);
    if (!target) return;
    const Int16Sample prepared = PrepareExportSamples(selection, sample->sampleRate, slot.sample_gain_db);
    WriteExport(core, title, *target, EncodeWav16Mono(prepared.samples, prepared.sampleRate));
}

}  // namespace zelk::vst3
