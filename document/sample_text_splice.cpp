#include "document/sample_text_splice.h"

#include <array>
#include <charconv>
#include <cstring>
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

// The closing quote of the string opened at open, or npos; escaped tells
// whether the string holds an escape.
std::size_t StringEnd(std::string_view text, std::size_t open, bool& escaped) {
    const char* data = text.data();
    std::size_t from = open + 1;
    while (from < text.size()) {
        const auto* quote = static_cast<const char*>(std::memchr(data + from, '"', text.size() - from));
        if (quote == nullptr) return std::string_view::npos;
        const auto close = static_cast<std::size_t>(quote - data);
        const auto* escape = static_cast<const char*>(std::memchr(data + from, '\\', close - from));
        if (escape == nullptr) return close;
        escaped = true;
        from = static_cast<std::size_t>(escape - data) + 2;  // past the escaped character
    }
    return std::string_view::npos;
}

// Only base64 characters: a loop without branches, so that it vectorises.
bool IsBase64Text(std::string_view text) {
    unsigned char all = 1;
    for (const char c : text)
        all &= static_cast<unsigned char>(kByteClasses[static_cast<unsigned char>(c)] == kBase64Byte);
    return all != 0;
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The text with long plain strings replaced by "\u0000<index>" and the kept
// span, when given, by its mark. With anyText every long string is lifted,
// escapes and all, for a writer that puts the raw text back.
std::string LiftLongStrings(std::string_view text, std::size_t minLiftBytes, std::vector<std::string_view>& lifted,
                            bool anyText = false, std::optional<Span> kept = std::nullopt) {
    std::string reduced;
    std::size_t copiedTo = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto* quote = static_cast<const char*>(std::memchr(text.data() + i, '"', text.size() - i));
        if (quote == nullptr) break;
        const auto open = static_cast<std::size_t>(quote - text.data());
        if (kept && open >= kept->begin) {
            reduced.append(text.substr(copiedTo, kept->begin - copiedTo));
            reduced.append("\"\\u0000v0\"");
            copiedTo = i = kept->end;
            kept.reset();
            continue;
        }
        bool escaped = false;
        const std::size_t close = StringEnd(text, open, escaped);
        if (close == std::string_view::npos) break;  // unterminated: the parser refuses it
        i = close + 1;
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        if (inside.size() < minLiftBytes || (!anyText && (escaped || !IsBase64Text(inside))) ||
            FollowedByColon(text, i))
            continue;
        reduced.append(text.substr(copiedTo, open + 1 - copiedTo));
        reduced.append(kNulEscape);
        reduced.append(std::to_string(lifted.size()));
        lifted.push_back(inside);
        copiedTo = close;
    }
    reduced.append(text.substr(copiedTo));
    return reduced;
}

std::size_t SkipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && IsJsonSpace(text[i])) ++i;
    return i;
}

// The end of the JSON value starting at i (one past it), or npos.
std::size_t SkipValue(std::string_view text, std::size_t i) {
    if (i >= text.size()) return std::string_view::npos;
    bool escaped = false;
    if (text[i] == '"') {
        const std::size_t close = StringEnd(text, i, escaped);
        return close == std::string_view::npos ? close : close + 1;
    }
    if (text[i] != '{' && text[i] != '[') {
        while (i < text.size() && !IsJsonSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
        return i;
    }
    int depth = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t close = StringEnd(text, i, escaped);
            if (close == std::string_view::npos) return close;
            i = close + 1;
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return i + 1;
        ++i;
    }
    return std::string_view::npos;
}

// The value of the top-level member named key, as it stands in the text.
std::optional<Span> TopLevelMemberValue(std::string_view text, std::string_view key) {
    std::size_t i = SkipSpace(text, 0);
    if (i >= text.size() || text[i] != '{') return std::nullopt;
    i = SkipSpace(text, i + 1);
    while (i < text.size() && text[i] == '"') {
        bool escaped = false;
        const std::size_t close = StringEnd(text, i, escaped);
        if (close == std::string_view::npos) return std::nullopt;
        const bool match = !escaped && text.substr(i + 1, close - i - 1) == key;
        i = SkipSpace(text, close + 1);
        if (i >= text.size() || text[i] != ':') return std::nullopt;
        const std::size_t begin = SkipSpace(text, i + 1);
        const std::size_t end = SkipValue(text, begin);
        if (end == std::string_view::npos) return std::nullopt;
        if (match) return Span{begin, end};
        i = SkipSpace(text, end);
        if (i >= text.size() || text[i] != ',') return std::nullopt;
        i = SkipSpace(text, i + 1);
    }
    return std::nullopt;
}

constexpr std::string_view kKeptValueMark = "\\u0000v";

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

std::optional<LiftedJsonObject> ParseLiftedJsonObject(std::string_view text, std::size_t minLiftBytes,
                                                      std::string_view keptMember) {
    LiftedJsonObject document;
    std::optional<nlohmann::json> value;
    if (minLiftBytes == 0 || text.find(kNulEscape) != std::string_view::npos) {
        value = ParseJsonObject(text);
    } else {
        // A document read to be written back keeps its long texts raw.
        const bool writing = !keptMember.empty();
        const std::optional<Span> kept = writing ? TopLevelMemberValue(text, keptMember) : std::nullopt;
        if (kept) document.keptValues.push_back(text.substr(kept->begin, kept->end - kept->begin));
        const std::string reduced = LiftLongStrings(text, minLiftBytes, document.lifted, writing, kept);
        value = document.lifted.empty() && !kept ? ParseJsonObject(text) : ParseJsonObject(reduced);
    }
    if (!value) return std::nullopt;
    document.value = std::move(*value);
    return document;
}

std::string DumpLiftedJson(const LiftedJsonObject& document, int indent) {
    std::string text = DumpJson(document.value, indent);
    if (document.lifted.empty() && document.keptValues.empty()) return text;
    std::size_t total = text.size();
    for (std::string_view piece : document.lifted) total += piece.size();
    for (std::string_view piece : document.keptValues) total += piece.size();
    std::string out;
    out.reserve(total);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(kNulEscape, from);
        if (at == std::string::npos) break;
        const bool kept = text.compare(at, kKeptValueMark.size(), kKeptValueMark) == 0;
        const std::size_t digits = at + (kept ? kKeptValueMark.size() : kNulEscape.size());
        const std::size_t close = text.find('"', digits);
        if (close == std::string::npos) break;
        const std::vector<std::string_view>& pieces = kept ? document.keptValues : document.lifted;
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(text.data() + digits, text.data() + close, index);
        if (error != std::errc() || end != text.data() + close || index >= pieces.size()) {
            out.append(text, from, digits - from);  // not ours: kept as dumped
            from = digits;
            continue;
        }
        // A kept value replaces its quotes too; a lifted text sits inside them.
        out.append(text, from, (kept ? at - 1 : at) - from);
        out.append(pieces[index]);
        from = kept ? close + 1 : close;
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
    std::array<std::string, kSlotCount> samples;
    std::size_t total = text.size();
    for (int i = 0; i < kSlotCount; ++i) {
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
