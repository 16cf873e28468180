#include <cstdio>
#include <string_view>

#include "library/ascii_case.h"
#include "library/file_name_rules.h"

namespace zelk {
namespace {

constexpr std::string_view kDeviceNames[] = {
    "CON",
    "PRN",
    "AUX",
    "NUL",
    "COM1",
    "COM2",
    "COM3",
    "COM4",
    "COM5",
    "COM6",
    "COM7",
    "COM8",
    "COM9",
    "LPT1",
    "LPT2",
    "LPT3",
    "LPT4",
    "LPT5",
    "LPT6",
    "LPT7",
    "LPT8",
    "LPT9",
    // The superscript digits count as well.
    "COM\xC2\xB9",
    "COM\xC2\xB2",
    "COM\xC2\xB3",
    "LPT\xC2\xB9",
    "LPT\xC2\xB2",
    "LPT\xC2\xB3",
};

std::string Escaped(unsigned char byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%%%02X", byte);
    return text;
}

// Windows reads "nul.json" and "CON .txt" as the device: the part before
// the first dot, trailing spaces ignored, in any letter case.
bool IsDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    for (std::string_view device : kDeviceNames) {
        if (EqualsIgnoreCase(stem, device)) return true;
    }
    return false;
}

}  // namespace

void ApplyPlatformFileNameRules(std::string& escapedName) {
    if (IsDeviceName(escapedName)) escapedName.replace(0, 1, Escaped(static_cast<unsigned char>(escapedName[0])));
    // Trailing dots and spaces would be dropped on the way to the disk.
    std::string tail;
    while (!escapedName.empty() && (escapedName.back() == '.' || escapedName.back() == ' ')) {
        tail.insert(0, Escaped(static_cast<unsigned char>(escapedName.back())));
        escapedName.pop_back();
    }
    escapedName += tail;
}

}  // namespace zelk
