/*
 * Turns each export or import menu command into a question to the user, a library call and one
 * alert with the outcome. Answers come through Choose, where an empty result ends the command
 * silently. The library functions return their results in a summary or item plus a message; for
 * the two folder commands an empty message means success. The folder import runs in two stages,
 * because the prompt returns at once and its callback continues the work later.
 */
#include "ui/editor/preset_file_commands.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "library/file_helpers.h"
#include "library/file_names.h"
#include "library/preset_export.h"
#include "library/preset_folder_import.h"
#include "library/preset_import.h"
#include "library/preset_library.h"
#include "platform/utf8_path.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/editor_file_rules.h"
#include "ui/editor/preset_loading.h"

namespace zelk::vst3 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kImportAllTitle = "Import all presets";
constexpr const char* kImportPresetsAlertTitle = "Import presets";
constexpr const char* kExportPresetsAlertTitle = "Export presets";
constexpr const char* kDestinationLabel =
    "Destination folder (leave empty for Home, which mirrors the source's subfolders as library folders):";

// The first chosen path; nothing without a chooser, on cancel or for an
// empty choice. Titles and names are handed over as data.
std::optional<std::string> Choose(EditorCore& core, FileChooserMode mode, const std::string& title,
                                  const std::string& defaultFileName, bool presetFiles) {
    // Without a chooser service the commands behave as if the user had cancelled.
    if (core.Services().chooser == nullptr) return std::nullopt;
    FileChooserRequest request;
    request.mode = mode;
    request.title = title;
    request.defaultFileName = defaultFileName;
    // Folder choices leave the file type fields as the request was constructed.
    if (presetFiles) {
        request.fileTypeDescription = kPresetFileTypeDescription;
        request.fileTypeExtension = kPresetFileTypeExtension;
    }
    std::optional<std::string> chosen = core.Services().chooser->Run(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen;
}

}  // namespace

// Saves the same text that SerializeDocument gives for the whole document, so unsaved edits are
// included. A successful save is silent; only a refusal or a failed write raises an alert.
void RunExportCurrentPresetDialog(EditorCore& core) {
    const std::string& presetName = core.Document().samplerDocument.preset_name;
    const std::optional<std::string> target =
        Choose(core, FileChooserMode::kSaveFile, "Export current preset",
               PresetPathForName(presetName.empty() ? "preset" : presetName), true);
    if (!target) return;
    // Checked before writing, because the chooser lets the user point at any file, including one
    // of the factory presets.
    if (IsInFactoryContent(PathFromUtf8(*target))) {
        core.Alert("Export preset", "Files in the factory content cannot be replaced.");
        return;
    }
    if (!WriteFileAtomically(PathFromUtf8(*target), core.Document().SerializeDocument())) {
        core.Alert("Export preset", "Could not save the file.");
    }
}

void RunExportAllPresetsDialog(EditorCore& core) {
    const std::optional<std::string> folder =
        Choose(core, FileChooserMode::kChooseFolder, "Export all presets", "", false);
    if (!folder) return;
    ExportSummary summary;
    std::string message;
    ExportPresetsToFolder(summary, PathFromUtf8(*folder), message);
    core.Alert(kExportPresetsAlertTitle,
               message.empty() ? FormatExportResult(summary) : "Could not export presets. " + message);
}

void RunImportOnePresetDialog(EditorCore& core) {
    const std::optional<std::string> file = Choose(core, FileChooserMode::kOpenFile, "Import one preset", "", true);
    if (!file) return;
    // The names are gathered before the import adds its own file, so the new preset is not counted
    // among them.
    std::vector<std::string> namesInUse = CollectLibraryPresets("");
    PresetImportItem item;
    std::string message;
    if (!ImportPresetFile(PathFromUtf8(*file), "", namesInUse, true, item, message)) {
        core.Alert("Import preset", "Could not import preset. " + message);
        return;
    }
    // The path is built from item.name, not from the chosen file, so the editor opens the
    // library's copy under the name the import gave it. A failed load does not undo the import; it
    // only changes the text of the alert.
    const bool loaded = LoadPresetFile(core, PresetsRootPath() / PathFromUtf8(PresetPathForName(item.name)));
    core.Alert("Import preset", FormatImportOneResult(item, loaded));
}

void RunImportAllPresetsDialog(EditorCore& core) {
    if (core.Services().messages == nullptr) return;
    core.Services().messages->AskPrompt(
        kImportAllTitle, kDestinationLabel, "Continue", "",
        [&core](const std::string& typed) { ImportAllPresetsTo(core, typed); }, false);
}

void ImportAllPresetsTo(EditorCore& core, const std::string& typedDestination) {
    const std::string destination = CleanImportDestination(typedDestination);
    // The check runs on the cleaned name, the one the import will use, and before the folder
    // chooser opens, so a refused name costs the user no second question.
    if (IsReservedDestinationName(destination)) {
        core.Alert(kImportPresetsAlertTitle, ReservedNameMessage(destination));
        return;
    }
    const std::optional<std::string> source = Choose(core, FileChooserMode::kChooseFolder, kImportAllTitle, "", false);
    if (!source) return;
    ImportSummary summary;
    std::string message;
    ImportAllPresetsFromFolder(summary, PathFromUtf8(*source), destination, message);
    core.Alert(kImportPresetsAlertTitle,
               message.empty() ? FormatImportResult(summary) : "Could not import presets. " + message);
}

}  // namespace zelk::vst3
