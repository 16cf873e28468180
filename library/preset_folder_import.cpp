/*
 * Brings a folder of presets into the library: it checks that the source and the library root can
 * be found, picks the folder to start from, works out the free room and runs one of two modes.
 * Both modes end in ImportPresetList, which passes files one by one to ImportPresetFile and turns
 * each outcome into a counter. The free room is counted from disk once and then handed on by
 * reference, so all destination folders draw on one budget. Names in use are gathered per
 * destination, as they must differ only within one folder.
 */
#include "library/preset_folder_import.h"

#include <system_error>

#include "document/text_utils.h"
#include "library/ascii_case.h"
#include "library/file_names.h"
#include "library/preset_export.h"
#include "library/preset_import.h"
#include "library/preset_library.h"
#include "library/preset_listing.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReservedDestinationNames[] = {"Home", "Factory"};
constexpr std::string_view kMessageSourceMissing = "Selected folder no longer exists.";
constexpr std::string_view kMessageNoLibrary = "The user data folder could not be found, so nothing was written.";

int32_t CountOf(const std::vector<fs::path>& files) { return static_cast<int32_t>(files.size()); }

// The walks stay inside the chosen tree: a link is never entered.
bool IsFolderNotLink(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::is_directory(status);
}

// Clamped at 0 because the library may already hold more than the capacity: 990 files leave 10
// places, 1200 leave 0 and not -200.
int RemainingRoom(const fs::path& root) {
    const int count = CountPresetFiles(root);
    return count >= kPresetLibraryCapacity ? 0 : kPresetLibraryCapacity - count;
}

// A library folder's name from a source folder's on-disk name; stored names
// are valid UTF-8.
std::string LibraryFolderNameFor(const fs::path& sourceFolder) {
    // Unescaping comes before the UTF-8 repair because decoded escapes can yield any bytes; the
    // cut comes last so that it falls between whole characters.
    return CutUtf8(MakeValidUtf8(UnescapeFileName(FileNameText(sourceFolder))), kMaxImportNameBytes);
}

// Room is checked before the folder is made, so a full library gains no empty folder. An existing
// folder is added to, with its presets' names taken as in use.
void ImportIntoLibraryFolder(const std::vector<fs::path>& files, const fs::path& root, std::string_view name,
                             int& remainingRoom, ImportSummary& summary) {
    if (remainingRoom <= 0) {
        summary.not_imported += CountOf(files);
        return;
    }
    const std::string onDiskName = EscapeFileName(name);
    const fs::path folder = root / PathFromUtf8(onDiskName);
    std::error_code error;
    const bool existed = fs::exists(folder, error);
    // A folder that cannot be made fails all its files at once, unread, so the counters still
    // cover every file.
    if (!existed && !EnsureFolderExists(folder)) {
        summary.failed += CountOf(files);
        return;
    }
    if (!existed) ++summary.folders_created;
    std::vector<std::string> namesInUse = CollectLibraryPresets(onDiskName);
    ImportPresetList(files, onDiskName, remainingRoom, namesInUse, summary);
}

// Top-level files use up the room first: with 5 places left and 7 valid files there, 5 are stored,
// and those 2 and all subfolder files count as not imported.
void ImportHomeMode(const fs::path& source, const fs::path& root, int& remainingRoom, ImportSummary& summary) {
    std::vector<std::string> rootNames = CollectLibraryPresets("");
    ImportPresetList(ListPresetFiles(source), "", remainingRoom, rootNames, summary);
    for (const fs::path& subfolder : ListSubfolders(source)) {
        // CollectPresetFilesRecursive filters links only below its starting folder, so the start
        // itself has to be checked here.
        if (!IsFolderNotLink(subfolder)) continue;
        const std::vector<fs::path> files = CollectPresetFilesRecursive(subfolder, 0);
        if (files.empty()) continue;
        const std::string name = LibraryFolderNameFor(subfolder);
        if (name.empty()) continue;
        ImportIntoLibraryFolder(files, root, name, remainingRoom, summary);
    }
}

// Flattens the whole tree, top-level files included, into one folder. Without any preset it
// returns before a folder is made.
void ImportNamedMode(const fs::path& source, const fs::path& root, std::string_view destinationName, int& remainingRoom,
                     ImportSummary& summary) {
    const std::vector<fs::path> files = CollectPresetFilesRecursive(source, 0);
    if (files.empty()) return;
    ImportIntoLibraryFolder(files, root, destinationName, remainingRoom, summary);
}

