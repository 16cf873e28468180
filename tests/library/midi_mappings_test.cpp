/*
 * Checks the MIDI controller list in its two forms. The text tests pass JSON through
 * MidiMappingsFromJson and MidiMappingsJson in memory, while the file tests first set up a
 * TemporaryUserData and then save and load below it. A zero stands for a target whose member is
 * absent or refused. Broken text gives a list of zeros and no error, the same result as a missing
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/file_helpers.h"
#include "library/midi_mappings.h"
#include "tests/library/user_data_env.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/platform_skips.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

TEST(MidiMappings, TargetNamesFollowTheSlotParamOrder) {
    const std::vector<std::string> keys = {
        "coarse",       "env_attack", "env_release",   "filter_gain",   "filter_hpf",     "filter_lpf",
        "fine",         "lfo_delay",  "lfo_depth",     "lfo_rate",      "mute",           "octave",
        "output_level", "output_pan", "output_spread", "sample_end_pm", "sample_loop_pm", "sample_start_pm",
        "scene_1",      "scene_2",    "scene_3",       "scene_4",       "scene_5",        "scene_6",
        "scene_7",      "scene_8",    "solo"};
    ASSERT_EQ(keys.size(), static_cast<size_t>(kSlotParamCount));
    for (int i = 0; i < kSlotParamCount; ++i) EXPECT_EQ(MidiLearnTargetName(i), keys[static_cast<size_t>(i)]);
    // Strictly rising names also rule out two targets with one name.
    for (int i = 1; i < kSlotParamCount; ++i) EXPECT_LT(MidiLearnTargetName(i - 1), MidiLearnTargetName(i));
    EXPECT_EQ(MidiLearnTargetName(27), "");
    EXPECT_EQ(MidiLearnTargetName(-1), "");
}

TEST(MidiMappings, LoadTable) {
    struct Case {
        std::string text;
        int index;
        int value;
    };
    // The whole list is compared, so a refused value must leave the other targets at 0 too. Values
    // from 1 to 127 are kept; 128, 0 and -5 end as 0. The row with 2^32 + 7 gives 7, so the number
    // is narrowed before its range is checked.
    const Case cases[] = {
        {R"({"lfo_rate": 74})", 9, 74},      {R"({"coarse": 1})", 0, 1},   {R"({"solo": 127})", 26, 127},
        {R"({"coarse": 128})", 0, 0},        {R"({"coarse": 0})", 0, 0},   {R"({"coarse": -5})", 0, 0},
        {R"({"coarse": 7.0})", 0, 0},        {R"({"coarse": "7"})", 0, 0}, {R"({"coarse": true})", 0, 0},
        {R"({"coarse": 4294967303})", 0, 7},  // low 32 bits
        {R"({"Coarse": 7})", 0, 0},
    };
    for (const Case& c : cases) {
        MidiLearnList expected{};
        expected[static_cast<size_t>(c.index)] = c.value;
        EXPECT_EQ(MidiMappingsFromJson(c.text), expected) << c.text;
    }
    // Two of these texts hold a good "coarse" member, one before a missing brace and one before a
    // trailing comment. Neither 3 may survive.
    for (const char* broken : {"[1, 2]", "not json", "", R"({"coarse": 3)", "7", R"({"coarse": 3} // x)"}) {
        EXPECT_EQ(MidiMappingsFromJson(broken), MidiLearnList{}) << broken;
    }
}

TEST(MidiMappings, SaveWritesAll27MembersIndentedByTwo) {
    // Twenty values for 27 targets: index 19, "scene_2", is the last one given, and the writer
    // fills up from "scene_3" on with 0.
    const std::vector<int32_t> twenty(20, 5);
    const std::string text = MidiMappingsJson(twenty);
    EXPECT_EQ(text.substr(0, 18), "{\n  \"coarse\": 5,\n ");
    EXPECT_NE(text.find("\"sample_start_pm\": 5,"), std::string::npos);
    EXPECT_NE(text.find("\"scene_2\": 5,\n  \"scene_3\": 0,"), std::string::npos);
    EXPECT_TRUE(text.ends_with(",\n  \"solo\": 0\n}")) << text;
    MidiLearnList expected{};
    for (size_t i = 0; i < 20; ++i) expected[i] = 5;
    EXPECT_EQ(MidiMappingsFromJson(text), expected);
}

TEST(MidiMappings, FileRoundTripInTheUserDataFolder) {
    test::TemporaryUserData userData;
    const fs::path path = userData.UserData() / "midi_mappings.json";
    EXPECT_EQ(MidiMappingsPath(), path);
    EXPECT_EQ(LoadMidiMappings(), MidiLearnList{});  // no file yet

    MidiLearnList mappings{};
    mappings[3] = 21;
    mappings[17] = 21;  // two targets on one controller
    mappings[26] = 127;
    ASSERT_TRUE(SaveMidiMappings(mappings));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_EQ(LoadMidiMappings(), mappings);

    // The load must show the file as it is now, not the list saved just before.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "{ broken";
    EXPECT_EQ(LoadMidiMappings(), MidiLearnList{});
}

TEST(MidiMappings, FailedSaveKeepsTheOldFile) {
    ZELK_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    test::TemporaryUserData userData;
    MidiLearnList mappings{};
    mappings[0] = 9;
    ASSERT_TRUE(SaveMidiMappings(mappings));
    mappings[0] = 10;
    {
        // The limit lives only for this block, so the checks below run after it has gone.
        const test::FileSizeLimit diskFull(1);
        EXPECT_FALSE(SaveMidiMappings(mappings));
    }
    EXPECT_EQ(LoadMidiMappings()[0], 9);
    for (const fs::directory_entry& entry : fs::directory_iterator(MidiMappingsPath().parent_path()))
        EXPECT_EQ(entry.path(), MidiMappingsPath()) << "no temporary stays";
}

}  // namespace
}  // namespace zelk
