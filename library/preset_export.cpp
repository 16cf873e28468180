/*
 * Copies the preset library into an export folder and writes the samples inside the presets as
 * separate .wav files. ExportPresetsToFolder drives two passes over the same library folders: the
 * first copies preset files byte for byte without parsing them, the second parses each one and
 * writes its samples. A preset that does not parse is thus still copied. Both passes add to one
 * ExportSummary, which FormatExportResult turns into text.
 */
#include "library/preset_export.h"

#include <array>
#include <optional>
#include <system_error>
#include <vector>

#include "document/preset_json.h"
#include "document/state_document.h"
#include "document/text_utils.h"
#include "library/ascii_case.h"
#include "library/file_helpers.h"
#include "library/file_names.h"
#include "library/preset_file_reading.h"
#include "library/preset_library.h"
#include "library/preset_listing.h"
#include "library/sample_names.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMessageChosenMissing = "Selected folder no longer exists.";
constexpr std::string_view kMessageCannotCreate = "Could not create the destination folder.";
constexpr std::string_view kWavExtension = ".wav";

// Also true for empty text, where the search finds nothing either.
bool IsOnlyDots(std::string_view text) { return text.find_first_not_of('.') == std::string_view::npos; }

bool FolderReady(const fs::path& folder) {
    std::error_code error;
    // The overloads taking an error_code report failure through it instead of throwing a
    // filesystem_error, so one bad folder does not end the export.
    if (fs::exists(folder, error)) return true;
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
}

// Every folder below the export folder is refused when it is a link, so
// that nothing is written outside the export folder through one.
bool IsLink(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the entry itself, where status would follow the link and describe
    // its target. A path that does not exist yet is no link, so it can still be created.
    return fs::is_symlink(fs::symlink_status(path, error));
}

// The link test goes first because exists() follows links, so FolderReady would accept a link to a
// directory.
bool InnerFolderReady(const fs::path& folder) { return !IsLink(folder) && FolderReady(folder); }

// The sample folder name P of a preset file, or E of a library folder.
std::string PresetExportName(const fs::path& presetFile) {
    // Unescaping can bring back a "/" or a leading ".", so it has to happen before
    // ExportPathComponent, not after.
    return ExportPathComponent(UnescapeFileName(FileNameText(presetFile.stem())), kExportPresetFallbackName);
}

std::string FolderExportName(const fs::path& libraryFolder) {
    // Takes the whole name, not the stem, which would shorten a folder called "v1.2" to "v1".
    return ExportPathComponent(UnescapeFileName(FileNameText(libraryFolder)), kExportFolderFallbackName);
}

std::string SampleBaseName(const SlotRecord& slot) {
    return slot.display_file_name.empty() ? SampleDisplayName(slot.source_file_name) : slot.display_file_name;
}

// Gives nullopt at the first step that fails, without a reason. ExportFolderSamples then skips the
// preset and counts no failed samples for it.
std::optional<PresetRecord> ReadPresetRecord(const fs::path& file) {
    std::string bytes;
    if (ReadPresetFileBytes(file, bytes) != PresetFileRead::kRead) return std::nullopt;
    const std::optional<std::string> presetPart = ExtractPresetBytes(bytes);
    if (!presetPart) return std::nullopt;
    PresetRecord record;
    std::string otherVersion;
    if (ParsePresetJson(*presetPart, record, otherVersion) != kPresetRead) return std::nullopt;
    return record;
}

void ExportPresetSamples(const PresetRecord& preset, const fs::path& sampleFolder, ExportSummary& summary) {
    // Names are compared in lower case because a case-insensitive file system would store
    // "Kick.wav" and "kick.wav" as one file.
    std::vector<std::string> usedLowerNames;
    // The folder is made at the first slot that holds sample data, so a preset without samples
    // leaves no empty folder behind.
    bool folderReady = false;
    for (size_t index = 0; index < preset.slots.size(); ++index) {
        const SlotRecord& slot = preset.slots[index];
        if (slot.sample_data.empty()) continue;
        const std::string slotNumber = std::to_string(index + 1);
        std::string name = ExportPathComponent(SampleBaseName(slot), "slot " + slotNumber);
        const auto taken = [&](const std::string& candidate) {
            const std::string lower = AsciiLowerCase(candidate);
            for (const std::string& used : usedLowerNames)
                if (used == lower) return true;
            return false;
        };
        // A name used before gets the slot number; should that be taken too
        // (a slot named "a (slot 2)"), a counter, so no file replaces another.
        if (taken(name)) {
            const std::string suffixed = name + " (slot " + slotNumber + ")";
            name = suffixed;
            // With slots named "a (slot 3)", "a" and "a", the third first becomes "a (slot 3)",
            // finds that taken and ends as "a (slot 3) 2".
            for (int n = 2; taken(name); ++n) name = suffixed + " " + std::to_string(n);
        }
        usedLowerNames.push_back(AsciiLowerCase(name));
        // A sample folder that cannot be made fails this sample and the rest.
        folderReady = folderReady || InnerFolderReady(sampleFolder);
        // The stored bytes go out unchanged, with no conversion and no header added here. The view
        // borrows from the slot, which outlives the write.
        const std::string_view bytes(reinterpret_cast<const char*>(slot.sample_data.data()), slot.sample_data.size());
        if (folderReady && WriteFileAtomically(sampleFolder / PathFromUtf8(name + std::string(kWavExtension)), bytes)) {
            ++summary.samples_written;
        } else {
            ++summary.samples_failed;
        }
    }
}

}  // namespace

