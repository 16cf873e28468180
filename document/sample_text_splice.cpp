#include "document/sample_text_splice.h"

#include <array>
#include <charconv>
#include <vector>

#include "document/base64.h"
#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/state_document.h"

namespace zelk {
namespace {

// A parsed string can begin with U+0000 only through this escape, so when
// the text holds none, a leading NUL marks a lifted text unambiguously.
constexpr std::string_view kNulEscape = "\\u0000";
constexpr std::string_view kEmptySampleMember = "\"sample_data\": \"\"";

// How the lifting scan sees each byte inside a string.
enum ByteClass : unsigned char { kBase64Byte, kQuoteByte, kEscapeByte, kOtherByte };

constexpr std::array<unsigned char, 256> MakeByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (auto& c : classes) c = kOtherByte;
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kBase64Byte;
    for (int c = 'a'; c <= 'z'; ++c) classes[c] = kBase64Byte;
    for (int c = '0'; c <= '9'; ++c) classes[c] = kBase64Byte;
    for (char c : {'+', '/', '='}) classes[static_cast<unsigned char>(c)] = kBase64Byte;
    classes['"'] = kQuoteByte;
    classes['\\'] = kEscapeByte;
    return classes;
}

constexpr std::array<unsigned char, 256> kByteClasses = MakeByteClasses();

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A value, not a key: no colon follows it.
bool FollowedByColon(std::string_view text, std::size_t after) {
    while (after < text.size() && IsJsonSpace(text[after])) ++after;
    return after < text.size() && text[after] == ':';
}

// The text with long plain strings replaced by "\u0000<index>".
std::string LiftLongStrings(std::string_view text, std::size_t minLiftBytes, std::vector<std::string_view>& lifted) {
    std::string reduced;
    std::size_t copiedTo = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            ++i;
            continue;
        }
        const std::size_t open = i++;
        bool plain = true;
        while (i < text.size()) {
            const unsigned char kind = kByteClasses[static_cast<unsigned char>(text[i])];
            if (kind == kBase64Byte) {
                ++i;
            } else if (kind == kQuoteByte) {
                break;
            } else {
                plain = false;
                i += kind == kEscapeByte ? 2 : 1;
            }
        }
        if (i >= text.size()) break;  // unterminated: the parser refuses it
        const std::size_t close = i++;
        if (!plain || close - open - 1 < minLiftBytes || FollowedByColon(text, i)) continue;
        reduced.append(text.substr(copiedTo, open + 1 - copiedTo));
        reduced.append(kNulEscape);
        reduced.append(std::to_string(lifted.size()));
        lifted.push_back(text.substr(open + 1, close - open - 1));
        copiedTo = close;
    }
    reduced.append(text.substr(copiedTo));
    return reduced;
}

void PutBack(nlohmann::json& value, const std::vector<std::string_view>& lifted) {
    if (value.is_string()) {
        std::string& s = value.get_ref<std::string&>();
        if (s.empty() || s[0] != '\0') return;
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(s.data() + 1, s.data() + s.size(), index);
        if (error == std::errc() && end == s.data() + s.size() && index < lifted.size()) s.assign(lifted[index]);
        return;
    }
    if (value.is_object() || value.is_array()) {
        for (auto it = value.begin(); it != value.end(); ++it) PutBack(it.value(), lifted);
    }
}

}  // namespace

void RestoreLiftedTexts(nlohmann::json& value, const std::vector<std::string_view>& lifted) {
    if (!lifted.empty()) PutBack(value, lifted);
}

std::optional<LiftedJsonObject> ParseLiftedJsonObject(std::string_view text, std::size_t minLiftBytes) {
    LiftedJsonObject document;
    std::optional<nlohmann::json> value;
    if (minLiftBytes == 0 || text.find(kNulEscape) != std::string_view::npos) {
        value = ParseJsonObject(text);
    } else {
        const std::string reduced = LiftLongStrings(text, minLiftBytes, document.lifted);
        value = document.lifted.empty() ? ParseJsonObject(text) : ParseJsonObject(reduced);
    }
    if (!value) return std::nullopt;
    document.value = std::move(*value);
    return document;
}

std::string DumpLiftedJson(const LiftedJsonObject& document, int indent) {
    std::string text = DumpJson(document.value, indent);
    if (document.lifted.empty()) return text;
    std::size_t total = text.size();
    for (std::string_view piece : document.lifted) total += piece.size();
    std::string out;
    out.reserve(total);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(kNulEscape, from);
        if (at == std::string::npos) break;
        const std::size_t digits = at + kNulEscape.size();
        const std::size_t close = text.find('"', digits);
        if (close == std::string::npos) break;
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(text.data() + digits, text.data() + close, index);
        if (error != std::errc() || end != text.data() + close || index >= document.lifted.size()) {
            out.append(text, from, digits - from);  // not ours: kept as dumped
            from = digits;
            continue;
        }
        out.append(text, from, at - from);
        out.append(document.lifted[index]);
        from = close;
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::optional<nlohmann::json> ParseLargeJsonObject(std::string_view text, std::size_t minLiftBytes) {
    std::optional<LiftedJsonObject> document = ParseLiftedJsonObject(text, minLiftBytes);
    if (!document) return std::nullopt;
    PutBack(document->value, document->lifted);
    return std::move(document->value);
}

std::string StateDocumentTextOf(const PresetRecord& preset, std::optional<nlohmann::json> sequencer,
                                std::optional<bool> useSequencer) {
    const std::string text = DumpJson(
        StateDocumentFromParts(PresetToJson(preset, /*embedSamples=*/false), std::move(sequencer), useSequencer),
        kStateTextIndent);
    // Members are dumped in key order, so the first six sample members are
    // the slots' in slot order; an unescaped quote pair cannot occur
    // inside any text, so nothing else matches before them.
    std::array<std::string, kPresetSlotCount> samples;
    std::size_t total = text.size();
    for (int i = 0; i < kPresetSlotCount; ++i) {
        samples[i] = EncodeBase64(preset.slots[i].sample_data);
        total += samples[i].size();
    }
    std::string out;
    out.reserve(total);
    std::size_t from = 0;
    for (const std::string& sample : samples) {
        const std::size_t at = text.find(kEmptySampleMember, from);
        if (at == std::string::npos) break;
        const std::size_t quote = at + kEmptySampleMember.size() - 1;
        out.append(text, from, quote - from);
        out.append(sample);
        from = quote;
    }
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace zelk
