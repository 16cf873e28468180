/*
 * Cuts, trims and cleans names as plain bytes, and formats byte counts for display.
 */
#include "document/text_utils.h"

#include <cstdio>

namespace zelk {
namespace {

constexpr std::string_view kWhitespaceBytes = " \t\n\v\f\r";
constexpr size_t kMaxUtf8SequenceTail = 3;  // continuation bytes after a lead byte

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string CutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The size exceeds maxBytes here, so text[cut] exists; it is the first byte to be dropped. For
    // "a" followed by C3 A9 and a limit of 2, A9 moves the cut to 1, where the lead byte C3 stops
    // it and "a" remains.
    size_t cut = maxBytes;
    // Step back over the continuation bytes of the character the cut would
    // split; a longer run is not UTF-8 anyway and is cut where it stands.
    for (size_t back = 0; back <= kMaxUtf8SequenceTail && cut > 0; ++back) {
        if (!IsContinuationByte(text[cut])) return std::string(text.substr(0, cut));
        --cut;
    }
    return IsContinuationByte(text[cut]) ? std::string(text.substr(0, maxBytes)) : std::string(text.substr(0, cut));
}

void TrimBytes(std::string& text, std::string_view bytes) {
    const size_t first = text.find_first_not_of(bytes);
    // Every byte is in the set, or the text is empty; substr would throw on a start of npos.
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(bytes);
    text = text.substr(first, last - first + 1);
}

void TrimWhitespace(std::string& text) { TrimBytes(text, kWhitespaceBytes); }

std::string SanitizeExportName(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '/' || c == ':' || c == '\\') c = '-';
    }
    // Trimmed before the dot is tested, so " .a" ends as "a".
    TrimWhitespace(result);
    if (!result.empty() && result.front() == '.') result.erase(0, 1);
    return result;
}

std::string FormatByteSize(uint64_t bytes) {
    constexpr uint64_t kKilo = 1024;
    constexpr uint64_t kMega = 1024 * 1024;
    char text[64];
    if (bytes < kKilo) {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    } else if (bytes < kMega) {
        // The unit is chosen before rounding, so 1048575 bytes print as "1024 KB".
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / kKilo);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMega);
    }
    return text;
}

}  // namespace zelk