std::string ExportPathComponent(std::string_view name, std::string_view fallback) {
    // Repaired first, so that the later steps, CutUtf8 among them, work on well-formed UTF-8.
    std::string result = SanitizeExportName(MakeValidUtf8(name));
    for (char& c : result) {
        // System calls take the path as a NUL-terminated string, so a NUL inside would cut the
        // name short and lose the extension.
        if (c == '\0') c = '-';
    }
    // Must come before the leading dots are erased: for "..." the search there would find nothing
    // and the whole name would go.
    if (IsOnlyDots(result)) return std::string(fallback);
    // "../x" sanitises to ".-x": every leading dot goes, so no export is hidden.
    result.erase(0, result.find_first_not_of('.'));
    // Cut last, so the removed dots do not use up any of the allowed bytes.
    return CutUtf8(result, kMaxExportNameBytes);
}

void CopyFolderPresets(const fs::path& libraryFolder, const fs::path& exportFolder, ExportSummary& summary) {
    for (const fs::path& file : ListPresetFiles(libraryFolder)) {
        std::string bytes;
        if (ReadPresetFileBytes(file, bytes) != PresetFileRead::kRead) {
            // An unreadable file is counted and the loop goes on, so one bad preset does not stop
            // the others.
            ++summary.failed;
            continue;
        }
        // The copy keeps its on-disk name with the escapes, unlike the sample folders, whose names
        // are decoded for reading.
        if (WriteFileAtomically(exportFolder / file.filename(), bytes)) {
            ++summary.exported;
        } else {
            ++summary.failed;
        }
    }
}

void ExportFolderSamples(const fs::path& libraryFolder, const fs::path& samplesFolder, ExportSummary& summary) {
    for (const fs::path& file : ListPresetFiles(libraryFolder)) {
        const std::optional<PresetRecord> preset = ReadPresetRecord(file);
        if (preset) ExportPresetSamples(*preset, samplesFolder / PathFromUtf8(PresetExportName(file)), summary);
    }
}

// The message is set only on the two early returns; otherwise the caller's text is left alone and
// the outcome is in the summary.
void ExportPresetsToFolder(ExportSummary& summary, const fs::path& chosenFolder, std::string& message) {
    summary.exported = 0;
    summary.failed = 0;
    std::error_code error;
    if (chosenFolder.empty() || !fs::exists(chosenFolder, error)) {
        message = std::string(kMessageChosenMissing);
        return;
    }
    const fs::path exportFolder = chosenFolder / kExportFolderName;
    if (!FolderReady(exportFolder)) {
        message = std::string(kMessageCannotCreate);
        return;
    }
    const fs::path root = PresetsRootPath();
    // Listed once and used by both passes, so they go through the same folders even if the library
    // changes meanwhile.
    const std::vector<fs::path> libraryFolders = ListSubfolders(root);
    CopyFolderPresets(root, exportFolder, summary);
    for (const fs::path& folder : libraryFolders) {
        const fs::path target = exportFolder / folder.filename();
        if (InnerFolderReady(target)) {
            CopyFolderPresets(folder, target, summary);
        } else {
            // Nothing in this folder can be copied, so each of its presets counts as failed and
            // the totals still cover it.
            summary.failed += static_cast<int32_t>(ListPresetFiles(folder).size());
        }
    }
    const fs::path samplesFolder = exportFolder / kExportSamplesFolderName;
    summary.samples_written = 0;
    summary.samples_failed = 0;
    // This only tests for a link; the folder itself is created along with its parents when a first
    // sample is written. IsLink looks at just the last component, so the samples folder, the
    // library folder below it and the preset folder each need a test of their own.
    if (!IsLink(samplesFolder)) {
        ExportFolderSamples(root, samplesFolder, summary);
        for (const fs::path& folder : libraryFolders) {
            const fs::path folderSamples = samplesFolder / PathFromUtf8(FolderExportName(folder));
            if (!IsLink(folderSamples)) ExportFolderSamples(folder, folderSamples, summary);
        }
    }
}

std::string FormatExportResult(const ExportSummary& summary) {
    // Failures alone still give the full report: 0 exported and 2 failed reads "Exported 0 presets
    // and 0 samples...", then "2 presets could not be written." on a second line.
    if (summary.exported == 0 && summary.failed == 0) return "No presets to export yet.";
    std::string text = "Exported " + std::to_string(summary.exported) +
                       (summary.exported == 1 ? " preset" : " presets") + " and " +
                       std::to_string(summary.samples_written) +
                       (summary.samples_written == 1 ? " sample" : " samples") + " as WAV in \"samples\".";
    if (summary.failed > 0) {
        text += "\n" + std::to_string(summary.failed) + (summary.failed == 1 ? " preset" : " presets") +
                " could not be written.";
    }
    if (summary.samples_failed > 0) {
        text += "\n" + std::to_string(summary.samples_failed) + (summary.samples_failed == 1 ? " sample" : " samples") +
                " could not be written.";
    }
    return text;
}

}  // namespace zelk
