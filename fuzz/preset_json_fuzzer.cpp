// Any bytes through the preset reader: a refusal leaves the target alone;
// what it reads writes, reads back and writes the same text again. The
// parse that lifts long texts out must agree with the plain parse.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (zelk::ParseLargeJsonObject(input, 1) != zelk::ParseJsonObject(input)) std::abort();
    static const zelk::PresetRecord kDefault{};
    zelk::PresetRecord record;
    std::string version;
    if (zelk::ParsePresetJson(data, size, record, version) != zelk::kPresetRead) {
        // Compared field by field: dumping the whole record for every refused
        // input took most of the run.
        if (!zelk::SamePresetRecord(record, kDefault)) std::abort();
        return 0;
    }
    const std::string text = zelk::PresetToJsonText(record);
    zelk::PresetRecord second;
    if (zelk::ParsePresetJson(text, second, version) != zelk::kPresetRead) std::abort();
    if (zelk::PresetToJsonText(second) != text) std::abort();
    return 0;
}
