/*
 * Pins down which JSON text is accepted and what the readers do with values that do not fit. Text
 * becomes a value through the parse functions, which return an empty result instead of throwing.
 * The readers then look up a key and write to a variable the caller has already set, leaving it
 * alone when the key is absent or has the wrong type, so defaults survive. Writing back to text
 * has its own test, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "document/json_readers.h"
#include "document/json_text.h"

namespace zelk {
namespace {

using nlohmann::json;

// Only strict JSON with an object at the top passes: trailing text, a trailing comma and comments
// are all refused. Other top-level values need ParseJsonValue, as the array at the end shows.
TEST(JsonText, ParseJsonObjectTable) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"{}", true},
        {R"( {"a":1} )", true},
        {"", false},
        {"[]", false},
        {"12", false},
        {"null", false},
        {"{} x", false},
        {"{\"a\":1,}", false},
        {"// note\n{}", false},
        {"{/* c */}", false},
        {"{\"a\":\"\xFF\"}", false},  // invalid UTF-8 is not JSON
    };
    for (const auto& [text, isObject] : cases) EXPECT_EQ(ParseJsonObject(text).has_value(), isObject) << text;
    EXPECT_FALSE(ParseJsonObject(nullptr, 0));
    EXPECT_TRUE(ParseJsonValue("[1]"));
}

TEST(JsonText, NestingDepthLimit) {
    // The object is the first level and the arrays make up the rest: a depth of 3 gives
    // {"a":[[]]}. The limit itself is still accepted and one level more is not.
    auto nested = [](int depth) {
        std::string text = "{\"a\":";
        text += std::string(static_cast<size_t>(depth - 1), '[');
        text += std::string(static_cast<size_t>(depth - 1), ']');
        return text + "}";
    };
    EXPECT_TRUE(ParseJsonObject(nested(kMaxJsonDepth)));
    EXPECT_FALSE(ParseJsonObject(nested(kMaxJsonDepth + 1)));
    EXPECT_FALSE(ParseJsonObject(nested(100000)));
    // Brackets inside strings, escaped quotes included, do not count.
    const std::string inString = "{\"a\":\"\\\"" + std::string(1000, '[') + "\"}";
    EXPECT_TRUE(ParseJsonObject(inString));
}

TEST(JsonText, DumpNeverThrowsOnInvalidUtf8) {
    json value = {{"name", std::string("ok \xC3\xA9 \xFF\xFE end")}};
    const std::string text = DumpJson(value);
    // Each of the two bad bytes becomes its own replacement character, EF BF BD, while the valid
    // two-byte letter before them is kept. By default the library throws here.
    EXPECT_EQ(text, "{\"name\":\"ok \xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD end\"}");
    EXPECT_EQ(DumpJson(json{{"b", 1}, {"a", 2}}, 2), "{\n  \"a\": 2,\n  \"b\": 1\n}");
}

TEST(JsonReaders, IntegersKeepLowBits) {
    const json object = json::parse(
        R"({"big":4294967297,"neg":-1,"max":4294967295,"huge":18446744073709551615,"f":12.0,"b":true,"s":"5",
            "low":-4294967297})");
    struct Case {
        const char* key;
        int32_t expected;
        bool read;
    };
    // An integer too large for 32 bits is cut to its low 32 bits, not clamped: 4294967297 is 2^32
    // + 1 and gives 1, while 4294967295 has all bits set and gives -1. 77 marks a variable left
    // alone, as for 12.0, which is a float even though its value is whole.
    const std::vector<Case> cases{{"big", 1, true},   {"neg", -1, true}, {"max", -1, true},
                                  {"huge", -1, true}, {"low", -1, true}, {"f", 77, false},
                                  {"b", 77, false},   {"s", 77, false},  {"none", 77, false}};
    for (const Case& c : cases) {
        int32_t value = 77;
        EXPECT_EQ(TryReadJsonInt(object, c.key, value), c.read) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
        int32_t plain = 77;
        ReadJsonInt(object, c.key, plain);
        EXPECT_EQ(plain, c.expected) << c.key;
    }
    int32_t untouched = 3;
    ReadJsonInt(json::array({1}), "0", untouched);
    EXPECT_EQ(untouched, 3);
}

TEST(JsonReaders, TypedReaders) {
    const json object = json::parse(R"({"t":true,"n":1,"s":"text","e":"two","z":null})");
    bool flag = false;
    ReadJsonBool(object, "n", flag);
    EXPECT_FALSE(flag);
    ReadJsonBool(object, "t", flag);
    EXPECT_TRUE(flag);
    std::string text = "kept";
    EXPECT_FALSE(ReadJsonString(object, "n", text));
    EXPECT_FALSE(ReadJsonString(object, "z", text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(ReadJsonString(object, "s", text));
    EXPECT_EQ(text, "text");
    int32_t value = -1;
    auto fromName = [](const std::string& name) { return name == "two" ? 2 : 0; };
    // The number never reaches the name lookup, which would have turned it into 0; the old -1
    // stays.
    ReadJsonEnum(object, "n", value, fromName);
    EXPECT_EQ(value, -1);
    ReadJsonEnum(object, "e", value, fromName);
    EXPECT_EQ(value, 2);
}

TEST(JsonReaders, EitherFormsPreferSnakeCase) {
    int32_t value = 0;
    ReadJsonIntEither(json::parse(R"({"a_b":1,"aB":2})"), "a_b", "aB", value);
    EXPECT_EQ(value, 1);
    // A first key of the wrong type counts as absent, so the second is used. A first key holding
    // false does count, though, and the true under the second is ignored.
    ReadJsonIntEither(json::parse(R"({"a_b":"1","aB":2})"), "a_b", "aB", value);
    EXPECT_EQ(value, 2);
    bool flag = false;
    ReadJsonBoolEither(json::parse(R"({"a_b":false,"aB":true})"), "a_b", "aB", flag);
    EXPECT_FALSE(flag);
    ReadJsonBoolEither(json::parse(R"({"a_b":0,"aB":true})"), "a_b", "aB", flag);
    EXPECT_TRUE(flag);
}

TEST(JsonReaders, IntList) {
    std::vector<int32_t> list{9};
    EXPECT_FALSE(ReadJsonIntList(json::object(), list));
    EXPECT_EQ(list, std::vector<int32_t>{9});
    // A good list replaces the old content, and 4294967296, which is 2^32, is cut to 0. One
    // element that is not an integer makes the whole read fail.
    EXPECT_TRUE(ReadJsonIntList(json::parse("[1,-2,4294967296]"), list));
    EXPECT_EQ(list, (std::vector<int32_t>{1, -2, 0}));
    EXPECT_FALSE(ReadJsonIntList(json::parse("[1,2.5,3]"), list));
    EXPECT_FALSE(ReadJsonIntList(json::parse("[1,null]"), list));
    EXPECT_TRUE(ReadJsonIntList(json::array(), list));
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace zelk
