// Importing every preset of a folder tree into the user library, in Home
// mode (top-level files to the root, each first-level subfolder to a
// library folder of its name) or into one named library folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

// A folder import stores presets only while the whole library holds fewer.
inline constexpr int kPresetLibraryCapacity = 1000;

struct ImportSummary {
    int32_t imported = 0;
    int32_t names_changed = 0;
    int32_t invalid = 0;       // refused as invalid or newer
    int32_t failed = 0;        // unreadable, unwritable, or no library folder
    int32_t not_imported = 0;  // no room left in the library
    int32_t folders_created = 0;
};

// What the destination prompt's text becomes: "/", ":" and "\" made "-",
// trimmed, a leading "." made "-", at most 30 bytes on a character
// boundary. Empty selects Home mode.
std::string CleanImportDestination(std::string_view typed);

// "Home" and "Factory" in any ASCII case name the browser's own rows.
bool IsReservedDestinationName(std::string_view name);
std::string ReservedNameMessage(std::string_view name);

// The message is written only when the import cannot start.
void ImportAllPresetsFromFolder(ImportSummary& summary, const std::filesystem::path& source,
                                std::string_view destinationName, std::string& message);

// Imports the files in order into one library folder (on-disk name, empty
// for the root) while room is left.
void ImportPresetList(const std::vector<std::filesystem::path>& files, std::string_view destinationFolder,
                      int& remainingRoom, std::vector<std::string>& namesInUse, ImportSummary& summary);

std::string FormatImportResult(const ImportSummary& summary);

}  // namespace zelk
