/*
 * Writes sequencer records to JSON and checks the text or the json value, reading it back where
 * the round trip matters. The writer normalises as it goes: numbers are clamped, default lanes are
 * left out and long names are cut, while the source records stay unchanged. Several tests
 * therefore fill a record with out-of-range values and look only at the output.
 */
#include <gtest/gtest.h>

#include <set>

#include "document/json_text.h"
#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"
#include "tests/document/sequencer_fixture.h"

namespace zelk {
namespace {

using nlohmann::json;

SequencerDocument ReadBack(const std::string& text) {
    SequencerDocument document;
    std::string refused;
    // EXPECT is needed here because gtest's ASSERT macros work only in functions returning void.
    // After a failed read the caller still gets a document and its own checks run on.
    EXPECT_EQ(ParseSequencerJson(text.data(), text.size(), document, refused), kSequencerJsonRead) << text;
    return document;
}

TEST(SequencerWriter, NewDocumentExactText) {
    const SequencerDocument document;
    const std::string text = SequencerToJsonText(document);
    // The keys come out in sorted order, so the text is the same on each write. An unset scene
    // index is written as null, while unset pattern indices are left out altogether.
    EXPECT_EQ(text, R"({"chordPresets":[],"current_scene_index":null,"notesPool":[],"notesPoolInput":"internal_chord",)"
                    R"("pattern_launch_resolution":16,"resync_on_new_scene":false,"scene_launch_resolution":16,)"
                    R"("swing_percent":50,"tracks":[],"version":"v14"})");
    EXPECT_EQ(ReadBack(text), document);
}

TEST(SequencerWriter, WriteReadWriteIsByteIdentical) {
    const SequencerDocument document = test::MakeFullDocument();
    const std::string first = SequencerToJsonText(document);
    const SequencerDocument read = ReadBack(first);
    EXPECT_EQ(SequencerToJsonText(read), first);
    EXPECT_EQ(ReadBack(SequencerToJsonText(read)), read);
    // Everything but the note-list form of lanes that hold single notes.
    SequencerDocument expected = document;
    // Lists holding a single note each are written as plain numbers, so such lanes come back
    // without note lists. The expected document is changed to match before the comparison.
    expected.tracks[0].patterns[1].lanes[kLaneNotes].hasStepNotes = false;
    expected.tracks[0].patterns[1].lanes[kLaneNotes].stepNotes.clear();
    expected.tracks[1].patterns[1].lanes[kLaneNotes] = expected.tracks[0].patterns[1].lanes[kLaneNotes];
    EXPECT_EQ(read, expected);
    // The literal is split because a hex escape takes in all hex digits that follow, and the c of
    // "ck" is one.
    EXPECT_NE(first.find("Tr\xC3\xA4"
                         "ck"),
              std::string::npos);  // UTF-8 unescaped
}

TEST(SequencerWriter, DocumentMembersAreNormalised) {
    SequencerDocument document;
    document.version = "v3";
    document.swing_percent = 80;
    document.scene_launch_resolution = 2;
    document.pattern_launch_resolution = 32;
    document.current_scene_index = 9;
    json out = SequencerToJson(document);
    EXPECT_EQ(out["version"], "v14");
    EXPECT_EQ(out["swing_percent"], 75);
    EXPECT_EQ(out["scene_launch_resolution"], 16);
    EXPECT_EQ(out["pattern_launch_resolution"], 16);
    EXPECT_TRUE(out["current_scene_index"].is_null());
    document.swing_percent = 10;
    document.current_scene_index = -1;
    out = SequencerToJson(document);
    EXPECT_EQ(out["swing_percent"], 50);
    EXPECT_TRUE(out["current_scene_index"].is_null());
}

TEST(SequencerWriter, CurrentPatternIndicesFollowTrackCount) {
    struct Case {
        std::vector<int32_t> indices;
        size_t tracks;
        json expected;
    };
    // The list is fitted to the track count: extra entries are cut, missing ones become 0, and
    // values are clamped to 0 to 7, so -3 and 12 give 0 and 7. Seven tracks still give six
    // entries.
    const std::vector<Case> cases{
        {{1, 2, 3, 4, 5, 6, 7, 0}, 4, json::array({1, 2, 3, 4})},
        {{1, 2}, 5, json::array({1, 2, 0, 0, 0})},
        {{-3, 12}, 2, json::array({0, 7})},
        {{}, 7, json::array({0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SequencerDocument document;
        document.current_track_pattern_indices = c.indices;
        document.tracks.resize(c.tracks);
        EXPECT_EQ(SequencerToJson(document)["current_track_pattern_indices"], c.expected);
    }
}

TEST(SequencerWriter, DefaultPatternWritesOnlyFixLane) {
    const json out = PatternToJson(test::MakeFreshPattern());
    // lanes is a flat array of name and lane pairs, so two elements mean one lane. fix is written
    // even with its default content, while other default lanes are omitted.
    ASSERT_EQ(out["lanes"].size(), 2u);
    EXPECT_EQ(out["lanes"][0], "fix");
    EXPECT_EQ(out["lanes"][1]["steps"], json(std::vector<int32_t>(64, 1)));
    EXPECT_EQ(out["direction"], "forward");
    EXPECT_EQ(out["resolution"], 16);
    EXPECT_EQ(DumpJson(out["lanes"][1]).substr(0, 24), R"({"lastStep":16,"steps":[)");
}

TEST(SequencerWriter, LanesInTypeOrderAndNotesForms) {
    SequencerPattern pattern = test::MakeFreshPattern();
    pattern.lanes[kLaneCcB].steps[0] = 5;
    pattern.lanes[kLaneGate].steps[0] = 1;
    for (auto& notes : pattern.lanes[kLaneNotes].stepNotes) notes = {9};  // single notes
    // Single notes are not compared with the default, so this changed step is what gets the notes
    // lane written.
    pattern.lanes[kLaneNotes].steps[1] = 3;
    json lanes = PatternToJson(pattern)["lanes"];
    ASSERT_EQ(lanes.size(), 8u);
    EXPECT_EQ(lanes[0], "gate");
    EXPECT_EQ(lanes[2], "notes");
    EXPECT_EQ(lanes[4], "fix");
    EXPECT_EQ(lanes[6], "cc_b");
    EXPECT_TRUE(lanes[3]["steps"][0].is_number());  // plain form
    EXPECT_EQ(lanes[3]["steps"][1], 3);

    // One list with two notes switches the whole lane to note lists. The step value replaces the
    // first note of each list, so {9, 4} on a step of 0 is written as [0,4].
    pattern.lanes[kLaneNotes].stepNotes[10] = {9, 4};
    lanes = PatternToJson(pattern)["lanes"];
    const json& steps = lanes[3]["steps"];
    ASSERT_EQ(steps.size(), 64u);
    EXPECT_EQ(steps[0], json::array({0}));  // first note is the step value
    EXPECT_EQ(steps[1], json::array({3}));
    EXPECT_EQ(steps[10], json::array({0, 4}));
}

TEST(SequencerWriter, TrackIdentifiersAndClamps) {
    SequencerTrack track;
    track.accent_color = 0x1000000;
    track.midiOutOffsetMs = -500;
    track.portamentoOnValue = 200;
    track.liveCCA = -4;
    track.octave = 9;
    track.midiOutputChannel = 0;
    track.control_a_target = static_cast<ControlTarget>(40);
    const json out = TrackToJson(track);
    EXPECT_EQ(out["accent_color"], 0xFFFFFF);
    EXPECT_EQ(out["midiOutOffsetMs"], -200);
    EXPECT_EQ(out["portamentoOnValue"], 127);
    EXPECT_EQ(out["liveCCA"], 0);
    EXPECT_EQ(out["octave"], 9);
    EXPECT_EQ(out["midiOutputChannel"], 0);
    EXPECT_EQ(out["control_a_target"], "off");
    EXPECT_FALSE(out.contains("chromatic"));
    // Written at track level, a resolution would override that of each pattern on the next read.
    EXPECT_FALSE(out.contains("resolution"));
    std::set<std::string> ids;
    // A track without an identifier gets a new one on each write, and the record itself stays
    // empty, so repeated writes of such a track differ.
    for (int i = 0; i < 3; ++i) ids.insert(TrackToJson(track)["id"].get<std::string>());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(track.id.empty());
    track.id = "KEEP";
    EXPECT_EQ(TrackToJson(track)["id"], "KEEP");
}

TEST(SequencerWriter, SceneNamesCutAtCharacterBoundary) {
    SequencerScene scene;
    scene.name = std::string(40, 'a');
    // Pattern slots are written without a range check, yet the reader turns both 0 and 9 into
    // empty slots.
    scene.patterns[2] = 0;
    scene.patterns[3] = 9;
    json out = SceneToJson(scene);
    EXPECT_EQ(out["name"], std::string(30, 'a'));
    EXPECT_EQ(out["patterns"], json::parse("[null,null,0,9,null,null]"));
    // A two-byte character straddling byte 30 is dropped whole.
    scene.name = std::string(29, 'b') + "\xC3\xA9" + "cd";
    out = SceneToJson(scene);
    EXPECT_EQ(out["name"], std::string(29, 'b'));
}

TEST(SequencerWriter, InvalidUtf8NeverStopsTheDump) {
    SequencerDocument document;
    document.tracks.push_back(test::MakeFullTrack(0));
    // 0xFF is never valid in UTF-8, and 0xC3 lacks its second byte. A strict nlohmann dump throws
    // on such text, so the writer has to substitute a replacement character.
    document.tracks[0].name = "bad \xFF\xC3 name";
    SequencerScene scene;
    // The four-byte character starts at byte 29 and crosses the 30-byte cut, so it is dropped
    // whole.
    scene.name = std::string(29, 'x') + "\xF0\x9F\x98\x80";
    document.chordPresets.push_back(scene);
    const std::string text = SequencerToJsonText(document);
    const SequencerDocument read = ReadBack(text);
    EXPECT_EQ(read.chordPresets[0].name, std::string(29, 'x'));
    EXPECT_NE(read.tracks[0].name.find("\xEF\xBF\xBD"), std::string::npos);  // replacement character
}

}  // namespace
}  // namespace zelk
