// The one conversion between texts (UTF-8, as the document, JSON and the
// editor hold them) and file-system paths. Windows paths are UTF-16; a
// plain std::string conversion there would go through the system code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

// Empty when the text cannot be a path on this platform (not UTF-8 on Windows).
std::filesystem::path PathFromUtf8(std::string_view text);

// Empty when the path cannot be told as UTF-8 (a lone surrogate on Windows).
std::string Utf8FromPath(const std::filesystem::path& path);

// The same with "/" between components, as in listings and expected trees.
std::string GenericUtf8FromPath(const std::filesystem::path& path);

}  // namespace zelk
