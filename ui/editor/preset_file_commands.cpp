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

namespace zelk::vst3 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kImportAllTitle = "Import all presets";
constexpr const char* kImportPresetsAlertTitle = "Import presets";
constexpr const char* kExportPresetsAlertTitle = "Export presets";
constexpr const char* kDestinationLabel =
    "Destination folder (leave empty for Home, which mirrors the source's subfolders as library folders):";

void Alert(EditorCore& core, const std::string& title, const std::string& message) {
    if (core.services.messages != nullptr) core.services.messages->ShowAlert(title, message);
}

// The first chosen path; nothing without a chooser, on cancel or for an
// empty choice. Titles and names are handed over as data.
std::optional<std::string> Choose(EditorCore& core, FileChooserMode mode, const std::string& title,
                                  const std::string& defaultFileName, bool presetFiles) {
    if (core.services.chooser == nullptr) return std::nullopt;
    FileChooserRequest request;
    request.mode = mode;
    request.title = title;
    request.defaultFileName = defaultFileName;
    if (presetFiles) {
        request.fileTypeDescription = kPresetFileTypeDescription;
        request.fileTypeExtension = kPresetFileTypeExtension;
    }
    std::optional<std::string> chosen = core.services.chooser->Run(request);
    if (chosen && chosen->empty()) chosen.reset();
    return chosen;
}

}  // namespace

void RunExportCurrentPresetDialog(EditorCore& core) {
    const std::string& presetName = core.document.samplerDocument.preset_name;
    const std::optional<std::string> target = Choose(core, FileChooserMode::kSaveFile, "Export current preset",
                                                     PresetPathForName(presetName.empty() ? "preset" : presetName),
                                                     true);
    if (!target) return;
    if (IsInFactoryContent(fs::path(*target))) {
        Alert(core, "Export preset", "Files in the factory content cannot be replaced.");
        return;
    }
    if (!WriteFileAtomically(fs::path(*target), core.document.SerializeDocument())) {
        Alert(core, "Export preset", "Could not save the file.");
    }
}

void RunExportAllPresetsDialog(EditorCore& core) {
    const std::optional<std::string> folder =
        Choose(core, FileChooserMode::kChooseFolder, "Export all presets", "", false);
    if (!folder) return;
    ExportSummary summary;
    std::string message;
    ExportPresetsToFolder(summary, fs::path(*folder), message);
    Alert(core, kExportPresetsAlertTitle,
          message.empty() ? FormatExportResult(summary) : "Could not export presets. " + message);
}

void RunImportOnePresetDialog(EditorCore& core) {
    const std::optional<std::string> file = Choose(core, FileChooserMode::kOpenFile, "Import one preset", "", true);
    if (!file) return;
    std::vector<std::string> namesInUse = CollectLibraryPresets("");
    PresetImportItem item;
    std::string message;
    if (!ImportPresetFile(fs::path(*file), "", namesInUse, true, item, message)) {
        Alert(core, "Import preset", "Could not import preset. " + message);
        return;
    }
    const bool loaded = core.LoadPresetFile(PresetsRootPath() / PresetPathForName(item.name));
    Alert(core, "Import preset", FormatImportOneResult(item, loaded));
}

void RunImportAllPresetsDialog(EditorCore& core) {
    if (core.services.messages == nullptr) return;
    core.services.messages->AskPrompt(
        kImportAllTitle, kDestinationLabel, "Continue", "",
        [&core](const std::string& typed) { ImportAllPresetsTo(core, typed); }, false);
}

void ImportAllPresetsTo(EditorCore& core, const std::string& typedDestination) {
    const std::string destination = CleanImportDestination(typedDestination);
    if (IsReservedDestinationName(destination)) {
        Alert(core, kImportPresetsAlertTitle, ReservedNameMessage(destination));
        return;
    }
    const std::optional<std::string> source = Choose(core, FileChooserMode::kChooseFolder, kImportAllTitle, "", false);
    if (!source) return;
    ImportSummary summary;
    std::string message;
    ImportAllPresetsFromFolder(summary, fs::path(*source), destination, message);
    Alert(core, kImportPresetsAlertTitle,
          message.empty() ? FormatImportResult(summary) : "Could not import presets. " + message);
}

}  // namespace zelk::vst3
