/*
 * Lists preset files and folders one level at a time or through a tree. ListEntries gives one
 * sorted level, and CollectInto repeats it down to a fixed depth. CountPresetFiles walks on its
 * own, unsorted and without a depth limit, so it can count more files than the listings return. A
 * folder that cannot be opened reads as empty.
 */
#include "library/preset_listing.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "library/file_names.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Recursion uses kFoldersNotLinks, because a link could lead out of the tree or back to a parent;
// a single level can show linked folders.
enum class Wanted { kPresetFiles, kFolders, kFoldersNotLinks };

bool IsHiddenOrEmpty(const std::string& name) { return name.empty() || name.front() == '.'; }

bool Keep(const fs::directory_entry& entry, Wanted wanted) {
    std::error_code error;
    // An entry whose type cannot be found counts as no folder, so a broken link called "x.json" is
    // still listed as a preset file.
    const bool folder = entry.is_directory(error);
    switch (wanted) {
        case Wanted::kPresetFiles:
            return !folder && IsPresetFileName(entry.path());
        case Wanted::kFolders:
            return folder;
        case Wanted::kFoldersNotLinks:
            return folder && !entry.is_symlink(error);
    }
    return false;
}

// Names equal apart from ASCII case fall back to their raw bytes, so the
// order does not depend on the order the file system reports them in.
void SortByFileName(std::vector<fs::path>& paths) {
    std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
        if (CompareFileNames(a, b)) return true;
        if (CompareFileNames(b, a)) return false;
        return a.filename().native() < b.filename().native();
    });
}

// A failure part-way through a folder keeps what was listed until then.
std::vector<fs::path> ListEntries(const fs::path& folder, Wanted wanted) {
    std::vector<fs::path> result;
    if (folder.empty()) return result;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        if (IsHiddenOrEmpty(FileNameText(it->path()))) continue;
        if (Keep(*it, wanted)) result.push_back(it->path());
    }
    SortByFileName(result);
    return result;
}

void CollectInto(const fs::path& folder, int depth, std::vector<fs::path>& result) {
    std::vector<fs::path> files = ListEntries(folder, Wanted::kPresetFiles);
    // Own files come before those of subfolders, so when an import flattens the tree, the upper of
    // two equal names in a branch keeps its plain form.
    result.insert(result.end(), files.begin(), files.end());
    // Tested after the files are added: depth 8 still enters its subfolders, while depth 9 adds
    // its own files and stops.
    if (depth > kMaxPresetCollectDepth) return;
    for (const fs::path& sub : ListEntries(folder, Wanted::kFoldersNotLinks)) CollectInto(sub, depth + 1, result);
}

}  // namespace

bool CompareFileNames(const fs::path& a, const fs::path& b) { return NameBytesLess(FileNameText(a), FileNameText(b)); }

// A file named just ".json" has no extension by the standard library's rules and does not match.
bool IsPresetFileName(const fs::path& path) { return path.extension() == ".json"; }

std::vector<fs::path> ListPresetFiles(const fs::path& folder) { return ListEntries(folder, Wanted::kPresetFiles); }

std::vector<fs::path> ListSubfolders(const fs::path& folder) { return ListEntries(folder, Wanted::kFolders); }

std::vector<fs::path> CollectPresetFilesRecursive(const fs::path& folder, int depth) {
    std::vector<fs::path> result;
    CollectInto(folder, depth, result);
    return result;
}

int CountPresetFiles(const fs::path& folder) {
    if (folder.empty()) return 0;
    int count = 0;
    // An explicit stack: the tree may be deeper than is comfortable to recurse.
    std::vector<fs::path> pending{folder};
    while (!pending.empty()) {
        // Moved out before the element is removed; the pushes below may also reallocate the
        // vector, so no reference into it is kept.
        const fs::path current = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        fs::directory_iterator it(current, error);
        for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
            // Kept apart from the loop's error code, so one entry of unreadable type does not end
            // the count for its folder.
            std::error_code entryError;
            if (it->is_directory(entryError)) {
                if (!it->is_symlink(entryError)) pending.push_back(it->path());
            } else if (IsPresetFileName(it->path())) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace zelk
