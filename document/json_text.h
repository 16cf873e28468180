// The one way every document is parsed from and dumped to JSON text: no
// exceptions, no comments, bounded nesting, and dumps that never throw.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelk {

// Copying and dumping a JSON value recurse, so deeper text is refused as
// unreadable before it is parsed.
inline constexpr int kMaxJsonDepth = 256;

inline constexpr int kJsonCompact = -1;

// Any JSON value; nothing for empty input, text that is not JSON, trailing
// garbage or nesting deeper than kMaxJsonDepth.
std::optional<nlohmann::json> ParseJsonValue(const char* bytes, size_t length);
std::optional<nlohmann::json> ParseJsonValue(std::string_view text);

// As ParseJsonValue, and only when the value is an object.
std::optional<nlohmann::json> ParseJsonObject(const char* bytes, size_t length);
std::optional<nlohmann::json> ParseJsonObject(std::string_view text);

// Compact with kJsonCompact, else indented; UTF-8 unescaped, and invalid
// UTF-8 replaced rather than thrown on.
std::string DumpJson(const nlohmann::json& value, int indent = kJsonCompact);

}  // namespace zelk
