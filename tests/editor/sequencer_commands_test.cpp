// The sequencer editing commands against the document they leave: steps,
// lengths, chords, shifts, transposes, doubling and halving, each undone
// and redone; the new document's records and the step-length texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/editor/sequencer_edit_fixture.h"
#include "ui/editor/pattern_transforms.h"
#include "ui/editor/sequencer_commands.h"

namespace zelk::test {
namespace {

using Chord = std::vector<std::int32_t>;

std::vector<std::int32_t> Ramp(int count, std::int32_t first) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(first + i);
    return values;
}

// A case runs in three stages against pattern 1 of track 2, both counted from 0: setUp writes
// straight into the document, edit runs the command under test, and check reads what it left. The
// state argument is where a case sets the page, mode or lane that the command depends on.
struct EditCase {
    const char* name;
    std::function<void(SequencerPattern&, SequencerTrack&, vst3::EditorState&)> setUp;
    std::function<void(vst3::EditorCore&)> edit;
    std::function<void(const SequencerPattern&)> check;
};

const EditCase kEditCases[] = {
    {"a pitch step is clamped and its chord begins with it",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // Pitch goes up to 12, so the 20 is stored as 12. The first note of the chord is the
         // step's pitch and is replaced with it, while the 7 behind it stays.
         p.lanes[kLaneNotes].stepNotes[3] = {4, 7};
     },
     [](vst3::EditorCore& c) { vst3::SetStepValue(c, kLaneNotes, 3, 20); },
     [](const SequencerPattern& p) {
         EXPECT_EQ(p.lanes[kLaneNotes].steps[3], 12);
         EXPECT_EQ(p.lanes[kLaneNotes].stepNotes[3], (Chord{12, 7}));
     }},
    {"a velocity step on a short lane fills the lane to 64 first",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) { p.lanes[kLaneVelocity].steps.assign(8, 50); },
     [](vst3::EditorCore& c) { vst3::SetStepValue(c, kLaneVelocity, 40, 200); },
     [](const SequencerPattern& p) {
         // The lane held 8 values and step 40 was written, so the gap had to be filled: the new
         // steps before it get 100, the default velocity, and the old values stay. The 200 asked
         // for is stored as 127.
         ASSERT_EQ(p.lanes[kLaneVelocity].steps.size(), 64u);
         EXPECT_EQ(p.lanes[kLaneVelocity].steps[7], 50);
         EXPECT_EQ(p.lanes[kLaneVelocity].steps[39], 100);
         EXPECT_EQ(p.lanes[kLaneVelocity].steps[40], 127);
     }},
    {"one lane's length on page 2 sets pitch and its fix flags",
     [](SequencerPattern&, SequencerTrack&, vst3::EditorState& s) {
         // Pages hold 16 cells and count from 0, so cell 3 of page 1 is step index 1 * 16 + 3 = 19
         // and the length is 20. Mode 2 changes the clicked lane, and pitch takes its fix flags
         // along; the gate lane stays at its default of 16.
         s.lanePage = 1;
         s.laneEditMode = 2;
     },
     [](vst3::EditorCore& c) { vst3::SetLaneStepLength(c, kLaneNotes, 3); },
     [](const SequencerPattern& p) {
         EXPECT_EQ(p.lanes[kLaneNotes].lastStep, 20);
         EXPECT_EQ(p.lanes[kLaneFix].lastStep, 20);
         EXPECT_EQ(p.lanes[kLaneGate].lastStep, 16);
     }},
    {"every lane's length from the last cell of page 4",
     [](SequencerPattern&, SequencerTrack&, vst3::EditorState& s) {
         // 3 * 16 + 15 + 1 = 64, the longest a lane can be. Mode 1 applies the length to all
         // lanes, whichever was clicked.
         s.lanePage = 3;
         s.laneEditMode = 1;
     },
     [](vst3::EditorCore& c) { vst3::SetLaneStepLength(c, kLaneVelocity, 15); },
     [](const SequencerPattern& p) {
         for (const SequencerLane& lane : p.lanes) EXPECT_EQ(lane.lastStep, 64);
     }},
    {"a lane reset keeps its length and leaves one note per chord",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState& s) {
         // ResetLane takes its lane from the selection, not from an argument. The values go back
         // to 0 and the chords to a single 0, while the length of 5 is left.
         s.selectedLane = kLaneNotes;
         p.lanes[kLaneNotes].lastStep = 5;
         p.lanes[kLaneNotes].steps[2] = 7;
         p.lanes[kLaneNotes].stepNotes[2] = {7, 11};
     },
     [](vst3::EditorCore& c) { vst3::ResetLane(c); },
     [](const SequencerPattern& p) {
         EXPECT_EQ(p.lanes[kLaneNotes].lastStep, 5);
         EXPECT_EQ(p.lanes[kLaneNotes].steps, std::vector<std::int32_t>(64, 0));
         EXPECT_EQ(p.lanes[kLaneNotes].stepNotes, std::vector<Chord>(64, Chord{0}));
     }},
    {"shift left rotates the playing steps with their chords",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // The rotation covers the playing steps and nothing after them: 1 2 3 4 becomes 2 3 4 1,
         // and the 5 and 6 past the length of 4 keep their places.
         SequencerLane& notes = p.lanes[kLaneNotes];
         notes.lastStep = 4;
         for (int i = 0; i < 6; ++i) notes.steps[static_cast<std::size_t>(i)] = i + 1;
         notes.stepNotes[0] = {1, 5, 8};
         p.lanes[kLaneGate].lastStep = 1;
         p.lanes[kLaneGate].steps[0] = 1;
     },
     [](vst3::EditorCore& c) { vst3::ShiftPattern(c, true); },
     [](const SequencerPattern& p) {
         const SequencerLane& notes = p.lanes[kLaneNotes];
         EXPECT_EQ(std::vector<std::int32_t>(notes.steps.begin(), notes.steps.begin() + 6),
                   (std::vector<std::int32_t>{2, 3, 4, 1, 5, 6}));
         EXPECT_EQ(notes.stepNotes[3], (Chord{1, 5, 8}));
         // The set-up gave these steps values but no matching chords. The command has to bring the
         // chords in line with their steps, also past the length, so step 4 ends with a chord of
         // just 5.
         EXPECT_EQ(notes.stepNotes[0], (Chord{2}));
         EXPECT_EQ(notes.stepNotes[4], (Chord{5}));
         EXPECT_EQ(p.lanes[kLaneGate].steps[0], 1);  // one step: untouched
     }},
    {"shift right brings the last playing step to the front",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         p.lanes[kLaneVelocity].lastStep = 3;
         p.lanes[kLaneVelocity].steps = Ramp(64, 1);
     },
     [](vst3::EditorCore& c) { vst3::ShiftPattern(c, false); },
     [](const SequencerPattern& p) {
         const std::vector<std::int32_t>& v = p.lanes[kLaneVelocity].steps;
         EXPECT_EQ(std::vector<std::int32_t>(v.begin(), v.begin() + 4), (std::vector<std::int32_t>{3, 1, 2, 4}));
     }},
    {"transpose up folds 12 to 1 and raises the octave, an octave of 3 stays",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // The gate lane's length decides which pitch steps are transposed, here 0 to 2. Pitch 12
         // plus 1 is 13, which folds down by 12 to 1 and carries one octave. Octave 3 is the top,
         // so the carry at step 1 has nowhere to go.
         p.lanes[kLaneGate].lastStep = 3;
         p.lanes[kLaneNotes].steps[0] = 12;
         p.lanes[kLaneNotes].steps[1] = 12;
         p.lanes[kLaneNotes].steps[2] = 4;
         p.lanes[kLaneNotes].steps[3] = 4;  // beyond the gate lane's length
         p.lanes[kLaneOctave].steps[1] = 3;
     },
     [](vst3::EditorCore& c) { vst3::TransposePattern(c, +1); },
     [](const SequencerPattern& p) {
         EXPECT_EQ(p.lanes[kLaneNotes].steps[0], 1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[0], 1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[1], 3);
         EXPECT_EQ(p.lanes[kLaneNotes].steps[2], 5);
         EXPECT_EQ(p.lanes[kLaneNotes].steps[3], 4);
         EXPECT_EQ(p.lanes[kLaneNotes].stepNotes[0], (Chord{1}));
     }},
    {"a carry reaches a step past a short octave lane",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // Step 10 folds and needs an octave at an index that the four-entry lane does not have.
         // The lane is filled with zeros to 64 first, or the carry would be lost.
         p.lanes[kLaneOctave].steps.assign(4, 0);
         p.lanes[kLaneNotes].steps[10] = 12;
     },
     [](vst3::EditorCore& c) { vst3::TransposePattern(c, +1); },
     [](const SequencerPattern& p) {
         ASSERT_EQ(p.lanes[kLaneOctave].steps.size(), 64u);
         EXPECT_EQ(p.lanes[kLaneNotes].steps[10], 1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[10], 1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[11], 0);
     }},
    {"transpose down folds -12 to -1 and lowers the octave",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) { p.lanes[kLaneNotes].steps[5] = -12; },
     [](vst3::EditorCore& c) { vst3::TransposePattern(c, -1); },
     [](const SequencerPattern& p) {
         // -12 minus 1 is -13, which folds up by 12 to -1 and takes one octave off. A step at 0
         // goes to -1 as well but crosses no fold, so its octave stays 0.
         EXPECT_EQ(p.lanes[kLaneNotes].steps[5], -1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[5], -1);
         EXPECT_EQ(p.lanes[kLaneNotes].steps[0], -1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[0], 0);
     }},
    {"a polyphonic track's chords move whole, clamped at 12",
     [](SequencerPattern& p, SequencerTrack& t, vst3::EditorState&) {
         // On a polyphonic track the whole chord moves: 5 9 12 becomes 6 10 12, with the top note
         // held at 12 instead of folding. A chord of 12 alone does fold to 1 with an octave up.
         // The step's own value follows the first note of its chord.
         t.poly = true;
         p.lanes[kLaneNotes].steps[0] = 5;
         p.lanes[kLaneNotes].stepNotes[0] = {5, 9, 12};
         p.lanes[kLaneNotes].steps[1] = 12;
         p.lanes[kLaneNotes].stepNotes[1] = {12};
     },
     [](vst3::EditorCore& c) { vst3::TransposePattern(c, +1); },
     [](const SequencerPattern& p) {
         EXPECT_EQ(p.lanes[kLaneNotes].stepNotes[0], (Chord{6, 10, 12}));
         EXPECT_EQ(p.lanes[kLaneNotes].steps[0], 6);
         EXPECT_EQ(p.lanes[kLaneNotes].stepNotes[1], (Chord{1}));
         EXPECT_EQ(p.lanes[kLaneNotes].steps[1], 1);
         EXPECT_EQ(p.lanes[kLaneOctave].steps[1], 1);
     }},
    {"double copies the playing steps after them up to 64",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // Twice 40 would be 80, so the copy stops at 64: the first 24 values, 0 to 23, land on
         // steps 40 to 63. The gate lane is full already and has no room for a copy.
         p.lanes[kLaneVelocity].lastStep = 40;
         p.lanes[kLaneVelocity].steps = Ramp(64, 0);
         p.lanes[kLaneGate].lastStep = 64;
         p.lanes[kLaneGate].steps = std::vector<std::int32_t>(64, 1);
     },
     [](vst3::EditorCore& c) { vst3::DoublePattern(c); },
     [](const SequencerPattern& p) {
         const std::vector<std::int32_t>& v = p.lanes[kLaneVelocity].steps;
         EXPECT_EQ(p.lanes[kLaneVelocity].lastStep, 64);
         EXPECT_EQ(std::vector<std::int32_t>(v.begin() + 40, v.end()), Ramp(24, 0));
         EXPECT_EQ(p.lanes[kLaneGate].lastStep, 64);
         EXPECT_EQ(p.lanes[kLaneGate].steps, std::vector<std::int32_t>(64, 1));
     }},
    {"double reaches short lanes and copies their chords",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // The lane has 8 values, 4 of them playing, and just 4 chords. Doubling writes 1 2 3 4
         // over the 5 6 7 8, fills both lists to 64 and gives step 8 a 0. The empty chord of step
         // 2 arrives at step 6 as 3, the value of its step.
         SequencerLane& notes = p.lanes[kLaneNotes];
         notes.lastStep = 4;
         notes.steps = {1, 2, 3, 4, 5, 6, 7, 8};
         notes.stepNotes = {{1, 4, 8}, {2}, {}, {4, 7}};
         p.lanes[kLaneGate].lastStep = 2;
         p.lanes[kLaneGate].steps = {1, 0};
     },
     [](vst3::EditorCore& c) { vst3::DoublePattern(c); },
     [](const SequencerPattern& p) {
         const SequencerLane& notes = p.lanes[kLaneNotes];
         EXPECT_EQ(notes.lastStep, 8);
         ASSERT_EQ(notes.steps.size(), 64u);
         ASSERT_EQ(notes.stepNotes.size(), 64u);
         EXPECT_EQ(std::vector<std::int32_t>(notes.steps.begin(), notes.steps.begin() + 9),
                   (std::vector<std::int32_t>{1, 2, 3, 4, 1, 2, 3, 4, 0}));
         EXPECT_EQ(notes.stepNotes[4], (Chord{1, 4, 8}));
         EXPECT_EQ(notes.stepNotes[6], (Chord{3}));
         EXPECT_EQ(notes.stepNotes[7], (Chord{4, 7}));
         EXPECT_EQ(p.lanes[kLaneGate].lastStep, 4);
         EXPECT_EQ(std::vector<std::int32_t>(p.lanes[kLaneGate].steps.begin(), p.lanes[kLaneGate].steps.begin() + 5),
                   (std::vector<std::int32_t>{1, 0, 1, 0, 0}));
     }},
    {"halve keeps one step at least and the steps themselves",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         // Halving rounds down, 7 to 3, but 1 stays 1 so that a lane keeps a step to play.
         // Velocity step 10 lies past the new length of 8 and still keeps its value.
         p.lanes[kLaneGate].lastStep = 7;
         p.lanes[kLaneTie].lastStep = 1;
         p.lanes[kLaneVelocity].steps[10] = 3;
     },
     [](vst3::EditorCore& c) { vst3::HalvePattern(c); },
     [](const SequencerPattern& p) {
         EXPECT_EQ(p.lanes[kLaneGate].lastStep, 3);
         EXPECT_EQ(p.lanes[kLaneTie].lastStep, 1);
         EXPECT_EQ(p.lanes[kLaneNotes].lastStep, 8);
         EXPECT_EQ(p.lanes[kLaneVelocity].steps[10], 3);
     }},
    {"clear makes the current pattern the default one",
     [](SequencerPattern& p, SequencerTrack&, vst3::EditorState&) {
         p.lanes[kLaneGate].steps[0] = 1;
         p.lanes[kLaneGate].lastStep = 9;
         p.resolution = 208;
         p.direction = LaneDirection::kBackward;
     },
     [](vst3::EditorCore& c) { vst3::ClearCurrentPattern(c); },
     [](const SequencerPattern& p) { EXPECT_EQ(p, vst3::MakeDefaultPattern()); }},
};

