// Any bytes as a preset or folder name: the escaped form is a visible file
// name of safe bytes and "%XX" only, and unescapes to the name itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string escaped = zelk::EscapeFileName(name);
    if (!escaped.empty() && escaped.front() == '.') std::abort();
    for (size_t i = 0; i < escaped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(escaped[i]);
        if (byte == '/' || byte == '\0') std::abort();
        if (byte != '%' && !zelk::IsFileNameSafeChar(byte)) std::abort();
    }
    if (zelk::UnescapeFileName(escaped) != name) std::abort();
    return 0;
}
