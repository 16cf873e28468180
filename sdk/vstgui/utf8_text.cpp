#include "sdk/vstgui/utf8_text.h"

namespace VSTGUI {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What may follow each lead byte: the number of continuation bytes and the
// range of the first one (the others are 80..BF). The narrowed ranges keep
// out overlong forms, surrogates and values above U+10FFFF.
struct LeadRule {
    unsigned char firstLead, lastLead;
    size_t continuations;
    unsigned char low, high;
};
constexpr LeadRule kLeadRules[] = {
    {0x01, 0x7F, 0, 0x80, 0xBF}, {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF}, {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF}, {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

// Length of the well-formed sequence at the start of text; 0 when there is
// none, with bad set to the length of the ill-formed part (at least 1).
size_t sequenceAt(std::string_view text, size_t& bad) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const LeadRule* rule = nullptr;
    for (const LeadRule& r : kLeadRules)
        if (lead >= r.firstLead && lead <= r.lastLead) rule = &r;
    if (!rule) {
        bad = 1;
        return 0;
    }
    unsigned char low = rule->low, high = rule->high;
    for (size_t i = 1; i <= rule->continuations; ++i) {
        if (i >= text.size() || static_cast<unsigned char>(text[i]) < low ||
            static_cast<unsigned char>(text[i]) > high) {
            bad = i;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return rule->continuations + 1;
}

}  // namespace

bool isCleanUtf8(std::string_view text) {
    size_t bad = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text.substr(i), bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string cleanUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t bad = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text.substr(i), bad);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            i += bad;
        }
    }
    return out;
}

size_t characterLength(std::string_view text) {
    if (text.empty()) return 0;
    size_t bad = 0;
    const size_t n = sequenceAt(text, bad);
    return n > 0 ? n : bad;
}

}  // namespace VSTGUI
