/*
 * Folds only A to Z byte by byte, without consulting the locale, so UTF-8 multibyte sequences pass
 * through unchanged.
 */
#include "library/ascii_case.h"

namespace zelk {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string AsciiLowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = LowerAscii(c);
    return result;
}

bool EqualsIgnoreCase(std::string_view text, std::string_view other) {
    // Equal lengths keep the shared index within both texts.
    if (text.size() != other.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(other[i])) return false;
    }
    return true;
}

}  // namespace zelk
