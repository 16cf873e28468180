// Sorted listings of preset files and folders, and the recursive walks the
// folder import uses.
#pragma once

#include <filesystem>
#include <vector>

namespace zelk {

// Folders this many levels below the start are still collected; deeper
// ones are not visited.
inline constexpr int kMaxPresetCollectDepth = 8;

// True when a's file name sorts before b's: bytes, ASCII case folded.
bool CompareFileNames(const std::filesystem::path& a, const std::filesystem::path& b);

// True when the name's extension is exactly ".json" (case-sensitive).
bool IsPresetFileName(const std::filesystem::path& path);

// Entries directly in the folder, hidden names ("." first) left out, sorted
// by CompareFileNames: files ending in ".json", or folders (links followed).
std::vector<std::filesystem::path> ListPresetFiles(const std::filesystem::path& folder);
std::vector<std::filesystem::path> ListSubfolders(const std::filesystem::path& folder);

// The folder's own preset files, then each subfolder's collection in sorted
// order, down to depth kMaxPresetCollectDepth + 1 (callers pass 0). Links to
// folders are not entered, so the walk stays inside the tree.
std::vector<std::filesystem::path> CollectPresetFilesRecursive(const std::filesystem::path& folder, int depth);

// Every ".json" non-folder in the tree at any depth, hidden names included;
// links to folders are not entered.
int CountPresetFiles(const std::filesystem::path& folder);

}  // namespace zelk
