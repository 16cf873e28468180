/*
 * Checks the identifier makers and the text helpers for names and sizes. The helper tests are
 * tables of input and expected output, and their odd rows mark the limits of each rule.
 */
#include <gtest/gtest.h>

#include <set>

#include "document/identifiers.h"
#include "document/text_utils.h"

namespace zelk {
namespace {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// The dashes split 32 upper-case hex digits into groups of 8, 4, 4, 4 and 12. A wrong length ends
// only this helper, not the calling test.
void ExpectIdentifierShape(const std::string& id) {
    ASSERT_EQ(id.size(), kIdentifierLength);
    for (size_t i = 0; i < id.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(id[i], '-') << id;
        } else {
            EXPECT_TRUE(IsUpperHex(id[i])) << id;
        }
    }
}

TEST(Identifiers, Formats) {
    std::set<std::string> seen;
    std::set<char> variants;
    // Both makers feed one set, so 800 entries mean no repeat within or between them. With 400
    // draws, missing one of the four variant digits by chance is practically impossible.
    for (int i = 0; i < 400; ++i) {
        const std::string random = MakeRandomId();
        const std::string uuid = MakeUuidV4();
        ExpectIdentifierShape(random);
        ExpectIdentifierShape(uuid);
        // Only the UUID has fixed digits: the version at 14 and the variant at 19.
        EXPECT_EQ(uuid[14], '4');
        EXPECT_NE(std::string_view("89AB").find(uuid[19]), std::string_view::npos) << uuid;
        variants.insert(uuid[19]);
        seen.insert(random);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 800u);
    EXPECT_EQ(variants.size(), 4u);
}

TEST(TextUtils, CutUtf8Table) {
    // The limit counts bytes, and a cut never splits a character: a limit of 3 falls inside the
    // two-byte character after "ab" and leaves "ab". With nothing but continuation bytes there is
    // no start to go back to, so the cut stays at 5.
    const std::vector<std::tuple<std::string, size_t, std::string>> cases{
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"ab\xC3\xA9", 3, "ab"},
        {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC", 2, "a"},
        {"a\xE2\x82\xAC", 3, "a"},
        {"a\xF0\x9F\x98\x80z", 4, "a"},
        {"a\xF0\x9F\x98\x80z", 5, "a\xF0\x9F\x98\x80"},
        {"\xC3\xA9", 1, ""},
        {"ab\x80\x80\x80\x80\x80", 4, "a"},  // not UTF-8: cut short, never longer
        {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80\x80"},
        {"", 0, ""},
    };
    for (const auto& [text, limit, expected] : cases) EXPECT_EQ(CutUtf8(text, limit), expected) << text << limit;
}

TEST(TextUtils, TrimWhitespace) {
    // Only ASCII whitespace is trimmed; the two-byte no-break space in the last row stays.
    const std::vector<std::pair<std::string, std::string>> cases{{" \t\n\v\f\rname \r\n", "name"},
                                                                 {"a b", "a b"},
                                                                 {"   ", ""},
                                                                 {"", ""},
                                                                 {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"}};
    for (auto [text, expected] : cases) {
        TrimWhitespace(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(TextUtils, SanitizeExportName) {
    // Trimming comes first, so " .x" loses its dot as well. Only one leading dot goes: "..two"
    // becomes ".two".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  a/b:c\\d  ", "a-b-c-d"}, {".hidden", "hidden"}, {"..two", ".two"}, {"    ", ""}, {" .x", "x"},
        {"ok name", "ok name"}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(SanitizeExportName(name), expected) << name;
}

TEST(TextUtils, FormatByteSize) {
    // The unit is chosen before rounding, so 1048575 bytes read "1024 KB" and not "1.0 MB".
    const std::vector<std::pair<uint64_t, std::string>> cases{
        {0, "0 B"},           {1023, "1023 B"},    {1024, "1 KB"},      {1536, "2 KB"},
        {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {1920044, "1.8 MB"}, {UINT64_MAX, "17592186044416.0 MB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatByteSize(bytes), text) << bytes;
}

}  // namespace
}  // namespace zelk
