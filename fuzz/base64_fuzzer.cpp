// Any text through the lenient decoder, and any bytes through a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = zelk::DecodeBase64(text);
    if (decoded && decoded->size() > size * 3 / 4 + 1) std::abort();
    const std::span<const uint8_t> bytes(data, size);
    const std::string encoded = zelk::EncodeBase64(bytes);
    const auto back = zelk::DecodeBase64(encoded);
    if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end())) std::abort();
    return 0;
}
