// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

std::string EncodeBase64(std::span<const uint8_t> bytes);

// Lenient: carriage return, line feed, space and "=" are skipped wherever
// they stand and trailing bits are dropped; any other byte outside the
// alphabet (tab included) gives no result.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace zelk
