/*
 * Checks how preset records are read from JSON text and written back. Whole documents go through
 * ParsePresetJson, often by way of the Read helper, while slot members are fed straight to
 * ParseSlotJson as JSON objects. Most checks are tables that pair an input with the field it
 * should set, including wrong types and values out of range. The name tables of the enumerations
 * are tested in both directions. The round trip starts from the filled fixture and compares
 * records as well as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/base64.h"
#include "document/json_text.h"
#include "document/preset_enums.h"
#include "document/preset_json.h"
#include "document/slot_json.h"
#include "tests/document/preset_fixture.h"

namespace zelk {
namespace {

using nlohmann::json;

// A wrong result code is reported with the text but does not stop the test, so the caller still
// gets the record in whatever state the parser left it. The reported version is dropped; tests
// that care about it call ParsePresetJson themselves.
PresetRecord Read(const std::string& text, int expected = kPresetRead) {
    PresetRecord record;
    std::string version;
    EXPECT_EQ(ParsePresetJson(text, record, version), expected) << text;
    return record;
}

// Channel and key defaults depend on the slot's position: slot 0 gets channel 1 and key 60, slot 5
// gets channel 6 and key 65.
TEST(PresetJson, EmptySlotsGiveDefaultsWithPerSlotChannelAndKey) {
    const PresetRecord r = Read(R"({"slots":[]})");
    EXPECT_EQ(r.preset_name, "New Preset");
    EXPECT_EQ(r.version, "v1");
    EXPECT_EQ(r.master_output_db, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(r.slots[i].channel, i + 1);
        EXPECT_EQ(r.slots[i].key, 60 + i);
        EXPECT_EQ(r.slots[i].sample_end_pm, 1000);
        EXPECT_TRUE(r.slots[i].sample_data.empty());
    }
}

TEST(PresetJson, VersionsAndUnreadableTextLeaveTargetUntouched) {
    struct Case {
        const char* text;
        int result;
        const char* otherVersion;
    };
    // The version is compared without regard to case, and a number in its place counts as v1.
    // Another version is handed back as spelled in the text, so "V1.5" keeps its capital. Valid
    // JSON that is not an object is as unreadable as broken JSON.
    const Case cases[] = {
        {R"({"version":"V1"})", kPresetRead, ""},
        {R"({"version":""})", kPresetRead, ""},
        {R"({"version":7})", kPresetRead, ""},
        {R"({"version":"v2","preset_name":"x"})", kPresetOtherVersion, "v2"},
        {R"({"version":"V1.5"})", kPresetOtherVersion, "V1.5"},
        {"[1,2]", kPresetUnreadable, ""},
        {"12", kPresetUnreadable, ""},
        {"{", kPresetUnreadable, ""},
        {"", kPresetUnreadable, ""},
    };
    for (const Case& c : cases) {
        // The target starts out filled, with a mode that reading does not produce. A refused text
        // must leave all of that standing, while an accepted one must replace it with defaults for
        // members the text lacks, not merge into it.
        PresetRecord target = test::FullPreset();
        target.mode = 9;
        std::string version;
        EXPECT_EQ(ParsePresetJson(c.text, target, version), c.result) << c.text;
        EXPECT_EQ(version, c.otherVersion) << c.text;
        if (c.result != kPresetRead) {
            EXPECT_EQ(target.mode, 9) << c.text;
            EXPECT_EQ(target.preset_name, test::FullPreset().preset_name) << c.text;
            EXPECT_EQ(SlotToJson(target.slots[2]), SlotToJson(test::FullPreset().slots[2])) << c.text;
        } else {
            EXPECT_EQ(target.mode, 0);
            EXPECT_EQ(target.preset_name, "New Preset");
        }
    }
    PresetRecord target;
    std::string version;
    EXPECT_EQ(ParsePresetJson(nullptr, 0, target, version), kPresetUnreadable);
}

TEST(PresetJson, TopLevelMembersReadWithTheirClamps) {
    struct Case {
        const char* text;
        std::int32_t PresetRecord::*field;
        std::int32_t expected;
    };
    // Integers are cut to 32 bits before they are clamped: 4294967291 is 2^32 - 5 and becomes -5,
    // not 12. A number with a fraction part, even 3.0, is not taken as an integer. rec_input_level
    // wins over rec_input_gain when both are present, but a level of the wrong type is passed over
    // and the gain is used.
    const Case cases[] = {
        {R"({"master_output_db":20})", &PresetRecord::master_output_db, 12},
        {R"({"master_output_db":-99})", &PresetRecord::master_output_db, -48},
        {R"({"master_output_db":3.0})", &PresetRecord::master_output_db, 0},
        {R"({"master_output_db":4294967291})", &PresetRecord::master_output_db, -5},  // low 32 bits
        {R"({"rec_input_mode":5})", &PresetRecord::rec_input_mode, 2},
        {R"({"rec_input_mode":-1})", &PresetRecord::rec_input_mode, 0},
        {R"({"rec_monitor_level":101})", &PresetRecord::rec_monitor_level, 100},
        {R"({"rec_input_level":64})", &PresetRecord::rec_input_level, 64},
        {R"({"rec_input_gain":64})", &PresetRecord::rec_input_level, 64},  // as stored files have it
        {R"({"rec_input_gain":64,"rec_input_level":12})", &PresetRecord::rec_input_level, 12},
        {R"({"rec_input_gain":300})", &PresetRecord::rec_input_level, 100},
        {R"({"rec_input_level":"9","rec_input_gain":33})", &PresetRecord::rec_input_level, 33},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text).*c.field, c.expected) << c.text;

    // Blanks, tabs and line ends are trimmed from both ends of the name. If nothing remains, or
    // the member is not a string, the default name stays.
    EXPECT_EQ(Read(R"({"preset_name":"   "})").preset_name, "New Preset");
    EXPECT_EQ(Read(R"({"preset_name":" \t Bass \r\n"})").preset_name, "Bass");
    EXPECT_EQ(Read(R"({"preset_name":5})").preset_name, "New Preset");
    // saved_by is written but not taken over on reading.
    EXPECT_EQ(Read(R"({"saved_by":"someone","version":"v1"})").saved_by, "");
}

TEST(PresetJson, SlotsArrayBoundsAndNonObjects) {
    std::string eight = R"({"slots":[)";
    // Builds eight slot objects whose fine value is their index. The record holds six, so the last
    // two must be ignored without failing the read.
    for (int i = 0; i < 8; ++i) eight += std::string(i ? "," : "") + R"({"fine":)" + std::to_string(i) + "}";
    eight += "]}";
    const PresetRecord r = Read(eight);
    for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(r.slots[i].fine, i);

    // An element that is not an object still uses up its position: slot 0 keeps its defaults and
    // the 7 goes to slot 1, whose channel and key remain those of slot 1.
    const PresetRecord mixed = Read(R"({"slots":[5,{"fine":7}]})");
    EXPECT_EQ(mixed.slots[0].fine, 0);
    EXPECT_EQ(mixed.slots[0].channel, 1);
    EXPECT_EQ(mixed.slots[1].fine, 7);
    EXPECT_EQ(mixed.slots[1].channel, 2);
    EXPECT_EQ(mixed.slots[1].key, 61);
    EXPECT_EQ(Read(R"({"slots":{"fine":3}})").slots[0].fine, 0);
}

TEST(SlotJson, MemberTypesClampsAndEnumerations) {
    struct Case {
        const char* member;
        std::int32_t SlotRecord::*field;
        std::int32_t expected;
    };
    // A member of the wrong type leaves the default, as with lfo_rate, where the string "50" gives
    // 18. Enumeration names are case-sensitive, and an unknown name gives the fallback of its
    // family: "FORWARD" becomes 0, but "Trig" becomes 1, since the phase mode falls back to
    // "free". Only some numbers are clamped.
    const Case cases[] = {
        {R"("coarse":-20)", &SlotRecord::coarse, -12},
        {R"("coarse":30)", &SlotRecord::coarse, 12},
        {R"("sample_gain_db":-13)", &SlotRecord::sample_gain_db, -12},
        {R"("fine":99)", &SlotRecord::fine, 99},  // not clamped
        {R"("root_key":500)", &SlotRecord::root_key, 500},
        {R"("lfo_rate":"50")", &SlotRecord::lfo_rate, 18},
        {R"("loop_mode":"forward")", &SlotRecord::loop_mode, 1},
        {R"("loop_mode":"FORWARD")", &SlotRecord::loop_mode, 0},
        {R"("loop_mode":2)", &SlotRecord::loop_mode, 0},
        {R"("lfo_target":"loop")", &SlotRecord::lfo_target, 2},
        {R"("lfo_phase_mode":"trig")", &SlotRecord::lfo_phase_mode, 0},
        {R"("lfo_phase_mode":"Trig")", &SlotRecord::lfo_phase_mode, 1},
        {R"("voice_mode":"mono")", &SlotRecord::voice_mode, 1},
        {R"("output":"out_5")", &SlotRecord::output, 5},
        {R"("output":"out_6")", &SlotRecord::output, 0},
    };
    for (const Case& c : cases) {
        // A new slot for each case, so that a member left unset shows its default and not the
        // value of an earlier case.
        SlotRecord slot;
        ParseSlotJson(json::parse(std::string("{") + c.member + "}"), slot);
        EXPECT_EQ(slot.*c.field, c.expected) << c.member;
    }
    SlotRecord slot;
    // Numbers do not stand in for booleans, nor for strings: the 1 leaves mute false and the 7
    // leaves sample_id unset.
    ParseSlotJson(json::parse(R"({"mute":1,"solo":true,"sample_id":7,"display_file_name":"d"})"), slot);
    EXPECT_FALSE(slot.mute);
    EXPECT_TRUE(slot.solo);
    EXPECT_EQ(slot.sample_id, "");
    EXPECT_EQ(slot.display_file_name, "d");
}

TEST(SlotJson, SampleDataBase64) {
    const std::vector<std::uint8_t> wav = test::SmallWav(3);
    // The same slot goes through three parses, because the point is what happens to data already
    // there: refused text keeps it, while text that decodes to no bytes clears it.
    SlotRecord slot;
    ParseSlotJson(json{{"sample_data", EncodeBase64(wav)}}, slot);
    EXPECT_EQ(slot.sample_data, wav);
    ParseSlotJson(json{{"sample_data", "AAAA\t"}}, slot);  // not base64: kept
    EXPECT_EQ(slot.sample_data, wav);
    ParseSlotJson(json{{"sample_data", ""}}, slot);
    EXPECT_TRUE(slot.sample_data.empty());
    SlotRecord fresh;
    ParseSlotJson(json{{"sample_data", "@@@@"}}, fresh);
    EXPECT_TRUE(fresh.sample_data.empty());
}

TEST(PresetEnums, EveryNameRoundTripsAndUnknownValuesWriteTheFallback) {
    struct Family {
        std::int32_t (*parse)(std::string_view);
        std::string_view (*name)(std::int32_t);
        std::vector<std::string_view> names;
        std::string_view fallback;
    };
    // The position in names is the stored value, so "out_3" must be 3. Reordering a list here
    // would change what existing numbers mean.
    const Family families[] = {
        {ParseLoopMode, LoopModeName, {"off", "forward", "alternate"}, "off"},
        {ParseLfoTarget, LfoTargetName, {"pitch", "lpf", "loop"}, "pitch"},
        {ParseLfoPhaseMode, LfoPhaseModeName, {"trig", "free"}, "free"},
        {ParseVoiceMode, VoiceModeName, {"poly", "mono"}, "poly"},
        {ParseOutputBus, OutputBusName, {"master", "out_1", "out_2", "out_3", "out_4", "out_5"}, "master"},
    };
    for (const Family& f : families) {
        for (size_t v = 0; v < f.names.size(); ++v) {
            EXPECT_EQ(f.name(static_cast<std::int32_t>(v)), f.names[v]);
            EXPECT_EQ(f.parse(f.names[v]), static_cast<std::int32_t>(v));
        }
        EXPECT_EQ(f.name(-1), f.fallback);
        EXPECT_EQ(f.name(99), f.fallback);
    }
}

TEST(PresetJson, WritingADefaultRecord) {
    const json document = PresetToJson(PresetRecord{});
    EXPECT_EQ(document["mode"], "multi");
    EXPECT_EQ(document["version"], "v1");
    EXPECT_EQ(document["saved_by"], "");
    // The record's rec_input_level is written under the older key rec_input_gain, which the reader
    // accepts too.
    EXPECT_EQ(document["rec_input_gain"], 0);
    ASSERT_EQ(document["slots"].size(), 6u);
    for (const json& slot : document["slots"]) {
        EXPECT_EQ(slot.size(), static_cast<size_t>(kSlotJsonMemberCount));
        EXPECT_EQ(slot["sample_data"], "");
        EXPECT_EQ(slot["lfo_phase_mode"], "free");
    }
    PresetRecord noVersion;
    noVersion.version.clear();
    EXPECT_EQ(PresetToJson(noVersion)["version"], "v1");

    const std::string text = PresetToJsonText(PresetRecord{});
    // rfind with position 0 can only match at the start, so this pins the first lines: four-space
    // indents and keys in alphabetical order.
    EXPECT_EQ(text.rfind("{\n    \"master_output_db\": 0,\n    \"mode\": \"multi\",\n    \"preset_name\"", 0), 0u);
    EXPECT_NE(text.find("\"slots\": [\n        {\n            \"channel\": 1,\n            \"coarse\": 0,\n"
                        "            \"display_file_name\""),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n    \"version\": \"v1\"\n}"));
}

TEST(PresetJson, EveryFieldSurvivesWriteAndRead) {
    PresetRecord original = test::FullPreset();
    original.saved_by = "me";
    const std::string text = PresetToJsonText(original);
    EXPECT_NE(text.find("\xC3\xA9"), std::string::npos);  // UTF-8 unescaped
    const PresetRecord back = Read(text);
    EXPECT_EQ(back.master_output_db, original.master_output_db);
    EXPECT_EQ(back.preset_name, original.preset_name);
    EXPECT_EQ(back.rec_input_mode, original.rec_input_mode);
    EXPECT_EQ(back.rec_input_level, 73);
    EXPECT_EQ(back.rec_monitor_level, original.rec_monitor_level);
    EXPECT_EQ(back.saved_by, "");
    EXPECT_EQ(back.version, "v1");
    for (int i = 0; i < kSlotCount; ++i) {
        // Comparing the written form covers all members the writer emits, but a member dropped by
        // the writer would look equal on both sides. The direct comparisons below do not have that
        // gap.
        EXPECT_EQ(SlotToJson(back.slots[i]), SlotToJson(original.slots[i])) << i;
        EXPECT_EQ(back.slots[i].sample_data, original.slots[i].sample_data);
        EXPECT_EQ(back.slots[i].channel, original.slots[i].channel);
        EXPECT_EQ(back.slots[i].output, original.slots[i].output);
    }
    // Writing the read record again must give the same text, apart from saved_by, which is cleared
    // in a copy because reading drops it.
    EXPECT_EQ(PresetToJsonText(back), PresetToJsonText([&] {
                  PresetRecord r = original;
                  r.saved_by.clear();
                  return r;
              }()));
}

TEST(PresetJson, DeepNestingReturnsUnreadable) {
    // The brackets are balanced, so the text is well-formed JSON and can be refused only for its
    // depth. The call has to return a result instead of running out of stack.
    const std::string deep = R"({"slots":[)" + std::string(200000, '[') + std::string(200000, ']') + "]}";
    PresetRecord target;
    std::string version;
    EXPECT_EQ(ParsePresetJson(deep, target, version), kPresetUnreadable);
}

}  // namespace
}  // namespace zelk
