// Where the user and factory preset libraries lie, and the preset
// browser's entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

inline constexpr uint64_t kUnknownFileSize = ~uint64_t{0};

struct PresetEntry {
    std::string displayName;  // unescaped, valid UTF-8
    std::filesystem::path path;
    uint64_t size = 0;  // 0 for a folder; kUnknownFileSize when unreadable
    bool isFolder = false;

    bool operator==(const PresetEntry&) const = default;
};

// The user data folder joined with "PresetStorage" and "Presets"; empty
// when there is no user data folder.
std::filesystem::path PresetsRootPath();

// A copy of the process-wide factory folder; empty until an editor located it.
std::filesystem::path FactoryFolderPath();

// "Presets" beside the factory folder; empty while that is empty.
std::filesystem::path FactoryPresetsPath();

// True when the path exists (as anything) or a folder could be created
// with its missing parents; false for the empty path.
bool EnsureFolderExists(const std::filesystem::path& path);

// The folders, then the preset files directly in the folder, each group
// sorted by display name.
std::vector<PresetEntry> CollectPresetEntries(const std::filesystem::path& folder);

// The display names of the presets directly in a library folder (its
// on-disk name; empty for the library root).
std::vector<std::string> CollectLibraryPresets(std::string_view folderName);

}  // namespace zelk
