/*
 * Checks how sequencer documents of older versions are brought up to date while they are read.
 * Most tests read the same track under two versions on either side of a limit, and so show which
 * version a change stops at. Tracks are built from the minimal JSON cases, given lanes, and read
 * through ReadTrack. The last test runs all the changes together on one document.
 */
#include <gtest/gtest.h>

#include "tests/document/sequencer_json_cases.h"

namespace zelk {
namespace {

using nlohmann::json;
using test::MinimalLane;
using test::MinimalTrack;
using test::ReadWithTrack;

// A failed read is reported and gives a default track, so tracks.at(0) is not reached on an empty
// list.
SequencerTrack ReadTrack(const json& track, const std::string& version) {
    test::ReadResult result = ReadWithTrack(track, version);
    EXPECT_EQ(result.code, kSequencerJsonRead) << version;
    return result.code == kSequencerJsonRead ? result.document.tracks.at(0) : SequencerTrack{};
}

// lanes is a flat array in which names and lane objects take turns, as in "tie", lane, "notes",
// lane.
json TrackWithLanes(json lanes, bool chromatic = false) {
    json track = MinimalTrack();
    track["chromatic"] = chromatic;
    track["patterns"][0]["lanes"] = std::move(lanes);
    return track;
}

TEST(SequencerMigration, OldVersionsRecolourTracks) {
    for (const char* version : {"v1", "v2", "v3", ""}) {
        json document = test::MinimalDocument();
        document["version"] = version;
        for (int i = 0; i < 2; ++i) {
            json track = MinimalTrack();
            track["accent_color"] = 0x010203;
            document["tracks"].push_back(track);
        }
        test::ReadResult result = test::ReadJson(document);
        ASSERT_EQ(result.code, 0);
        // v3 keeps the stored colours. Below it they are replaced according to the track's
        // position, which is why two tracks with the same colour come out different.
        const bool recoloured = std::string(version) != "v3";
        EXPECT_EQ(result.document.tracks[0].accent_color, recoloured ? 0x5394A7 : 0x010203) << version;
        EXPECT_EQ(result.document.tracks[1].accent_color, recoloured ? 0xA45B5E : 0x010203) << version;
    }
}

TEST(SequencerMigration, OldNotesLanesGetNoteLists) {
    // Before v4 each step becomes a list of one note: 3, -2 turns into [3], [-2]. From v4 on the
    // lane stays as plain steps.
    const json track = TrackWithLanes(json::array({"notes", MinimalLane(json::array({3, -2}))}));
    const SequencerLane v3 = ReadTrack(track, "v3").patterns[0].lanes[kLaneNotes];
    EXPECT_TRUE(v3.hasStepNotes);
    EXPECT_EQ(v3.stepNotes, (std::vector<std::vector<int32_t>>{{3}, {-2}}));
    const SequencerLane v4 = ReadTrack(track, "v4").patterns[0].lanes[kLaneNotes];
    EXPECT_FALSE(v4.hasStepNotes);
    EXPECT_EQ(v4.steps, (std::vector<int32_t>{3, -2}));
}

TEST(SequencerMigration, OldTiesBecomeHolds) {
    // Before v6 any tie other than 0 becomes 2, so 1, 0, 2, -1 reads as 2, 0, 2, 2. v6 keeps the
    // numbers as they are.
    const json track = TrackWithLanes(json::array({"tie", MinimalLane(json::array({1, 0, 2, -1}))}));
    EXPECT_EQ(ReadTrack(track, "v5").patterns[0].lanes[kLaneTie].steps, (std::vector<int32_t>{2, 0, 2, 2}));
    EXPECT_EQ(ReadTrack(track, "v6").patterns[0].lanes[kLaneTie].steps, (std::vector<int32_t>{1, 0, 2, -1}));
    // With note lists, the step value is the first note of each list. [1, 5] therefore gives step
    // 2 and the list [2, 5]; the other notes stay.
    const json chords = TrackWithLanes(json::array({"tie", MinimalLane(json::parse("[[1,5],[0]]"))}));
    const SequencerLane tie = ReadTrack(chords, "v2").patterns[0].lanes[kLaneTie];
    EXPECT_EQ(tie.steps, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(tie.stepNotes[0], (std::vector<int32_t>{2, 5}));  // first note follows the step
}

TEST(SequencerMigration, ChromaticFlagRebuildsFixLane) {
    struct Case {
        const char* version;
        bool chromatic;
        json lanes;
        std::vector<int32_t> fix;
        int32_t lastStep;
        bool chromaticAfter;
    };
    const std::vector<int32_t> ones(64, 1);
    std::vector<int32_t> cut(64, 0);
    cut[1] = 1;
    // Before v7 the flag turns into a fix lane of 64 steps, all 1 if it was set and all 0 if not,
    // and is then cleared. The last step comes from the notes lane, held within 1 to 64: 80 gives
    // 64, 0 gives 1, and 16 is used if there is no notes lane. A fix lane already present keeps
    // its pattern instead, with values other than 0 made 1 and zeros added up to 64 steps, but its
    // own last step of 3 is not used. v7 leaves the flag set.
    const std::vector<Case> cases{
        {"v6", true, json::array({"notes", MinimalLane(json::array({0}), 80)}), ones, 64, false},
        {"v6", true, json::array({"notes", MinimalLane(json::array({0}), 0)}), ones, 1, false},
        {"v6", true, json::array(), ones, 16, false},
        {"v6", false, json::array({"notes", MinimalLane(json::array({0}), 12)}), std::vector<int32_t>(64, 0), 12,
         false},
        {"v1", true, json::array({"fix", MinimalLane(json::array({0, 5, 0}), 3)}), cut, 16, false},
        {"v7", true, json::array(), ones, 16, true},
    };
    for (const Case& c : cases) {
        const SequencerTrack track = ReadTrack(TrackWithLanes(c.lanes, c.chromatic), c.version);
        const SequencerLane& fix = track.patterns[0].lanes[kLaneFix];
        EXPECT_EQ(fix.steps, c.fix) << c.version << " " << c.lanes.dump();
        EXPECT_EQ(fix.lastStep, c.lastStep) << c.version << " " << c.lanes.dump();
        EXPECT_EQ(track.chromatic, c.chromaticAfter) << c.version;
    }
    // A stored lane longer than 64 steps is cut, and each 3 becomes 1.
    std::vector<int32_t> longFix(70, 3);
    const SequencerTrack cutTrack = ReadTrack(TrackWithLanes(json::array({"fix", MinimalLane(json(longFix))})), "v6");
    EXPECT_EQ(cutTrack.patterns[0].lanes[kLaneFix].steps, ones);
}

TEST(SequencerMigration, VersionOneRunsEveryMigration) {
    json track = TrackWithLanes(
        json::array({"tie", MinimalLane(json::array({1})), "notes", MinimalLane(json::array({4}))}), true);
    track["accent_color"] = 1;
    json document = test::MinimalDocument();
    document["tracks"].push_back(track);  // no "version": counts as v1
    test::ReadResult result = test::ReadJson(document);
    ASSERT_EQ(result.code, 0);
    const SequencerTrack& read = result.document.tracks[0];
    EXPECT_EQ(read.accent_color, 0x5394A7);
    EXPECT_EQ(read.patterns[0].lanes[kLaneTie].steps, std::vector<int32_t>{2});
    EXPECT_TRUE(read.patterns[0].lanes[kLaneNotes].hasStepNotes);
    EXPECT_EQ(read.patterns[0].lanes[kLaneFix].steps, std::vector<int32_t>(64, 1));
    EXPECT_FALSE(read.chromatic);
    // A lane that the document does not mention comes out as its default, untouched by the
    // migrations.
    EXPECT_TRUE(IsDefaultLane(read.patterns[0].lanes[kLaneVelocity], kLaneVelocity));
}

}  // namespace
}  // namespace zelk
