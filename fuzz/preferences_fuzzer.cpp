// Any bytes as "preferences.json": what is read writes, and the written
// text reads back as the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const zelk::Preferences read = zelk::PreferencesFromJson(input);
    if (zelk::PreferencesFromJson(zelk::PreferencesJson(read)) != read) std::abort();
    return 0;
}