void AppendLine(std::string& text, int32_t count, std::string_view before, std::string_view singular,
                std::string_view plural) {
    if (!text.empty()) text += '\n';
    text += std::string(before) + std::to_string(count) + std::string(count == 1 ? singular : plural);
}

}  // namespace

// Trimming must come before the dot test, or leading blanks would hide the dot: " .a/b " becomes "
// .a-b ", then ".a-b", then "-a-b".
std::string CleanImportDestination(std::string_view typed) {
    std::string name(typed);
    for (char& c : name) {
        if (c == '/' || c == ':' || c == '\\') c = '-';
    }
    TrimWhitespace(name);
    if (!name.empty() && name.front() == '.') name.front() = '-';
    return CutUtf8(name, kMaxImportNameBytes);
}

// Only the whole name counts: "home" matches, "Home 2" does not. The import functions here do not
// apply this test, so it belongs before the call.
bool IsReservedDestinationName(std::string_view name) {
    for (std::string_view reserved : kReservedDestinationNames) {
        if (EqualsIgnoreCase(name, reserved)) return true;
    }
    return false;
}

std::string ReservedNameMessage(std::string_view name) { return "\"" + std::string(name) + "\" is a reserved name."; }

void ImportAllPresetsFromFolder(ImportSummary& summary, const fs::path& source, std::string_view destinationName,
                                std::string& message) {
    summary = ImportSummary{};
    std::error_code error;
    if (source.empty() || !fs::exists(source, error)) {
        message = std::string(kMessageSourceMissing);
        return;
    }
    const fs::path root = PresetsRootPath();
    if (root.empty()) {
        message = std::string(kMessageNoLibrary);
        return;
    }
    fs::path from = source;
    // A folder that was once chosen for an export can be chosen again: with no presets of its own,
    // it gives way to the export folder inside. Otherwise Home mode would flatten that whole
    // export into one library folder.
    if (ListPresetFiles(source).empty() && IsFolderNotLink(source / kExportFolderName)) {
        from = source / kExportFolderName;
    }
    if (!fs::exists(root, error)) fs::create_directories(root, error);  // failures show up as failed writes
    int remainingRoom = RemainingRoom(root);
    if (destinationName.empty()) {
        ImportHomeMode(from, root, remainingRoom, summary);
    } else {
        ImportNamedMode(from, root, destinationName, remainingRoom, summary);
    }
}

void ImportPresetList(const std::vector<fs::path>& files, std::string_view destinationFolder, int& remainingRoom,
                      std::vector<std::string>& namesInUse, ImportSummary& summary) {
    for (const fs::path& file : files) {
        if (remainingRoom <= 0) {
            ++summary.not_imported;
            continue;
        }
        PresetImportItem item;
        // Fresh for each file, because only an empty or filled message tells an invalid file from
        // a failed one below.
        std::string message;
        if (ImportPresetFile(file, destinationFolder, namesInUse, false, item, message)) {
            ++summary.imported;
            // Only a success uses up room, so invalid files never push out later valid ones.
            --remainingRoom;
            if (item.name_changed) ++summary.names_changed;
        } else if (message.empty()) {
            ++summary.invalid;
        } else {
            ++summary.failed;
        }
    }
}

std::string FormatImportResult(const ImportSummary& summary) {
    // The other two counters need no test: a folder is created only for a non-empty file list, and
    // a changed name belongs to an imported file.
    if (summary.imported == 0 && summary.invalid == 0 && summary.failed == 0 && summary.not_imported == 0) {
        return "No preset JSON files found.";
    }
    std::string text;
    AppendLine(text, summary.imported, "Imported ", " preset.", " presets.");
    if (summary.folders_created > 0) AppendLine(text, summary.folders_created, "Created ", " folder.", " folders.");
    if (summary.names_changed > 0) {
        AppendLine(text, summary.names_changed, "Renamed ", " preset to avoid duplicates.",
                   " preset to avoid duplicates.");
    }
    if (summary.invalid > 0) AppendLine(text, summary.invalid, "Skipped ", " invalid file.", " invalid files.");
    if (summary.failed > 0) {
        AppendLine(text, summary.failed, "", " file could not be read or written.",
                   " files could not be read or written.");
    }
    if (summary.not_imported > 0) {
        AppendLine(text, summary.not_imported,
                   "Library full (max " + std::to_string(kPresetLibraryCapacity) + "): ", " preset not imported.",
                   " presets not imported.");
    }
    return text;
}

}  // namespace zelk
