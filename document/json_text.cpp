/*
 * Parses and writes JSON text without letting syntax errors or bad UTF-8 throw. Text passes a
 * nesting count before the parser sees it, and the object variants then also refuse any other
 * top-level type.
 */
#include "document/json_text.h"

namespace zelk {
namespace {

// Brackets outside strings give the nesting depth; for text the parser
// accepts this count is exact, and text it refuses is refused anyway.
bool NestingWithinLimit(const char* bytes, size_t length) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets behind it are not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth equal to the limit is still accepted; one level more is refused.
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonValue(const char* bytes, size_t length) {
    // The count runs first, so text nested too deeply never gets built into a value.
    if (bytes == nullptr || length == 0 || !NestingWithinLimit(bytes, length)) return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(bytes, bytes + length, nullptr,
                                                 /*allow_exceptions=*/false, /*ignore_comments=*/false);
    // With exceptions off, a syntax error shows up only as a discarded value.
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<nlohmann::json> ParseJsonValue(std::string_view text) { return ParseJsonValue(text.data(), text.size()); }

std::optional<nlohmann::json> ParseJsonObject(const char* bytes, size_t length) {
    std::optional<nlohmann::json> value = ParseJsonValue(bytes, length);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

std::optional<nlohmann::json> ParseJsonObject(std::string_view text) {
    return ParseJsonObject(text.data(), text.size());
}

std::string DumpJson(const nlohmann::json& value, int indent) {
    // Invalid UTF-8 is written as the replacement character; the default handler would throw.
    return value.dump(indent, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zelk
