/*
 * Turns sequencer documents into images and checks that values out of range, absent or in conflict
 * come out as the player needs them. A test edits a document in place, builds an image from it and
 * compares single fields, often building again after one more change. Scenes take a longer path:
 * the document becomes a set of integer snapshots, and a snapshot is decoded back into an image
 * before its fields are read. The last test reaches the same set from JSON text. Since a pattern's
 * resolution equals its number, reading the resolution tells which pattern was chosen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/sequencer_json_writer.h"
#include "engine/control/image_builder.h"
#include "engine/sequencer/snapshot_codec.h"

namespace zelk {
namespace {

// A pattern whose resolution names it, with every lane default.
SequencerPattern Pattern(int resolution) {
    SequencerPattern p;
    for (int l = 0; l < kLaneCount; ++l) p.lanes[static_cast<std::size_t>(l)] = MakeDefaultLane(l);
    p.resolution = resolution;
    return p;
}

// Patterns are numbered from 1 through their resolution: Track(3) holds resolutions 1, 2 and 3 at
// indices 0, 1 and 2. Track(0) gives a track with no pattern at all.
SequencerTrack Track(int patterns = 1) {
    SequencerTrack t;
    for (int i = 0; i < patterns; ++i) t.patterns.push_back(Pattern(i + 1));
    return t;
}

// The last argument limits how many tracks are built. The image is held on the heap and owned by
// the caller, so a later change to the document leaves it as it was.
std::unique_ptr<SequencerImage> Build(const SequencerDocument& d, const PatternChoice& c = {}, int n = 6) {
    return std::make_unique<SequencerImage>(BuildSequencerImage(d, c, n));
}

TEST(ImageBuilder, TrackCountFollowsTheLimitAndTheDocument) {
    SequencerDocument d;
    EXPECT_EQ(Build(d)->trackCount, 0);
    d.tracks = {Track(), Track(), Track()};
    // The count is the smaller of limit and document size: 0 of 3 gives 0, 2 of 3 gives 2, and a
    // limit of 9 still gives 3.
    EXPECT_EQ(Build(d, {}, 0)->trackCount, 0);
    EXPECT_EQ(Build(d, {}, 2)->trackCount, 2);
    EXPECT_EQ(Build(d, {}, 9)->trackCount, 3);
    // Decoding a snapshot of no tracks plays one default, silent track.
    d.tracks.clear();
    // One preset is needed to fill snapshot 0; with no presets that list would be empty and the
    // decoder would have no integers to read.
    d.chordPresets.resize(1);
    const SceneSnapshotSet set = BuildSceneSnapshots(d);
    auto decoded = std::make_unique<SequencerImage>();
    DecodeSequencerSnapshot(6, set.snapshots[0].data(), *decoded);
    EXPECT_EQ(decoded->trackCount, 1);
    // Bit 0 belongs to track 0, so a mask of 1 means that the single track is silent.
    EXPECT_EQ(SilentTrackMask(*decoded), 1);
}

TEST(ImageBuilder, SwingAndSoloClamp) {
    SequencerDocument d;
    d.tracks = {Track(), Track(), Track()};
    // Track 1 is both soloed and muted. Solo wins: it sounds, while tracks 0 and 2 are silenced
    // although neither has mute set.
    d.tracks[1].solo = true;
    d.tracks[1].mute = true;
    d.tracks[2].mute = false;
    // Swing is held within 50 to 75: 40 rises to 50, 90 falls to 75 and 63 passes unchanged.
    for (const auto& [swing, expected] : {std::pair{40, 50}, {90, 75}, {63, 63}}) {
        d.swing_percent = swing;
        EXPECT_EQ(Build(d)->swingPercent, expected);
    }
    auto image = Build(d);
    EXPECT_EQ(image->tracks[0].muted, 1);
    EXPECT_EQ(image->tracks[1].muted, 0);
    EXPECT_EQ(image->tracks[2].muted, 1);
    // Without a solo among the tracks built, mute holds.
    d.tracks[1].solo = false;
    image = Build(d);
    EXPECT_EQ(image->tracks[1].muted, 1);
    EXPECT_EQ(image->tracks[0].muted, 0);
}

TEST(ImageBuilder, PatternChoice) {
    SequencerDocument d;
    d.tracks = {Track(3), Track(3)};
    SequencerScene scene;
    // Scenes number patterns from 1, unlike patternIndex, which counts from 0, so 3 means index 2.
    // The entry for track 1 keeps its default, which counts as unselected.
    scene.patterns[0] = 3;
    d.chordPresets = {scene};
    struct Case {
        int index0, index1;
        bool useScene, firstForUnselected;
        int sceneIndex;
        int resolution0, resolution1;  // the pattern played, by its resolution
    };
    // With three patterns, index 9 becomes 2 and plays resolution 3, while -4 becomes 0 and plays
    // resolution 1. In the last row a missing scene also cancels the first-pattern rule, so track
    // 1 keeps index 1 and plays resolution 2.
    const Case cases[] = {
        {9, -4, false, false, 0, 3, 1},  // clamped into the patterns
        {0, 1, true, true, 0, 3, 1},     // scene picks 3; unselected plays the first
        {0, 1, true, false, 0, 3, 2},    // unselected keeps its index
        {0, 1, true, true, 1, 1, 2},     // no such scene: the indices hold
    };
    for (const Case& c : cases) {
        PatternChoice choice;
        choice.patternIndex = {c.index0, c.index1, 0, 0, 0, 0};
        choice.useScene = c.useScene;
        choice.firstPatternForUnselected = c.firstForUnselected;
        choice.sceneIndex = c.sceneIndex;
        auto image = Build(d, choice);
        EXPECT_EQ(image->tracks[0].resolution, c.resolution0) << c.index0 << " scene " << c.sceneIndex;
        EXPECT_EQ(image->tracks[1].resolution, c.resolution1) << c.index1 << " scene " << c.sceneIndex;
    }
}

TEST(ImageBuilder, NotesPoolComesFromAValidSceneOnly) {
    SequencerDocument d;
    d.tracks = {Track()};
    d.notesPool = {1, 2, 3};
    SequencerScene scene;
    scene.chord = {40, 44};
    d.chordPresets = {scene};
    PatternChoice choice;
    choice.useScene = true;
    auto image = Build(d, choice);
    // The scene's chord replaces the document's pool of three notes; the two are not merged.
    EXPECT_EQ(image->notesPoolCount, 2);
    EXPECT_EQ(image->notesPool[1], 44);
    // Only preset 0 exists, so index 1 names no scene and the document's own pool is used again.
    choice.sceneIndex = 1;
    image = Build(d, choice);
    EXPECT_EQ(image->notesPoolCount, 3);
    EXPECT_EQ(image->notesPool[2], 3);
    // A pool of 200 notes is cut to the 128 that the image takes.
    d.notesPool.assign(200, 7);
    EXPECT_EQ(Build(d)->notesPoolCount, 128);
}

TEST(ImageBuilder, LaneDefaultsAndClamps) {
    SequencerDocument d;
    d.tracks = {Track()};
    SequencerTrack& t = d.tracks[0];
    auto& lanes = t.patterns[0].lanes;
    // Ten steps are stored, so step 9 is the last with a value of its own, 300 clamped to 127.
    // Steps 10 to 63 take the default of 100. The length lane does the same with 50 and a default
    // of 75.
    lanes[kLaneVelocity].steps.assign(10, 300);
    lanes[kLaneLength].steps.assign(10, 50);
    lanes[kLaneTie].steps = {5, -1};
    // Fix is a flag, not a clamped number: both 3 and -2 become 1, and only 0 stays 0.
    lanes[kLaneFix].steps = {0, 3, -2};
    lanes[kLaneGate].steps = {7};
    lanes[kLaneCcA].steps = {-100, 100, 150};
    lanes[kLaneCcB].steps = {50};
    lanes[kLaneGate].lastStep = 99;
    lanes[kLaneFix].lastStep = 3;
    t.control_b_target = ControlTarget::kLpf;
    t.midiOutputChannel = 20;
    t.octave = -9;
    t.transpose = 30;
    t.portamentoOnValue = 300;
    auto image = Build(d);
    const TrackImage& k = image->tracks[0];
    EXPECT_EQ(k.velocity[9], 127);
    EXPECT_EQ(k.velocity[10], 100);
    EXPECT_EQ(k.velocity[63], 100);
    EXPECT_EQ(k.length[9], 50);
    EXPECT_EQ(k.length[10], 75);
    EXPECT_EQ(k.tie[0], 2);
    EXPECT_EQ(k.tie[1], 0);
    EXPECT_EQ(k.fix[0], 0);
    EXPECT_EQ(k.fix[1], 1);
    EXPECT_EQ(k.fix[2], 1);
    EXPECT_EQ(k.gate[0], 7);  // kept as stored
    EXPECT_EQ(k.gateLastStep, 64);
    // Control target A is off: its lane is silent whatever it holds.
    EXPECT_EQ(k.ccA[0], 0);
    EXPECT_EQ(k.ccA[1], 0);
    // A lane with a target stores its value plus 101, which leaves 0 free to mean no value: 50
    // gives 151, and a step past the lane's end counts as 0 and gives 101.
    EXPECT_EQ(k.ccB[0], 151);
    EXPECT_EQ(k.ccB[1], 101);
    EXPECT_EQ(k.controlBTarget, static_cast<int>(ControlTarget::kLpf));
    EXPECT_EQ(k.channel, 15);
    EXPECT_EQ(k.octave, -3);
    EXPECT_EQ(k.transpose, 12);
    EXPECT_EQ(k.portamentoOnValue, 127);
    EXPECT_EQ(k.portamentoCC, 0);
    t.control_a_target = ControlTarget::kStart;
    // Assigning the new image destroys the one k refers to, so the checks from here on must go
    // through image. With a target set, -100 gives 1, 100 gives 201, and 150 is clamped to 100
    // first.
    image = Build(d);
    EXPECT_EQ(image->tracks[0].ccA[0], 1);
    EXPECT_EQ(image->tracks[0].ccA[1], 201);
    EXPECT_EQ(image->tracks[0].ccA[2], 201);
}

TEST(ImageBuilder, StepNotesClampAndLimitByTheOutputChord) {
    SequencerDocument d;
    d.tracks = {Track()};
    SequencerLane& notes = d.tracks[0].patterns[0].lanes[kLaneNotes];
    notes.steps.assign(8, 0);
    notes.steps[3] = -40;
    notes.hasStepNotes = true;
    notes.stepNotes.assign(8, {});
    // Each note is clamped to -12 to 12 on its own, so the list becomes 7, 12, -12 and keeps its
    // count of 3.
    notes.stepNotes[2] = {7, 19, -30};
    notes.stepNotes[5] = {1, 2, 3, 4, 5, 6};
    auto image = Build(d);
    const TrackImage& k = image->tracks[0];
    EXPECT_EQ(k.noteCount[2], 3);
    EXPECT_EQ(k.stepNotes[2][0], 7);
    EXPECT_EQ(k.stepNotes[2][1], 12);
    EXPECT_EQ(k.stepNotes[2][2], -12);
    EXPECT_EQ(k.stepNotes[2][3], 7);  // the rest repeat the first
    EXPECT_EQ(k.stepNotes[2][16], 7);
    EXPECT_EQ(k.notes[3], -12);  // an empty list plays the lane value
    EXPECT_EQ(k.noteCount[3], 1);
    EXPECT_EQ(k.noteCount[40], 1);  // past the lane's steps
    EXPECT_EQ(k.notes[40], 0);
    // A three-note output chord lowers how many notes a step may hold: the six of step 5 are cut
    // to 1, 2, 3, 4, and entry 4 onwards repeats the first.
    d.tracks[0].outputChord = {3, 7, 10};
    image = Build(d);
    EXPECT_EQ(image->tracks[0].outputChordCount, 3);
    EXPECT_EQ(image->tracks[0].noteCount[5], 4);
    EXPECT_EQ(image->tracks[0].stepNotes[5][3], 4);
    EXPECT_EQ(image->tracks[0].stepNotes[5][4], 1);
}

TEST(ImageBuilder, TrackWithoutPatternsStaysDefault) {
    SequencerDocument d;
    d.tracks = {Track(0), Track()};
    // The channel is set to show that without a pattern even the track's own settings are skipped.
    // The track still counts, so track 1 keeps its index.
    d.tracks[0].midiOutputChannel = 5;
    auto image = Build(d);
    EXPECT_EQ(image->trackCount, 2);
    EXPECT_EQ(image->tracks[0].channel, 0);
    EXPECT_EQ(image->tracks[0].resolution, kTrackImageResolution);
}

TEST(ImageBuilder, SceneSnapshots) {
    SequencerDocument d;
    d.tracks = {Track(2)};
    d.chordPresets.resize(3);
    d.chordPresets[1].patterns[0] = 2;
    d.chordPresets[2].chord = {50, 53};
    d.scene_launch_resolution = 2;
    d.current_scene_index = 9;
    SceneSnapshotSet set = BuildSceneSnapshots(d);
    EXPECT_EQ(set.sceneLaunchResolution, 16);
    EXPECT_EQ(set.currentScene, 7);
    // There are eight slots; those with a preset hold a full-length snapshot and the others an
    // empty list.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(set.snapshots[i].size(), i < 3 ? kSnapshotIntCount : 0u) << i;
    auto image = std::make_unique<SequencerImage>();
    DecodeSequencerSnapshot(6, set.snapshots[1].data(), *image);
    EXPECT_EQ(image->tracks[0].resolution, 2);
    // The same image is decoded into again, so pattern 2 from scene 1 must be overwritten by
    // pattern 1.
    DecodeSequencerSnapshot(6, set.snapshots[0].data(), *image);
    EXPECT_EQ(image->tracks[0].resolution, 1);
    DecodeSequencerSnapshot(6, set.snapshots[2].data(), *image);
    EXPECT_EQ(image->notesPoolCount, 2);
    // The resolutions 1, 4, 8 and 16 are kept; others, such as 0 here and 2 above, become 16.
    for (const auto& [resolution, expected] : {std::pair{1, 1}, {4, 4}, {8, 8}, {16, 16}, {0, 16}}) {
        d.scene_launch_resolution = resolution;
        EXPECT_EQ(BuildSceneSnapshots(d).sceneLaunchResolution, expected);
    }
    d.current_scene_index = -3;
    EXPECT_EQ(BuildSceneSnapshots(d).currentScene, 0);
    // A document that names no current scene starts at scene 0.
    d.current_scene_index.reset();
    EXPECT_EQ(BuildSceneSnapshots(d).currentScene, 0);
}

TEST(ImageBuilder, ParseSceneSnapshotsRefusesBadTextAndKeepsTheSet) {
    SequencerDocument d;
    d.tracks = {Track()};
    d.chordPresets.resize(2);
    d.current_scene_index = 1;
    d.scene_launch_resolution = 4;
    const std::string good = SequencerToJsonText(d);
    std::string newer = good;
    const auto at = newer.find("\"v14\"");
    // Replacing at npos would throw, so the test stops here if the writer's version tag changes.
    ASSERT_NE(at, std::string::npos);
    newer.replace(at, 5, "\"v15\"");
    SceneSnapshotSet set;
    // 5 differs from the 1 in the good text, so a refused parse that wrote to the set would show.
    set.currentScene = 5;
    const std::string notJson = "{not json";
    EXPECT_FALSE(ParseSceneSnapshots(nullptr, 10, set));
    EXPECT_FALSE(ParseSceneSnapshots(good.data(), 0, set));
    EXPECT_FALSE(ParseSceneSnapshots(notJson.data(), notJson.size(), set));
    EXPECT_FALSE(ParseSceneSnapshots(newer.data(), newer.size(), set));
    EXPECT_EQ(set.currentScene, 5);
    EXPECT_TRUE(set.snapshots[0].empty());
    ASSERT_TRUE(ParseSceneSnapshots(good.data(), good.size(), set));
    EXPECT_EQ(set.currentScene, 1);
    EXPECT_EQ(set.sceneLaunchResolution, 4);
    EXPECT_EQ(set.snapshots[1].size(), kSnapshotIntCount);
    EXPECT_TRUE(set.snapshots[2].empty());
}

}  // namespace
}  // namespace zelk