TEST_F(SequencerEditTest, EditsLeaveTheirPatternAndAreUndoneAndRedone) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        // The cases share one core, so the document and the editor's state are rebuilt for each; a
        // lane or mode left over from the case before could change what the command does.
        Sequencer() = vst3::MakeDefaultSequencerDocument(6);
        core->State() = vst3::EditorState{};
        core->State().selectedTrack = 2;
        PatternChoice choice = core->CurrentPatternChoice();
        // Pattern 1 is chosen instead of 0, so a command that wrongly edits the first pattern is
        // caught by the check on pattern 0 below.
        choice.patternIndex[2] = 1;
        core->SetPatternChoice(choice);
        c.setUp(Pattern(2, 1), Track(2), core->State());
        StartHere();
        // Taken after the set-up, because one Undo must come back to the prepared document and not
        // to the default one.
        const SequencerDocument before = Sequencer();
        const int pushes = transport.snapshotPushes;
        Later();
        c.edit(*core);
        c.check(Pattern(2, 1));
        EXPECT_EQ(Pattern(2, 0), before.tracks[2].patterns[0]) << "another pattern changed";
        EXPECT_EQ(Track(1), before.tracks[1]) << "another track changed";
        EXPECT_GT(transport.snapshotPushes, pushes) << "the engine was not given the edit";
        const SequencerDocument after = Sequencer();
        core->Undo();
        EXPECT_EQ(Sequencer(), before);
        core->Redo();
        EXPECT_EQ(Sequencer(), after);
    }
}

