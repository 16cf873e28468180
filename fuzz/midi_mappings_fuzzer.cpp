// Any bytes as "midi_mappings.json": every entry reads as 0 or a controller
// 1..127, and what is written reads back as the same list.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/midi_mappings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const zelk::MidiLearnList list = zelk::MidiMappingsFromJson(input);
    for (std::int32_t controller : list) {
        if (controller != 0 && (controller < zelk::kMinLearnedController || controller > zelk::kMaxLearnedController))
            std::abort();
    }
    if (zelk::MidiMappingsFromJson(zelk::MidiMappingsJson(list)) != list) std::abort();
    return 0;
}
