// Name comparisons that ignore the case of ASCII letters only, the same on
// every locale; other bytes compare as they are.
#pragma once

#include <string>
#include <string_view>

namespace zelk {

std::string AsciiLowerCase(std::string_view text);

// Same length in bytes and equal after lower-casing A to Z.
bool EqualsIgnoreCase(std::string_view text, std::string_view other);

}  // namespace zelk
