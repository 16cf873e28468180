// Typed member readers: each leaves its target unchanged when the object
// lacks the key or the member holds another JSON type. Integers keep their
// low 32 bits; a fractional number is the wrong type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelk {

// The member, or nullptr when the value is no object or lacks the key.
const nlohmann::json* FindJsonMember(const nlohmann::json& object, std::string_view key);

// True when the value is a JSON integer; its low 32 bits into out.
bool JsonToInt32(const nlohmann::json& value, int32_t& out);

void ReadJsonInt(const nlohmann::json& object, std::string_view key, int32_t& target);
void ReadJsonBool(const nlohmann::json& object, std::string_view key, bool& target);
bool ReadJsonString(const nlohmann::json& object, std::string_view key, std::string& target);

template <typename FromName>
void ReadJsonEnum(const nlohmann::json& object, std::string_view key, int32_t& target, FromName fromName) {
    const nlohmann::json* member = FindJsonMember(object, key);
    if (member != nullptr && member->is_string()) {
        target = static_cast<int32_t>(fromName(member->get_ref<const std::string&>()));
    }
}

// As ReadJsonInt; true when the member existed as an integer.
bool TryReadJsonInt(const nlohmann::json& object, std::string_view key, int32_t& target);

// The camelCase form first, then the snake_case form, so snake_case wins
// when both are usable.
void ReadJsonIntEither(const nlohmann::json& object, std::string_view snakeKey, std::string_view camelKey,
                       int32_t& target);
void ReadJsonBoolEither(const nlohmann::json& object, std::string_view snakeKey, std::string_view camelKey,
                        bool& target);

// False when the value is no array or at the first element that is no
// integer; the list is cleared first.
bool ReadJsonIntList(const nlohmann::json& value, std::vector<int32_t>& list);

}  // namespace zelk
