/*
 * Checks how the preferences become JSON text and come back, both in memory and through the file
 * in a temporary user data folder. Reading is forgiving at two levels: a member of the wrong type
 * keeps its default while its neighbours are read, but text that is no whole JSON object gives the
 * defaults throughout. Saving is held to exact text, so member order and indentation count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "library/file_helpers.h"
#include "library/preferences.h"
#include "tests/library/user_data_env.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Compared byte for byte with a saved Preferences{}, so a new member or a changed default must be
// entered here as well. No newline follows the last brace.
constexpr const char* kDefaultText =
    "{\n"
    "  \"drums_shared_cc_a\": 74,\n"
    "  \"drums_shared_cc_b\": 75,\n"
    "  \"drums_shared_color_hex\": 5477543,\n"
    "  \"drums_ui_max_width\": 2000,\n"
    "  \"is_performance_dialog_pinned\": false,\n"
    "  \"sample_folders\": [],\n"
    "  \"tips_dismissed\": false\n"
    "}";

TEST(Preferences, DefaultsWithoutAFileAndTheExactSavedText) {
    test::TemporaryUserData userData;
    const fs::path path = userData.UserData() / "preferences.json";
    EXPECT_EQ(PreferencesPath(), path);
    EXPECT_EQ(LoadPreferences(), Preferences{});
    EXPECT_FALSE(fs::exists(path));  // loading creates nothing

    ASSERT_TRUE(SavePreferences(Preferences{}));
    std::string text;
    ASSERT_TRUE(ReadFileToString(path, text));
    EXPECT_EQ(text, kDefaultText);
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

TEST(Preferences, SavedRecordReadsBackWithNonAsciiFolders) {
    test::TemporaryUserData userData;
    Preferences p;
    p.is_performance_dialog_pinned = true;
    p.drums_shared_color_hex = -1;
    p.drums_shared_cc_a = 1;
    p.drums_shared_cc_b = 2;
    p.drums_ui_max_width = 5000;
    p.tips_dismissed = true;
    // The repeated "/b" must come back twice and in place: the folder list is neither sorted nor
    // stripped of duplicates.
    p.sample_folders = {"/home/u/Sampl\xC3\xA9s", "/b", "/b"};
    ASSERT_TRUE(SavePreferences(p));
    EXPECT_EQ(LoadPreferences(), p);
    std::string text;
    ASSERT_TRUE(ReadFileToString(PreferencesPath(), text));
    EXPECT_NE(text.find("\"sample_folders\": [\n    \"/home/u/Sampl\xC3\xA9s\",\n    \"/b\",\n    \"/b\"\n  ],"),
              std::string::npos);
    EXPECT_NE(text.find("\"drums_shared_color_hex\": -1,"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
}

TEST(Preferences, MembersOfTheWrongTypeKeepTheirDefaults) {
    // Types must fit exactly: 74.0 is no integer and 1 is no boolean. In the folder list only the
    // elements that are not strings drop out, and the nested "/c" is not lifted into it.
    const Preferences p = PreferencesFromJson(R"({
        "drums_shared_color_hex": "5477543",
        "drums_shared_cc_a": 74.0,
        "drums_shared_cc_b": 12,
        "is_performance_dialog_pinned": 1,
        "tips_dismissed": true,
        "drums_ui_max_width": 4294968296,
        "sample_folders": ["/a", 3, null, "/b", ["/c"]],
        "unknown": 1
    })");
    Preferences expected;
    expected.drums_shared_cc_b = 12;
    expected.tips_dismissed = true;
    expected.drums_ui_max_width = 1000;  // low 32 bits of 2^32 + 1000
    expected.sample_folders = {"/a", "/b"};
    EXPECT_EQ(p, expected);
    // A lone string is not taken as a list of one.
    EXPECT_TRUE(PreferencesFromJson(R"({"sample_folders": "/a"})").sample_folders.empty());
}

TEST(Preferences, UnreadableFilesGiveTheDefaults) {
    // The cut-off text sets drums_shared_cc_a to 10 before it breaks, yet the result must hold the
    // default 74.
    for (const char* text : {"[1, 2]", R"({"drums_shared_cc_a": 10, "drums_)", "", "null"}) {
        EXPECT_EQ(PreferencesFromJson(text), Preferences{}) << text;
    }
    test::TemporaryUserData userData;
    // An ofstream creates no folders. Without this line the write could fail silently, and the
    // load would give the defaults for a missing file instead of a broken one.
    fs::create_directories(PreferencesPath().parent_path());
    std::ofstream(PreferencesPath(), std::ios::binary) << R"({"drums_shared_cc_a": 10, "drums_)";
    EXPECT_EQ(LoadPreferences(), Preferences{});
}

}  // namespace
}  // namespace zelk
