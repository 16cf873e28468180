/*
 * Works out where the preset libraries lie and turns a folder's contents into sorted browser
 * entries. An empty base path is passed on as empty and lists as nothing, so a missing location
 * does not become a path relative to the working folder. CollectLibraryPresets reuses the
 * browser's listing, so the names an import avoids are those the browser shows.
 */
#include "library/preset_library.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "library/file_names.h"
#include "library/preset_listing.h"
#include "library/user_folders.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// A display name is shown and may be stored as a preset name, so it must be
// valid UTF-8 whatever bytes the file name or its escapes hold.
std::string DisplayNameOf(const std::string& onDiskName) { return MakeValidUtf8(UnescapeFileName(onDiskName)); }

// The folder test comes first, so a folder called "a.json" is listed as a folder and keeps its
// full name, while a file loses its extension.
std::optional<PresetEntry> EntryFor(const fs::directory_entry& item) {
    const std::string name = FileNameText(item.path());
    if (name.empty() || name.front() == '.') return std::nullopt;
    std::error_code error;
    if (item.is_directory(error)) return PresetEntry{DisplayNameOf(name), item.path(), 0, true};
    if (!IsPresetFileName(item.path())) return std::nullopt;
    const uint64_t size = item.file_size(error);
    return PresetEntry{DisplayNameOf(FileNameText(item.path().stem())), item.path(), error ? kUnknownFileSize : size,
                       false};
}

// Different files can share a display name through escapes or letter case; the raw file name then
// decides, which keeps the order stable between listings.
void SortByDisplayName(std::vector<PresetEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const PresetEntry& a, const PresetEntry& b) {
        if (NameBytesLess(a.displayName, b.displayName)) return true;
        if (NameBytesLess(b.displayName, a.displayName)) return false;
        return a.path.filename().native() < b.path.filename().native();
    });
}

}  // namespace

fs::path PresetsRootPath() {
    const fs::path userData = UserDataDirectory();
    return userData.empty() ? userData : userData / "PresetStorage" / "Presets";
}

fs::path FactoryFolderPath() { return FactoryFolderStorage(); }

fs::path FactoryPresetsPath() {
    const fs::path factory = FactoryFolderPath();
    return factory.empty() ? factory : factory.parent_path() / "Presets";
}

bool EnsureFolderExists(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code error;
    if (fs::exists(path, error)) return true;
    fs::create_directories(path, error);
    // create_directories returns false when it made nothing new, so success is judged by the error
    // code and by the folder being there.
    return !error && fs::is_directory(path, error);
}

std::vector<PresetEntry> CollectPresetEntries(const fs::path& folder) {
    std::vector<PresetEntry> folders;
    std::vector<PresetEntry> files;
    if (folder.empty()) return folders;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // A failed step ends the loop without an exception, and the entries gathered so far are still
    // sorted and returned.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::optional<PresetEntry> entry = EntryFor(*it);
        if (!entry) continue;
        (entry->isFolder ? folders : files).push_back(std::move(*entry));
    }
    SortByDisplayName(folders);
    SortByDisplayName(files);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return folders;
}

// A missing root and a folder that cannot be opened both give an empty list, which an import takes
// as no names in use.
std::vector<std::string> CollectLibraryPresets(std::string_view folderName) {
    const fs::path root = PresetsRootPath();
    if (root.empty()) return {};
    const fs::path folder = folderName.empty() ? root : root / PathFromUtf8(folderName);
    std::vector<std::string> names;
    for (PresetEntry& entry : CollectPresetEntries(folder)) {
        if (!entry.isFolder) names.push_back(std::move(entry.displayName));
    }
    return names;
}

}  // namespace zelk
