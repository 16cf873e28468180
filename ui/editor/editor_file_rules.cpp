/*
 * Compares paths as text and tidies names without touching the disk, so a symbolic link is not
 * followed.
 */
#include "ui/editor/editor_file_rules.h"

#include "document/text_utils.h"
#include "library/file_names.h"
#include "library/preset_library.h"

namespace zelk::vst3 {

bool IsBelowFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    if (folder.empty() || path.empty()) return false;
    const std::filesystem::path p = path.lexically_normal();
    // Appending an empty part ends the folder in a separator, so "a/b" does not match "a/bc/x".
    // The folder itself lacks that separator and is caught by the equality test.
    const std::filesystem::path f = (folder / "").lexically_normal();
    // Compared in the platform's own form: no conversion can fail or merge names.
    const auto& folderText = f.native();
    return p.native().compare(0, folderText.size(), folderText) == 0 || p == folder.lexically_normal();
}

bool IsInFactoryContent(const std::filesystem::path& path) {
    return IsBelowFolder(path, FactoryFolderPath()) || IsBelowFolder(path, FactoryPresetsPath());
}

std::string LastComponentText(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    // "a/b/" has no file name of its own; its parent "a/b" gives "b".
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    return FileNameText(p);
}

std::string CleanTypedName(std::string text, bool backslashToo) {
    for (char& c : text)
        if (c == '/' || c == ':' || (backslashToo && c == '\\')) c = '-';
    // Trimmed before the dot test, so " .x" becomes "-x"; a name of white space alone comes back
    // empty.
    TrimWhitespace(text);
    if (!text.empty() && text[0] == '.') text[0] = '-';
    return text;
}

}  // namespace zelk::vst3
