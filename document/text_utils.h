// Byte-level text clean-ups for names; locale-independent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk {

// The longest prefix of at most maxBytes that does not split a UTF-8
// character, so that a cut name stays valid UTF-8.
std::string CutUtf8(std::string_view text, size_t maxBytes);

// Removes from both ends every byte of the given set.
void TrimBytes(std::string& text, std::string_view bytes);

// Space, tab, line feed, vertical tab, form feed and carriage return.
void TrimWhitespace(std::string& text);

// "/", ":" and "\" become "-", outer white space goes, one leading "." goes.
std::string SanitizeExportName(std::string_view name);

// "%llu B", "%.0f KB" or "%.1f MB" in steps of 1024.
std::string FormatByteSize(uint64_t bytes);

}  // namespace zelk
