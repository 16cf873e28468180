/*
 * Accepts a link only when it has no blank or control byte, starts with a listed scheme and has
 * something after it.
 */
#include "platform/web_link.h"

namespace zelk {
namespace {

// Kept in lower case: only the link's letters are folded before comparing.
constexpr std::string_view kSchemes[] = {"http://", "https://", "mailto:"};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsOpenableWebLink(std::string_view link) {
    for (const char c : link) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative and count as control
        // characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    }
    for (std::string_view scheme : kSchemes) {
        if (StartsWithIgnoringCase(link, scheme) && link.size() > scheme.size()) return true;
    }
    return false;
}

}  // namespace zelk
