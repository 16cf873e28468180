/*
 * Feeds JSON to the sequencer document reader and checks the result code, the refused version text
 * and the parsed records. Some tests read a whole document, from raw text or from an edited
 * minimal one; others hand one fragment straight to the scene, track, pattern or lane parser. The
 * cases separate input that fails the whole read, input that is pulled into range or defaulted,
 * and input that is passed over for another key. The tests share no state.
 */
#include <gtest/gtest.h>

#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"
#include "tests/document/sequencer_fixture.h"
#include "tests/document/sequencer_json_cases.h"

namespace zelk {
namespace {

using nlohmann::json;
using test::MinimalDocument;
using test::MinimalLane;
using test::MinimalTrack;
using test::ReadJson;
using test::ReadText;
using test::ReadWithTrack;

TEST(SequencerReader, UnreadableTextsGiveTwo) {
    // Broken syntax and roots that are not objects come first, then seven objects that each break
    // one requirement. They show that notesPoolInput, notesPool, chordPresets and tracks must all
    // be present, and that a 1.5 in notesPool fails the read instead of being rounded.
    const std::vector<std::string> texts{
        "",
        "null",
        "[]",
        "[1,2]",
        "{",
        "{} trailing",
        "/* c */ {}",
        "17",
        "\"text\"",
        R"({"notesPool":[],"chordPresets":[],"tracks":[]})",
        R"({"notesPoolInput":"INTERNAL_CHORD","notesPool":[],"chordPresets":[],"tracks":[]})",
        R"({"notesPoolInput":"internal_chord","chordPresets":[],"tracks":[]})",
        R"({"notesPoolInput":"internal_chord","notesPool":[1.5],"chordPresets":[],"tracks":[]})",
        R"({"notesPoolInput":"internal_chord","notesPool":[],"tracks":[]})",
        R"({"notesPoolInput":"internal_chord","notesPool":[],"chordPresets":[]})",
        R"({"notesPoolInput":"internal_chord","notesPool":[],"chordPresets":{},"tracks":[]})",
    };
    for (const std::string& text : texts) EXPECT_EQ(ReadText(text).code, kSequencerJsonUnreadable) << text;
    SequencerDocument document;
    std::string refused = "kept";
    // A null pointer with length zero is handled like an empty text. The preset word shows that
    // refused is left untouched when the failure is not about the version.
    EXPECT_EQ(ParseSequencerJson(nullptr, 0, document, refused), kSequencerJsonUnreadable);
    EXPECT_EQ(refused, "kept");
    json track = MinimalTrack();
    track.erase("fillEmpty");
    EXPECT_EQ(ReadWithTrack(track).code, kSequencerJsonUnreadable);
}

TEST(SequencerReader, VersionTable) {
    struct Case {
        json version;  // null: member left out
        int32_t code;
    };
    // An accepted version is v or V followed by digits with a value from 1 to 14, leading zeros
    // ignored. A non-string or an empty string passes like a missing member. The long numbers
    // guard against wraparound: 4294967297 is 2^32 + 1 and 18446744073709551617 is 2^64 + 1, so
    // keeping just the low 32 bits would turn both into an acceptable 1.
    const std::vector<Case> cases{
        {"v1", 0},
        {"v14", 0},
        {"V14", 0},
        {"v01", 0},
        {"v0000000014", 0},
        {nullptr, 0},
        {14, 0},
        {"", 0},
        {true, 0},
        {"v15", 1},
        {"v0", 1},
        {"version 3", 1},
        {"14", 1},
        {"v", 1},
        {"v1.0", 1},
        {"v-1", 1},
        {"v 1", 1},
        {"v4294967297", 1},
        {"v18446744073709551617", 1},
        {"v99999999999999999999999999999999999999999999999", 1},
    };
    for (const Case& c : cases) {
        json document = MinimalDocument();
        if (!c.version.is_null()) document["version"] = c.version;
        test::ReadResult result = ReadJson(document);
        EXPECT_EQ(result.code, c.code) << c.version.dump();
        if (c.code == kSequencerJsonNewerVersion) {
            EXPECT_EQ(result.refused, c.version.get<std::string>());
        } else {
            EXPECT_TRUE(result.refused.empty());
            EXPECT_EQ(result.document.version, "v14");
        }
    }
}

TEST(SequencerReader, VersionRefusedBeforeAnythingElse) {
    // The required members are missing too, which alone would give the unreadable code. Getting
    // the version code instead shows that the version is judged first, so a caller can still
    // report which version it met.
    test::ReadResult result = ReadText(R"({"version":"V15x"})");
    EXPECT_EQ(result.code, kSequencerJsonNewerVersion);
    EXPECT_EQ(result.refused, "V15x");  // as stored, not lower-cased
}

TEST(SequencerReader, TargetReplacedOnlyOnSuccess) {
    const SequencerDocument original = test::MakeFullDocument();
    // The first text fails on its version, the second on its missing members, so both kinds of
    // failure are checked for leaving a filled target as it was.
    for (const std::string text : {R"({"version":"v20"})", R"({"version":"v2"})"}) {
        SequencerDocument target = original;
        std::string refused;
        EXPECT_NE(ParseSequencerJson(text.data(), text.size(), target, refused), kSequencerJsonRead);
        EXPECT_EQ(target, original);
    }
    // A successful read replaces the target instead of merging into it, so members absent from the
    // text end at their defaults.
    SequencerDocument target = original;
    std::string refused;
    const std::string text = DumpJson(MinimalDocument());
    ASSERT_EQ(ParseSequencerJson(text.data(), text.size(), target, refused), kSequencerJsonRead);
    EXPECT_EQ(target, SequencerDocument{});  // old scene index and pattern list are gone
}

TEST(SequencerReader, KeyPrecedence) {
    struct Case {
        const char* members;
        int32_t swing;
        std::optional<int32_t> scene;
        int32_t sceneLaunch;
        int32_t patternLaunch;
        bool resync;
    };
    // The snake_case key wins when its value has the right type; otherwise the camelCase key is
    // tried, so "60" as text gives way to 55. Range checks follow that choice: swing 99 becomes
    // 75, and scene index 8 becomes no scene although the other key holds a usable 5. Integers
    // keep their low 32 bits, so 4294967299, which is 2^32 + 3, reads as scene 3. A 2.0 is not an
    // integer here and lets the camelCase 1 through.
    const std::vector<Case> cases{
        {R"("swingPercent":60,"swing_percent":70)", 70, {}, 16, 16, false},
        {R"("swingPercent":60)", 60, {}, 16, 16, false},
        {R"("swing_percent":99)", 75, {}, 16, 16, false},
        {R"("swing_percent":"60","swingPercent":55)", 55, {}, 16, 16, false},
        {R"("current_scene_index":3,"currentSceneIndex":5)", 50, 3, 16, 16, false},
        {R"("current_scene_index":8,"currentSceneIndex":5)", 50, {}, 16, 16, false},
        {R"("current_scene_index":"3","currentSceneIndex":5)", 50, 5, 16, 16, false},
        {R"("current_scene_index":null)", 50, {}, 16, 16, false},
        {R"("current_scene_index":4294967299)", 50, 3, 16, 16, false},
        {R"("sceneLaunchResolution":8)", 50, {}, 8, 16, false},
        {R"("sceneLaunchResolution":2)", 50, {}, 16, 16, false},
        {R"("sceneLaunchResolution":8,"scene_launch_resolution":4)", 50, {}, 4, 16, false},
        {R"("patternLaunchResolution":1,"pattern_launch_resolution":2.0)", 50, {}, 16, 1, false},
        {R"("resyncOnNewScene":true,"resync_on_new_scene":false)", 50, {}, 16, 16, false},
        {R"("resyncOnNewScene":true,"resync_on_new_scene":1)", 50, {}, 16, 16, true},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"notesPoolInput":"midi_in","notesPool":[1],"chordPresets":[],)") +
                                 R"("tracks":[],)" + c.members + "}";
        test::ReadResult result = ReadText(text);
        ASSERT_EQ(result.code, 0) << c.members;
        EXPECT_EQ(result.document.swing_percent, c.swing) << c.members;
        EXPECT_EQ(result.document.current_scene_index, c.scene) << c.members;
        EXPECT_EQ(result.document.scene_launch_resolution, c.sceneLaunch) << c.members;
        EXPECT_EQ(result.document.pattern_launch_resolution, c.patternLaunch) << c.members;
        EXPECT_EQ(result.document.resync_on_new_scene, c.resync) << c.members;
        EXPECT_EQ(result.document.notesPoolInput, NotesPoolInput::kMidiIn);
    }
}

TEST(SequencerReader, CurrentPatternIndices) {
    json document = MinimalDocument();
    for (int i = 0; i < 3; ++i) document["tracks"].push_back(MinimalTrack());
    // The list is fitted to the three tracks: 9 is clamped to 7, -1 to 0, and the missing third
    // entry becomes 0.
    document["current_track_pattern_indices"] = {9, -1};
    EXPECT_EQ(ReadJson(document).document.current_track_pattern_indices, (std::vector<int32_t>{7, 0, 0}));
    // A value that is not an array counts as missing. It does not fail the read, and it lets the
    // camelCase list below take effect, cut from four entries to three.
    document["current_track_pattern_indices"] = "1,2";
    EXPECT_FALSE(ReadJson(document).document.current_track_pattern_indices);
    document["currentTrackPatternIndices"] = {2, 2, 2, 2};
    EXPECT_EQ(ReadJson(document).document.current_track_pattern_indices, (std::vector<int32_t>{2, 2, 2}));
    // A wrong element inside an array is an error, not a missing value, and the good camelCase
    // list still in the document does not rescue the read.
    document["current_track_pattern_indices"] = {1, "x"};
    EXPECT_EQ(ReadJson(document).code, kSequencerJsonUnreadable);
}

TEST(SequencerReader, Scenes) {
    struct Case {
        std::string scene;
        bool reads;
        std::string name;
        std::vector<int32_t> chord;
        std::array<std::optional<int32_t>, 6> patterns;
    };
    // A bare array is the chord of an unnamed scene. Pattern slots keep 1 to 8, turn 0, 9 and null
    // into empty slots, and drop entries past the sixth. Names lose surrounding whitespace and are
    // cut to 30 bytes. Null counts as missing for chord and patterns but is refused for name.
    const std::vector<Case> cases{
        {"[60,64,67]", true, "", {60, 64, 67}, {}},
        {R"({"patterns":[1,null,9,0,8]})", true, "", {}, {1, {}, {}, {}, 8, {}}},
        {R"({"patterns":[1,2,3,4,5,6,7,8]})", true, "", {}, {1, 2, 3, 4, 5, 6}},
        {R"({"name":"            "})", true, "", {}, {}},
        {R"({"name":" \tA b\r\n","chord":null,"patterns":null})", true, "A b", {}, {}},
        {R"({"name":"0123456789012345678901234567890123"})", true, "012345678901234567890123456789", {}, {}},
        {R"({})", true, "", {}, {}},
        {R"({"patterns":["1"]})", false, "", {}, {}},
        {R"({"patterns":3})", false, "", {}, {}},
        {R"({"name":7})", false, "", {}, {}},
        {R"({"name":null})", false, "", {}, {}},
        {R"({"chord":[1,"2"]})", false, "", {}, {}},
        {R"({"chord":{}})", false, "", {}, {}},
        {R"([60,"x"])", false, "", {}, {}},
        {"5", false, "", {}, {}},
    };
    for (const Case& c : cases) {
        SequencerScene scene;
        EXPECT_EQ(ParseSceneJson(json::parse(c.scene), scene), c.reads) << c.scene;
        if (!c.reads) continue;
        EXPECT_EQ(scene.name, c.name) << c.scene;
        EXPECT_EQ(scene.chord, c.chord) << c.scene;
        EXPECT_EQ(scene.patterns, c.patterns) << c.scene;
    }
    json document = MinimalDocument();
    document["chordPresets"] = json::parse(R"([[60], {"name":"S"}, {"patterns":"x"}])");
    EXPECT_EQ(ReadJson(document).code, kSequencerJsonUnreadable);
}

TEST(SequencerReader, SceneNameCutKeepsUtf8Whole) {
    SequencerScene scene;
    // The sign fills bytes 28 to 30, counted from 0, so a plain cut after 30 bytes would keep two
    // of its three bytes and leave invalid UTF-8. The cut moves back to the start of the
    // character.
    const std::string name = std::string(28, 'a') + "\xE2\x82\xAC" + "b";  // euro sign across byte 30
    ASSERT_TRUE(ParseSceneJson(json{{"name", name}}, scene));
    EXPECT_EQ(scene.name, std::string(28, 'a'));
}

TEST(SequencerReader, TrackMembers) {
    json track = MinimalTrack();
    track.erase("name");
    SequencerTrack out;
    std::vector<LanePresence> presence;
    EXPECT_FALSE(ParseTrackJson(track, out, presence));
    // Each member is tried twice, first missing and then holding 1.5. Both refuse the track, so no
    // default steps in and no fraction is rounded.
    for (const char* required :
         {"octave", "transpose", "outputChord", "midiOutputChannel", "ccA", "ccB", "fillEmpty", "patterns"}) {
        track = MinimalTrack();
        track.erase(required);
        SequencerTrack t;
        EXPECT_FALSE(ParseTrackJson(track, t, presence)) << required;
        track[required] = 1.5;
        EXPECT_FALSE(ParseTrackJson(track, t, presence)) << required;
    }
    track = MinimalTrack();
    // The first three values are clamped, 300 to 127, -900 to -200 and -3 to 0. octave and
    // midiOutputChannel pass through unchanged, so code that uses a track can meet 9 or 40 there.
    track["liveCCA"] = 300;
    track["midiOutOffsetMs"] = -900;
    track["portamentoOnValue"] = -3;
    track["accentColorHex"] = 0x112233;
    track["octave"] = 9;
    track["midiOutputChannel"] = 40;
    SequencerTrack t;
    ASSERT_TRUE(ParseTrackJson(track, t, presence));
    EXPECT_EQ(t.liveCCA, 127);
    EXPECT_EQ(t.midiOutOffsetMs, -200);
    EXPECT_EQ(t.portamentoOnValue, 0);
    EXPECT_EQ(t.accent_color, 0x112233);
    EXPECT_EQ(t.octave, 9);
    EXPECT_EQ(t.midiOutputChannel, 40);
    EXPECT_EQ(t.id.size(), 36u);  // a new identifier
    EXPECT_EQ(t.control_a_target, ControlTarget::kOff);
    EXPECT_EQ(t.fillEmpty, FillMode::kCircular);
    EXPECT_EQ(presence.size(), 1u);

    // accentColorHex is still set, so this also shows accent_color taking precedence, with the
    // value clamped to the largest 24-bit colour.
    track["accent_color"] = 0x7FFFFFFF;
    track["id"] = "ID";
    SequencerTrack t2;
    ASSERT_TRUE(ParseTrackJson(track, t2, presence));
    EXPECT_EQ(t2.accent_color, 0xFFFFFF);
    EXPECT_EQ(t2.id, "ID");
    track.erase("accent_color");
    track.erase("accentColorHex");
    SequencerTrack t3;
    ASSERT_TRUE(ParseTrackJson(track, t3, presence));
    EXPECT_EQ(t3.accent_color, 0x5394A7);
}

TEST(SequencerReader, TrackTargetsAndFillModes) {
    struct Case {
        json a;
        json b;
        json fill;
        bool reads;
    };
    // A control target may be left out, which null means in this table, but a present one must be
    // an exact lower-case name. LPF, a number or an unknown word refuses the track, and fillEmpty
    // is just as strict.
    const std::vector<Case> cases{
        {"lpf", "fine", "empty", true},  {"LPF", nullptr, "empty", false},      {5, nullptr, "empty", false},
        {"off", "nope", "empty", false}, {nullptr, nullptr, "Circular", false}, {nullptr, nullptr, 2, false},
    };
    for (const Case& c : cases) {
        json track = MinimalTrack();
        if (!c.a.is_null()) track["control_a_target"] = c.a;
        if (!c.b.is_null()) track["control_b_target"] = c.b;
        track["fillEmpty"] = c.fill;
        SequencerTrack t;
        std::vector<LanePresence> presence;
        EXPECT_EQ(ParseTrackJson(track, t, presence), c.reads) << track.dump();
        if (c.reads) {
            EXPECT_EQ(t.control_a_target, ControlTarget::kLpf);
            EXPECT_EQ(t.control_b_target, ControlTarget::kFine);
            EXPECT_EQ(t.fillEmpty, FillMode::kEmpty);
        }
    }
}

TEST(SequencerReader, TrackResolutionOverridesPatterns) {
    json track = MinimalTrack();
    track["patterns"] = json::parse(R"([{"lanes":[],"resolution":16},{"lanes":[],"resolution":232}])");
    track["resolution"] = 8;
    test::ReadResult result = ReadWithTrack(track);
    ASSERT_EQ(result.code, 0);
    for (const SequencerPattern& p : result.document.tracks[0].patterns) EXPECT_EQ(p.resolution, 8);
    // An unsupported 7 is not ignored: it reads as 16 and still overrides, so the second pattern
    // loses its 232. Patterns keep their own values only when the track has no resolution.
    track["resolution"] = 7;
    result = ReadWithTrack(track);
    for (const SequencerPattern& p : result.document.tracks[0].patterns) EXPECT_EQ(p.resolution, 16);
    track.erase("resolution");
    result = ReadWithTrack(track);
    EXPECT_EQ(result.document.tracks[0].patterns[1].resolution, 232);
}

TEST(SequencerReader, PatternLanes) {
    struct Case {
        std::string pattern;
        bool reads;
    };
    // Lanes come as a flat array alternating name and lane, or as an object keyed by name. An
    // unpaired name, an unknown one or one in the wrong case refuses the pattern, while a
    // direction of the wrong type just reads as forward.
    const std::vector<Case> cases{
        {R"({"lanes":["gate"]})", false},
        {R"({"lanes":["gate",5]})", false},
        {R"({"lanes":["tempo",{"lastStep":1,"steps":[1]}]})", false},
        {R"({"lanes":[3,{"lastStep":1,"steps":[1]}]})", false},
        {R"({"lanes":"gate"})", false},
        {R"({})", false},
        {R"({"lanes":{"gate":{"lastStep":4,"steps":[1,0]},"cc_b":{"lastStep":2,"steps":[5]}}})", true},
        {R"({"lanes":{"Gate":{"lastStep":4,"steps":[1,0]}}})", false},
        {R"({"lanes":["gate",{"lastStep":4,"steps":[1]},"gate",{"lastStep":5,"steps":[0]}],"direction":7})", true},
    };
    for (const Case& c : cases) {
        SequencerPattern pattern;
        LanePresence presence{};
        EXPECT_EQ(ParsePatternJson(json::parse(c.pattern), pattern, presence), c.reads) << c.pattern;
    }
    SequencerPattern pattern;
    LanePresence presence{};
    // This parses the last row of the table again, so new cases have to go above it.
    ASSERT_TRUE(ParsePatternJson(json::parse(cases.back().pattern), pattern, presence));
    EXPECT_EQ(pattern.lanes[kLaneGate].lastStep, 5);  // a lane named twice takes the later one
    EXPECT_EQ(pattern.direction, LaneDirection::kForward);
    // presence marks the lanes the text named, so a caller can tell an omitted lane from a stored
    // one.
    EXPECT_TRUE(presence[kLaneGate]);
    EXPECT_FALSE(presence[kLaneTie]);
}

TEST(SequencerReader, OnlyFixNamedRestoresNineDefaultLanes) {
    json track = MinimalTrack();
    // One named lane leaves nine of the ten to be filled, each with the default of its own type.
    // The named lane keeps its three steps and is not padded to 64.
    track["patterns"][0]["lanes"] = json::array({"fix", MinimalLane(json::array({1, 0, 1}), 3)});
    test::ReadResult result = ReadWithTrack(track);
    ASSERT_EQ(result.code, 0);
    const SequencerPattern& pattern = result.document.tracks[0].patterns[0];
    for (int type = 0; type < kLaneCount; ++type) {
        if (type == kLaneFix) continue;
        EXPECT_TRUE(IsDefaultLane(pattern.lanes[static_cast<size_t>(type)], type)) << type;
    }
    EXPECT_EQ(pattern.lanes[kLaneFix].steps, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(pattern.lanes[kLaneFix].lastStep, 3);
}

TEST(SequencerReader, LaneForms) {
    SequencerLane lane;
    // An empty array has no element to show its form and counts as note lists. The lane parser
    // does not clamp lastStep, so 99 survives.
    ASSERT_TRUE(ParseLaneJson(MinimalLane(json::array(), 99), lane));
    EXPECT_TRUE(lane.steps.empty());
    EXPECT_TRUE(lane.hasStepNotes);
    EXPECT_EQ(lane.lastStep, 99);

    // Each step takes the first note of its list. An empty list becomes a single 0 in both places,
    // which keeps steps and stepNotes the same length.
    ASSERT_TRUE(ParseLaneJson(MinimalLane(json::parse("[[60,64],[],[62]]")), lane));
    EXPECT_EQ(lane.steps, (std::vector<int32_t>{60, 0, 62}));
    EXPECT_EQ(lane.stepNotes, (std::vector<std::vector<int32_t>>{{60, 64}, {0}, {62}}));

    // The lane still holds the note lists of the previous parse, so the checks below also show
    // that plain numbers clear them. 4294967297 keeps its low 32 bits, which gives 1.
    ASSERT_TRUE(ParseLaneJson(MinimalLane(json::parse("[4294967297,-2]")), lane));
    EXPECT_EQ(lane.steps, (std::vector<int32_t>{1, -2}));
    EXPECT_FALSE(lane.hasStepNotes);
    EXPECT_TRUE(lane.stepNotes.empty());

    for (const char* bad : {R"({"lastStep":1,"steps":[[60],61]})", R"({"lastStep":1,"steps":[60,[61]]})",
                            R"({"lastStep":1,"steps":[[60.5]]})", R"({"steps":[1]})", R"({"lastStep":1})",
                            R"({"lastStep":"1","steps":[1]})", R"({"lastStep":1,"steps":{}})", "[1]"}) {
        SequencerLane l;
        EXPECT_FALSE(ParseLaneJson(json::parse(bad), l)) << bad;
    }
}

TEST(SequencerReader, TrackWithDefaultsFillsEveryMissingLane) {
    json track = MinimalTrack();
    track["chromatic"] = true;
    // Only gate is named here, and fix is the telling lane among the rest, since its default value
    // is 1 and not 0.
    track["patterns"][0]["lanes"] = json::array({"gate", MinimalLane(json::array({1}))});
    SequencerTrack out;
    ASSERT_TRUE(ParseTrackJsonWithDefaults(track, out));
    const SequencerPattern& pattern = out.patterns[0];
    EXPECT_EQ(pattern.lanes[kLaneFix], MakeDefaultLane(kLaneFix));  // 64 ones
    EXPECT_EQ(pattern.lanes[kLaneNotes], MakeDefaultLane(kLaneNotes));
    EXPECT_EQ(pattern.lanes[kLaneGate].steps, std::vector<int32_t>{1});
    EXPECT_TRUE(out.chromatic);  // no migration
    track.erase("ccB");
    SequencerTrack refused;
    EXPECT_FALSE(ParseTrackJsonWithDefaults(track, refused));
}

TEST(SequencerReader, DeepNestingIsUnreadable) {
    // The brackets balance and x is an unknown member, so depth alone can cause the refusal. The
    // 200 levels below must pass, which puts the limit between the two and shows that unknown
    // members do not stop a read.
    const std::string deep = R"({"notesPoolInput":"internal_chord","notesPool":[],"chordPresets":[],"tracks":[],"x":)" +
                             std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(ReadText(deep).code, kSequencerJsonUnreadable);
    const std::string shallow =
        R"({"notesPoolInput":"internal_chord","notesPool":[],"chordPresets":[],"tracks":[],"x":)" +
        std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_EQ(ReadText(shallow).code, kSequencerJsonRead);
}

}  // namespace
}  // namespace zelk
