// Importing one preset file into the user library: the checks that decide
// whether this version can read it, the name it is stored under and the
// byte-for-byte copy.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

inline constexpr size_t kMaxImportNameBytes = 30;
inline constexpr std::string_view kImportedPresetFallbackName = "Imported preset";

// Folder-mode failure codes, counted by the folder import.
inline constexpr std::string_view kImportCodeUnreadable = "unreadable";
inline constexpr std::string_view kImportCodeWriteFailed = "write failed";

struct PresetImportItem {
    std::string name;  // the name the preset was stored under
    bool name_changed = false;
};

// Imports into the library root (empty destination) or one library folder
// given by its on-disk name. Single-file mode writes user messages, folder
// mode the codes above; invalid and newer files leave the message empty in
// folder mode. The item and the names in use change only on success.
bool ImportPresetFile(const std::filesystem::path& source, std::string_view destinationFolder,
                      std::vector<std::string>& namesInUse, bool singleFile, PresetImportItem& item,
                      std::string& message);

// The name a file's stem gives: unescaped, valid UTF-8, trimmed, the
// fallback when empty, at most kMaxImportNameBytes on a character boundary.
std::string ImportNameFromFile(const std::filesystem::path& source);

bool NameTakenIgnoreCase(const std::vector<std::string>& namesInUse, std::string_view name);

// The name, or the first free of "<name> (imported)", "<name> (imported 2)",
// ... each cut so that it stays within kMaxImportNameBytes.
std::string MakeUniqueImportName(std::string_view name, const std::vector<std::string>& namesInUse);

std::string FormatImportOneResult(const PresetImportItem& item, bool loaded);

}  // namespace zelk