TEST_F(SequencerEditTest, UnchangedValuesAndOffModesMakeNoUndoStep) {
    struct Case {
        const char* name;
        std::function<void(vst3::EditorCore&)> edit;
    };
    // These entries ask for something already true, switched off or impossible: 100 is the
    // velocity the step has, 64 is the first index past the end, and pattern 0 is the current one,
    // so swapping with it moves nothing.
    const Case cases[] = {
        {"the same velocity", [](vst3::EditorCore& c) { vst3::SetStepValue(c, kLaneVelocity, 0, 100); }},
        {"a step past 63", [](vst3::EditorCore& c) { vst3::SetStepValue(c, kLaneGate, 64, 1); }},
        {"a length click with the mode off", [](vst3::EditorCore& c) { vst3::SetLaneStepLength(c, kLaneNotes, 3); }},
        {"a zero transpose", [](vst3::EditorCore& c) { vst3::TransposePattern(c, 0); }},
        {"a swap with itself", [](vst3::EditorCore& c) { vst3::SwapPatterns(c, 0); }},
        {"a paste without a copy", [](vst3::EditorCore& c) { vst3::PasteHeldPattern(c, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartHere();
        const SequencerDocument before = Sequencer();
        Later();
        c.edit(*core);
        EXPECT_FALSE(core->CanUndo());
        EXPECT_EQ(Sequencer().tracks[0].patterns[3], before.tracks[0].patterns[3]);
    }
}

TEST_F(SequencerEditTest, LaneEditModeTogglesAndEndsWithOneLengthClick) {
    vst3::SetLaneEditMode(*core, 1);
    EXPECT_EQ(views.laneEditMode, 1);
    vst3::SetLaneEditMode(*core, 2);  // the other chip switches over
    EXPECT_EQ(views.laneEditMode, 2);
    vst3::SetLaneEditMode(*core, 2);  // the same chip again switches off
    EXPECT_EQ(views.laneEditMode, 0);
    vst3::SetLaneEditMode(*core, 2);
    // Cell 4 on page 0 gives a length of 5, and the click uses the mode up. The next click, on
    // cell 9, finds the mode off, so the length stays 5 instead of becoming 10.
    vst3::SetLaneStepLength(*core, kLaneVelocity, 4);
    EXPECT_EQ(core->State().laneEditMode, 0);
    EXPECT_EQ(views.laneEditMode, 0);
    EXPECT_EQ(Lane(0, 0, kLaneVelocity).lastStep, 5);
    vst3::SetLaneStepLength(*core, kLaneVelocity, 9);
    EXPECT_EQ(Lane(0, 0, kLaneVelocity).lastStep, 5);
}

TEST_F(SequencerEditTest, SwapAndPasteMoveWholePatterns) {
    Pattern(0, 0).resolution = 108;
    Pattern(0, 5).direction = LaneDirection::kPingPong;
    const SequencerPattern first = Pattern(0, 0);
    const SequencerPattern sixth = Pattern(0, 5);
    vst3::SwapPatterns(*core, 5);
    EXPECT_EQ(Pattern(0, 0), sixth);
    EXPECT_EQ(Pattern(0, 5), first);
    core->State().patternClipboard = first;
    vst3::PasteHeldPattern(*core, 7);
    EXPECT_EQ(Pattern(0, 7), first);
    vst3::PasteHeldPattern(*core, 8);  // no ninth pattern
    EXPECT_EQ(Track(0).patterns.size(), 8u);
}

TEST_F(SequencerEditTest, ResettingATrackKeepsItsPatternCountAndClearsChordAndTargets) {
    // Five instead of the usual eight, so a reset that rebuilt the default count would fail.
    Track(3).patterns.resize(5);
    Lane(3, 4, kLaneGate).steps[2] = 1;
    Track(3).outputChord = {4, 7};
    Track(3).control_a_target = ControlTarget::kLpf;
    Track(3).control_b_target = ControlTarget::kPan;
    vst3::ResetTrackPatterns(*core, 3);
    EXPECT_EQ(Track(3).patterns, std::vector<SequencerPattern>(5, vst3::MakeDefaultPattern()));
    EXPECT_TRUE(Track(3).outputChord.empty());
    EXPECT_EQ(Track(3).control_a_target, ControlTarget::kOff);
    EXPECT_EQ(Track(3).control_b_target, ControlTarget::kOff);
    EXPECT_TRUE(core->CanUndo());
    vst3::ResetTrackPatterns(*core, 6);  // no seventh track: nothing
}

TEST(SequencerDefaults, NewDocumentHasSixNumberedColouredTracks) {
    // The track count is held between 1 and 6: 9 gives six tracks and 0, further down, gives one.
    const SequencerDocument document = vst3::MakeDefaultSequencerDocument(9);
    const std::int32_t colours[] = {0x5394A7, 0xA45B5E, 0x6EA49B, 0xAEA892, 0x887A96, 0xCBCACB};
    ASSERT_EQ(document.tracks.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const SequencerTrack& track = document.tracks[static_cast<std::size_t>(i)];
        EXPECT_EQ(track.name, "Track " + std::to_string(i + 1));
        EXPECT_EQ(track.midiOutputChannel, i + 1);
        EXPECT_EQ(track.accent_color, colours[i]);
        EXPECT_EQ(track.patterns, std::vector<SequencerPattern>(8, vst3::MakeDefaultPattern()));
        EXPECT_EQ(track.id.size(), 36u);
    }
    EXPECT_NE(document.tracks[0].id, document.tracks[1].id);
    EXPECT_EQ(document.chordPresets, std::vector<SequencerScene>(8));
    EXPECT_EQ(document.current_scene_index, 0);
    EXPECT_FALSE(document.current_track_pattern_indices.has_value());
    EXPECT_EQ(document.scene_launch_resolution, 1);
    EXPECT_EQ(document.pattern_launch_resolution, 1);
    EXPECT_EQ(document.swing_percent, 50);
    EXPECT_EQ(vst3::MakeDefaultSequencerDocument(0).tracks.size(), 1u);
    EXPECT_EQ(vst3::MakeDefaultTrack("T", 3, -1).accent_color, 0xCBCACB);
}

TEST(SequencerDefaults, StepLengthTextsAndBeatsAgreeOnUnknownCodes) {
    struct Case {
        std::int32_t code;
        const char* text;
        double beats;
    };
    // Codes with 100 added are dotted and with 200 added triplets: 116 is a sixteenth times 1.5,
    // so 0.375 beats, and 208 is an eighth times 2/3, a third of a beat. 212 has the triplet form,
    // but 12 is no known note value, so it falls back like the others.
    const Case cases[] = {
        {16, "1/16", 0.25},
        {116, "1/16D", 0.375},
        {208, "1/8T", 1.0 / 3.0},
        {108, "1/8D", 0.75},
        {204, "1/4T", 2.0 / 3.0},
        {1, "1/1", 4.0},
        {32, "1/32", 0.125},
        // Codes the sequencer does not know play, show and count as 1/16.
        {212, "1/16", 0.25},
        {-5, "1/16", 0.25},
        {0, "1/16", 0.25},
        {316, "1/16", 0.25},
        {12, "1/16", 0.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vst3::FormatStepLength(c.code), c.text) << c.code;
        EXPECT_DOUBLE_EQ(vst3::StepLengthInBeats(c.code), c.beats) << c.code;
    }
}

TEST(SequencerDefaults, LaunchLabelsAndNoteSplits) {
    EXPECT_EQ(vst3::LaunchResolutionLabel(1), "1 bar");
    EXPECT_EQ(vst3::LaunchResolutionLabel(4), "1/4");
    EXPECT_EQ(vst3::LaunchResolutionLabel(8), "1/8");
    EXPECT_EQ(vst3::LaunchResolutionLabel(16), "1/16");
    EXPECT_EQ(vst3::LaunchResolutionLabel(3), "1/16");
    struct Case {
        std::int32_t note, pitchClass, octave;
    };
    // Notes are measured from 60 and split with rounding down: 59 is -1, so pitch class 11 in
    // octave -1. Octaves are held to -3 to 3, so note 0, five octaves down, gives -3. The note is
    // first limited to 0 to 127: 200 gives 7 like 127, where its full 140 semitones would give 8.
    const Case cases[] = {{72, 0, 1}, {59, 11, -1}, {0, 0, -3}, {60, 0, 0}, {127, 7, 3}, {200, 7, 3}, {-4, 0, -3}};
    for (const Case& c : cases) {
        const vst3::SplitNoteResult split = vst3::SplitNote(c.note, 60);
        EXPECT_EQ(split.pitchClass, c.pitchClass) << c.note;
        EXPECT_EQ(split.octave, c.octave) << c.note;
    }
}

}  // namespace
}  // namespace zelk::test
