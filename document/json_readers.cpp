/*
 * Reads typed values out of parsed JSON on top of two helpers, one that finds a member and one
 * that narrows an integer. A missing key and a wrong type are handled alike, so a caller can fill
 * the target with its default beforehand.
 */
#include "document/json_readers.h"

namespace zelk {

const nlohmann::json* FindJsonMember(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // The pointer refers into the object and is valid only while that member stays in place.
    return it == object.end() ? nullptr : &*it;
}

bool JsonToInt32(const nlohmann::json& value, int32_t& out) {
    // Tested first because is_number_integer is also true for unsigned numbers. Wrapping keeps the
    // low bits: 4294967295 gives -1.
    if (value.is_number_unsigned()) {
        out = static_cast<int32_t>(static_cast<uint32_t>(value.get<uint64_t>()));
        return true;
    }
    if (value.is_number_integer()) {
        out = static_cast<int32_t>(static_cast<uint32_t>(value.get<int64_t>()));
        return true;
    }
    return false;
}

void ReadJsonInt(const nlohmann::json& object, std::string_view key, int32_t& target) {
    TryReadJsonInt(object, key, target);
}

bool TryReadJsonInt(const nlohmann::json& object, std::string_view key, int32_t& target) {
    const nlohmann::json* member = FindJsonMember(object, key);
    return member != nullptr && JsonToInt32(*member, target);
}

void ReadJsonBool(const nlohmann::json& object, std::string_view key, bool& target) {
    const nlohmann::json* member = FindJsonMember(object, key);
    if (member != nullptr && member->is_boolean()) target = member->get<bool>();
}

bool ReadJsonString(const nlohmann::json& object, std::string_view key, std::string& target) {
    const nlohmann::json* member = FindJsonMember(object, key);
    if (member == nullptr || !member->is_string()) return false;
    target = member->get_ref<const std::string&>();
    return true;
}

void ReadJsonIntEither(const nlohmann::json& object, std::string_view snakeKey, std::string_view camelKey,
                       int32_t& target) {
    // A snake_case member of the wrong type leaves the camelCase value standing.
    ReadJsonInt(object, camelKey, target);
    ReadJsonInt(object, snakeKey, target);
}

void ReadJsonBoolEither(const nlohmann::json& object, std::string_view snakeKey, std::string_view camelKey,
                        bool& target) {
    ReadJsonBool(object, camelKey, target);
    ReadJsonBool(object, snakeKey, target);
}

bool ReadJsonIntList(const nlohmann::json& value, std::vector<int32_t>& list) {
    if (!value.is_array()) return false;
    // A value that is no array returns earlier and leaves the list as it was.
    list.clear();
    list.reserve(value.size());
    for (const nlohmann::json& element : value) {
        int32_t number = 0;
        // Elements read so far stay in the list: [1, 2, "x"] returns false with 1 and 2 in it.
        if (!JsonToInt32(element, number)) return false;
        list.push_back(number);
    }
    return true;
}

}  // namespace zelk
