/*
 * Checks the helpers that work on the plain sequencer records, without any JSON. They build and
 * recognise default lanes, read step values and notes, bring numbers into their allowed sets, and
 * translate between enumerators and stored names. Bad input to these helpers ends in a fallback
 * value, an empty result or a cleared flag, and the tests pin which one. The last test covers the
 * defaults and the copying of the records themselves.
 */
#include <gtest/gtest.h>

#include "document/sequencer_document.h"

namespace zelk {
namespace {

TEST(SequencerRecords, DefaultNotesLaneAndItsDefaultTest) {
    SequencerLane lane = MakeDefaultLane(kLaneNotes);
    ASSERT_EQ(lane.steps.size(), 64u);
    ASSERT_TRUE(lane.hasStepNotes);
    ASSERT_EQ(lane.stepNotes.size(), 64u);
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(lane.steps[i], 0);
        EXPECT_EQ(lane.stepNotes[i], std::vector<int32_t>{0});
    }
    EXPECT_TRUE(IsDefaultLane(lane, kLaneNotes));
    // The list still has one entry, so the lane counts as default although the note differs. A
    // second note in a list, as in the next change, is what makes the lane count as edited.
    lane.stepNotes[5] = {5};  // note values are not compared
    EXPECT_TRUE(IsDefaultLane(lane, kLaneNotes));
    lane.stepNotes[7] = {0, 4};
    EXPECT_FALSE(IsDefaultLane(lane, kLaneNotes));
}

TEST(SequencerRecords, DefaultLaneValuesPerType) {
    // The position is the lane type: fix defaults to 1, velocity to 100, length to 75 and the rest
    // to 0. A new lane type needs its value added here in the same order.
    const std::array<int32_t, kLaneCount> expected{0, 0, 0, 1, 0, 100, 75, 0, 0, 0};
    for (int type = 0; type < kLaneCount; ++type) {
        SequencerLane lane = MakeDefaultLane(type);
        EXPECT_EQ(lane.lastStep, 16);
        EXPECT_EQ(lane.steps, std::vector<int32_t>(64, expected[static_cast<size_t>(type)])) << type;
        EXPECT_EQ(lane.hasStepNotes, type == kLaneNotes);
        EXPECT_TRUE(IsDefaultLane(lane, type));
    }
    // Types outside the table do not fail; they give a lane of 64 zeros.
    EXPECT_EQ(MakeDefaultLane(12).steps, std::vector<int32_t>(64, 0));
    EXPECT_EQ(MakeDefaultLane(-1).steps, std::vector<int32_t>(64, 0));
}

TEST(SequencerRecords, IsDefaultLaneRejectsNearMisses) {
    SequencerLane lane = MakeDefaultLane(kLaneVelocity);
    for (size_t size : {63u, 65u}) {
        SequencerLane changed = lane;
        // New entries are filled with the default 100, so with 65 steps the length is the only
        // difference and must be enough to reject the lane.
        changed.steps.resize(size, 100);
        EXPECT_FALSE(IsDefaultLane(changed, kLaneVelocity)) << size;
    }
    for (int32_t last : {15, 17}) {
        SequencerLane changed = lane;
        changed.lastStep = last;
        EXPECT_FALSE(IsDefaultLane(changed, kLaneVelocity)) << last;
    }
    lane.steps[9] = 99;
    EXPECT_FALSE(IsDefaultLane(lane, kLaneVelocity));
}

TEST(SequencerRecords, LaneStepNotes) {
    SequencerLane lane;
    lane.steps = {3, 4, 5};
    EXPECT_EQ(LaneStepNotes(lane, 1), std::vector<int32_t>{4});
    lane.hasStepNotes = true;
    // The note lists may be shorter than steps. Step 0 uses its list; step 1 has an empty list and
    // step 2 has none, so both fall back to the step value, 4 and 5. An index past the last step
    // gives no notes at all.
    lane.stepNotes = {{3, 7}, {}};
    EXPECT_EQ(LaneStepNotes(lane, 0), (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(LaneStepNotes(lane, 1), std::vector<int32_t>{4});  // empty list
    EXPECT_EQ(LaneStepNotes(lane, 2), std::vector<int32_t>{5});  // no list
    EXPECT_TRUE(LaneStepNotes(lane, 3).empty());
}

TEST(SequencerRecords, FillLaneValuesPadsWithDefault) {
    SequencerLane lane;
    lane.steps = {1, 2, 3};
    std::array<int32_t, kLaneStepCount> values{};
    FillLaneValues(lane, 75, values);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 3);
    for (size_t i = 3; i < values.size(); ++i) EXPECT_EQ(values[i], 75);
    // With 70 steps only the first 64 fit the fixed array, so the surplus must be dropped without
    // writing past its end.
    lane.steps.assign(70, 9);
    FillLaneValues(lane, 75, values);
    EXPECT_EQ(values[63], 9);
}

TEST(SequencerRecords, ClampAndNormalize) {
    const std::vector<std::pair<int32_t, int32_t>> lastSteps{{0, 1}, {-5, 1}, {65, 64}, {1000, 64}, {16, 16}};
    for (auto [in, out] : lastSteps) EXPECT_EQ(ClampLastStep(in), out) << in;
    // The accepted values are 1, 2, 4, 8, 16 and 32, alone or with 100 or 200 added. The check is
    // on the whole value: 133 has a bad remainder, 316 a bad hundred, and -16 is not read as 16,
    // so all three become 16.
    for (int32_t kept : {1, 2, 4, 8, 16, 32, 101, 102, 104, 108, 116, 132, 201, 202, 204, 208, 216, 232}) {
        EXPECT_EQ(NormalizeResolution(kept), kept);
    }
    for (int32_t bad : {0, 3, 64, 133, 301, -16, 300, 316, -101}) EXPECT_EQ(NormalizeResolution(bad), 16) << bad;
    // Launch resolutions form a smaller set, so 2 and 32 are valid above but become 16 here.
    for (int32_t kept : {1, 4, 8, 16}) EXPECT_EQ(NormalizeLaunchResolution(kept), kept);
    for (int32_t bad : {2, 32, -4, 0}) EXPECT_EQ(NormalizeLaunchResolution(bad), 16);
}

TEST(SequencerRecords, DefaultTrackColors) {
    EXPECT_EQ(DefaultTrackColor(0), 0x5394A7);
    EXPECT_EQ(DefaultTrackColor(1), 0xA45B5E);
    EXPECT_EQ(DefaultTrackColor(5), 0xCBCACB);
    // The colours repeat every six tracks, in both directions. Index -1 wraps to the last colour,
    // where a bare C++ remainder would give -1 and point before the table.
    EXPECT_EQ(DefaultTrackColor(6), 0x5394A7);
    EXPECT_EQ(DefaultTrackColor(-1), 0xCBCACB);
}

TEST(SequencerRecords, LaneNamesAndRanges) {
    const std::vector<std::tuple<std::string_view, int32_t, int32_t>> lanes{
        {"gate", 0, 1},       {"tie", 0, 2},      {"notes", -12, 12},    {"fix", 0, 1},       {"octave", -3, 3},
        {"velocity", 0, 127}, {"length", 0, 100}, {"probability", 0, 6}, {"cc_a", -100, 100}, {"cc_b", -100, 100}};
    for (int type = 0; type < kLaneCount; ++type) {
        auto [name, lo, hi] = lanes[static_cast<size_t>(type)];
        EXPECT_EQ(LaneTypeName(type), name);
        EXPECT_EQ(LaneTypeFromName(name), type);
        EXPECT_EQ(LaneValueRange(type), std::make_pair(lo, hi));
    }
    // An unknown type gets an empty name and the range 0 to 1, while an unknown name gives -1,
    // which must not be used as a lane index. Names match exactly, including case and trailing
    // spaces.
    EXPECT_EQ(LaneTypeName(10), "");
    EXPECT_EQ(LaneValueRange(10), std::make_pair(0, 1));
    EXPECT_EQ(LaneTypeFromName("Gate"), -1);
    EXPECT_EQ(LaneTypeFromName("gate "), -1);
}

TEST(SequencerRecords, EnumerationNames) {
    const std::vector<std::string_view> directions{"forward",     "backward", "ping_pong",
                                                   "ping_pong_2", "random",   "smart_random"};
    for (size_t i = 0; i < directions.size(); ++i) {
        EXPECT_EQ(LaneDirectionName(static_cast<LaneDirection>(i)), directions[i]);
        EXPECT_EQ(LaneDirectionFromName(directions[i]), static_cast<LaneDirection>(i));
    }
    EXPECT_EQ(LaneDirectionName(static_cast<LaneDirection>(6)), "forward");
    // Direction names have no found flag, so a caller cannot tell an unknown name from a stored
    // forward.
    EXPECT_EQ(LaneDirectionFromName("Backward"), LaneDirection::kForward);
    EXPECT_EQ(LaneDirectionFromName(""), LaneDirection::kForward);

    const std::vector<std::string_view> targets{"off",    "start",   "end", "loop",  "hpf",       "lpf",
                                                "attack", "release", "pan", "level", "loop_mode", "fine"};
    for (size_t i = 0; i < targets.size(); ++i) {
        bool found = true;
        EXPECT_EQ(ControlTargetName(static_cast<ControlTarget>(i)), targets[i]);
        EXPECT_EQ(ControlTargetFromName(targets[i], found), static_cast<ControlTarget>(i));
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(ControlTargetName(static_cast<ControlTarget>(12)), "off");
    // The flag is cleared on an unknown name and left alone on success, so a caller must set it to
    // true before the call.
    bool found = true;
    EXPECT_EQ(ControlTargetFromName("LPF", found), ControlTarget::kOff);
    EXPECT_FALSE(found);
    found = false;  // success leaves the flag alone
    ControlTargetFromName("lpf", found);
    EXPECT_FALSE(found);

    const std::vector<std::string_view> fills{"empty", "circular", "circular_oct_up", "circular_oct_down"};
    for (size_t i = 0; i < fills.size(); ++i) {
        bool ok = true;
        EXPECT_EQ(FillModeName(static_cast<FillMode>(i)), fills[i]);
        EXPECT_EQ(FillModeFromName(fills[i], ok), static_cast<FillMode>(i));
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(FillModeName(static_cast<FillMode>(-1)), "empty");
    found = true;
    // The two fallbacks differ: an invalid enumerator is named empty, but an unknown name gives
    // kCircular together with a cleared flag.
    EXPECT_EQ(FillModeFromName("Circular", found), FillMode::kCircular);
    EXPECT_FALSE(found);

    EXPECT_EQ(NotesPoolInputName(NotesPoolInput::kMidiIn), "midi_in");
    EXPECT_EQ(NotesPoolInputName(static_cast<NotesPoolInput>(7)), "internal_chord");
    found = true;
    EXPECT_EQ(NotesPoolInputFromName("midi_in", found), NotesPoolInput::kMidiIn);
    EXPECT_TRUE(found);
    EXPECT_EQ(NotesPoolInputFromName("MIDI_IN", found), NotesPoolInput::kInternalChord);
    EXPECT_FALSE(found);
}

TEST(SequencerRecords, NewDocumentAndCopies) {
    SequencerDocument document;
    EXPECT_EQ(document.version, "v14");
    EXPECT_EQ(document.swing_percent, 50);
    EXPECT_TRUE(document.tracks.empty());
    EXPECT_TRUE(document.chordPresets.empty());
    EXPECT_FALSE(document.current_scene_index);
    SequencerPattern pattern;
    for (const SequencerLane& lane : pattern.lanes) EXPECT_EQ(lane, SequencerLane{});

    SequencerTrack track;
    track.name = "Bass";
    track.patterns.push_back(pattern);
    track.patterns[0].lanes[kLaneNotes] = MakeDefaultLane(kLaneNotes);
    SequencerTrack copy = track;
    // Appending to the copy must not reach the original, so the nested note lists have to be
    // copied in depth.
    copy.patterns[0].lanes[kLaneNotes].stepNotes[0].push_back(7);
    EXPECT_EQ(track.patterns[0].lanes[kLaneNotes].stepNotes[0].size(), 1u);
    SequencerTrack moved = std::move(copy);
    EXPECT_TRUE(copy.name.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.name, "Bass");
}

}  // namespace
}  // namespace zelk
