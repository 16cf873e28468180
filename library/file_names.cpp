/*
 * Turns preset names into file names and back, and orders and repairs names read from disk.
 * PresetPathForName runs the forward chain: EscapeFileName encodes the unsafe bytes and applies
 * the platform rules, then CutEscapedName shortens the result to leave room for the extension.
 * UnescapeFileName is the way back. Nothing here keeps state; all of it works on bytes, and
 * Utf8CharLength decides where a character ends both for cutting and for repair.
 */
#include "library/file_names.h"

#include <cstdio>

#include "library/file_name_rules.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

// "%" must stay out of this set, or names would not read back: "50%41" is saved as "50%2541" and
// decodes to "50%41", while an unescaped "%41" would come back as "A".
constexpr std::string_view kSafePunctuation = " -_()[]{}.,;!'&+=@#$^~";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Gives -1 for anything but a hex digit. Lower case is accepted too, although EscapeFileName
// writes only capitals.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

unsigned char FoldAsciiCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Length of the well-formed UTF-8 character at text[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and values above U+10FFFF
// included).
size_t Utf8CharLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // Bounds of the second byte, which some lead bytes narrow. After 0xE0 anything below 0xA0
    // would be an overlong form, after 0xED 0xA0 would start the surrogates at U+D800, and after
    // 0xF4 0x90 would pass U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the next bytes are read: a character cut off by the end of the text gives
    // 0 instead of a read past the view.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

bool IsFileNameSafeChar(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) return true;
    if (byte >= 0x80) return true;
    return kSafePunctuation.find(static_cast<char>(byte)) != std::string_view::npos;
}

std::string EscapeFileName(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsFileNameSafeChar(byte)) {
            result += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            result += escaped;
        }
    }
    // One dot is enough: ".." becomes "%2E.", which no longer means the parent folder. This runs
    // before the platform rules, so they see the final first byte.
    if (!result.empty() && result.front() == '.') result.replace(0, 1, "%2E");
    ApplyPlatformFileNameRules(result);
    return result;
}

bool IsEscapedFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        // A "%" passes whether or not hex digits follow, so "100%" is accepted.
        if (c != '%' && !IsFileNameSafeChar(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string UnescapeFileName(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // An escape needs two more characters: "%4" at the end is copied as it stands. The loop's
        // own step plus the 2 added below moves past all three.
        if (name[i] == '%' && i + 2 < name.size()) {
            const int high = HexDigitValue(name[i + 1]);
            const int low = HexDigitValue(name[i + 2]);
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        result += name[i];
    }
    return result;
}

std::string PresetPathForName(std::string_view presetName) {
    const std::string escaped = EscapeFileName(presetName.empty() ? kUnnamedPresetStem : presetName);
    // The cut comes after the escaping because the limit counts escaped bytes: 255 less 5 for
    // ".json" leaves 250. A name of 100 slashes escapes to 300 bytes and is cut to 83 whole
    // escapes, 249 bytes.
    return CutEscapedName(escaped, kMaxFileNameBytes - kPresetFileExtension.size()) + std::string(kPresetFileExtension);
}

std::string CutEscapedName(std::string_view escaped, size_t maxBytes) {
    size_t end = 0;
    while (end < escaped.size()) {
        // The same test as in UnescapeFileName, so both agree on what an escape is.
        const bool isEscape = escaped[end] == '%' && end + 3 <= escaped.size() &&
                              HexDigitValue(escaped[end + 1]) >= 0 && HexDigitValue(escaped[end + 2]) >= 0;
        size_t unit = isEscape ? 3 : Utf8CharLength(escaped, end);
        if (unit == 0) unit = 1;  // a stray byte stands alone
        // Stops before the unit that would not fit: "ab%2F" with maxBytes 4 gives "ab", since 2 +
        // 3 is over 4.
        if (end + unit > maxBytes) break;
        end += unit;
    }
    return std::string(escaped.substr(0, end));
}

std::string MakeValidUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = Utf8CharLength(text, i);
        if (length == 0) {
            // One replacement for each bad byte, then a fresh try at the next, so a valid
            // character right after the damage is kept. Each replacement takes three bytes, so the
            // result can outgrow the reserved size.
            result += kReplacementCharacter;
            ++i;
        } else {
            result.append(text.substr(i, length));
            i += length;
        }
    }
    return result;
}

std::string FileNameText(const std::filesystem::path& path) { return Utf8FromPath(path.filename()); }

bool NameBytesLess(std::string_view a, std::string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldAsciiCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldAsciiCase(static_cast<unsigned char>(b[i]));
        // Compared unsigned, so bytes from 0x80 up sort after ASCII. Names differing only in ASCII
        // case are not less either way: "Bass" and "bass" count as equivalent.
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

}  // namespace zelk
