// Any bytes through the shared JSON parser and member readers; what parses
// must dump without throwing and parse back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/json_readers.h"
#include "document/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto object = zelk::ParseJsonObject(reinterpret_cast<const char*>(data), size);
    if (!object) return 0;
    for (const auto& [key, value] : object->items()) {
        int32_t number = 0;
        bool flag = false;
        std::string text;
        std::vector<int32_t> list;
        zelk::ReadJsonInt(*object, key, number);
        zelk::ReadJsonBool(*object, key, flag);
        zelk::ReadJsonString(*object, key, text);
        zelk::ReadJsonIntList(value, list);
    }
    const std::string dumped = zelk::DumpJson(*object);
    const auto again = zelk::ParseJsonObject(dumped);
    if (!again || zelk::DumpJson(*again) != dumped) std::abort();
    zelk::DumpJson(*object, 4);
    return 0;
}
