/*
 * Rewrites an absolute path with the prefix that lifts the Windows MAX_PATH limit; relative and
 * already prefixed paths gain none.
 */
#include "platform/utf8_path.h"

namespace zelk {

std::filesystem::path SystemPath(const std::filesystem::path& path) {
    if (!path.is_absolute()) return path;
    // Windows resolves no dots or forward slashes behind the prefix, so both go first: C:/a/../b
    // ends as \\?\C:\b.
    std::wstring text = path.lexically_normal().make_preferred().wstring();
    if (text.rfind(L"\\\\?\\", 0) == 0) return text;
    if (text.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + text.substr(2);  // \\server\share
    return L"\\\\?\\" + text;
}

}  // namespace zelk
