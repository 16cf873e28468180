// Any bytes as a preset or folder name: the escaped form is a visible file
// name of safe bytes and "%XX" only, and unescapes to the name itself; the
// preset file's name is a writable start of it.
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
    if (!name.empty() && !zelk::IsEscapedFileName(escaped)) std::abort();
    // The preset file's name: visible, within a file name's length, and
    // the escaped name itself whenever that fits.
    const std::string file = zelk::PresetPathForName(name);
    if (file.size() > zelk::kMaxFileNameBytes || file.front() == '.') std::abort();
    const std::string stem = file.substr(0, file.size() - zelk::kPresetFileExtension.size());
    if (!zelk::IsEscapedFileName(stem)) std::abort();
    if (name.empty()) return 0;
    if (escaped.compare(0, stem.size(), stem) != 0) std::abort();
    if (escaped.size() + zelk::kPresetFileExtension.size() <= zelk::kMaxFileNameBytes && stem != escaped) std::abort();
    return 0;
}
