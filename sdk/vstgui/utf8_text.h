// Text checks for what is handed to pango, which warns on stderr and
// substitutes on its own when a string is not well-formed UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace VSTGUI {

// Well-formed UTF-8 without NUL bytes.
bool isCleanUtf8(std::string_view text);

// The text with every ill-formed part (each maximal ill-formed subsequence,
// and every NUL byte) replaced by U+FFFD; well-formed text comes back unchanged.
std::string cleanUtf8(std::string_view text);

// Bytes of the first character of text: one well-formed sequence, or one
// ill-formed part (which cleaning turns into a single U+FFFD); 0 when empty.
size_t characterLength(std::string_view text);

}  // namespace VSTGUI
