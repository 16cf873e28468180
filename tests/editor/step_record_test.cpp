// Step recording over a transport the test sets: where a played note
// lands, when a note ahead of the song position is written, what the MIDI
// step takes from the engine's queue, and the flushes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/editor/sequencer_edit_fixture.h"
#include "ui/editor/step_record.h"

namespace zelk::test {
namespace {

// Members are public because the lambdas in the case tables reach them through a StepRecordTest
// reference, which protected access would refuse.
class StepRecordTest : public SequencerEditTest {
public:
    // Every test starts with the transport running and step recording switched on by one toggle,
    // so a further toggle switches it off.
    StepRecordTest() {
        transport.playing = true;
        vst3::ToggleStepRecord(*core);
    }
    const SequencerLane& Lane0(int type) { return Lane(0, 0, type); }
    // Plays a note at a song position counted in quarter notes, so a 1/16 step is 0.25 long.
    // Channels count from 1. The transport is not moved: a test sets its position first, because
    // that decides whether the note is written now or waits.
    void Play(std::int32_t note, double time, std::int32_t channel = 1, std::int32_t velocity = 90) {
        vst3::StepRecordNote(*core, note, velocity, channel, time);
    }
    bool Gate(int step) { return Lane0(kLaneGate).steps[static_cast<std::size_t>(step)] == 1; }
};

// A step counter is the distance from the anchor divided by the step length, rounded to the
// nearest: 4.2 / 0.25 = 16.8 gives 17. Its remainder by the gate lane's length is the step, so 17
// is step 1 of 16. Backward with eight steps, 17 leaves 1 and counts from the end: 7 - 1 = 6. With
// the anchor at 2.0, 2.1 / 0.25 = 8.4 gives step 8.
TEST_F(StepRecordTest, NotesLandOnTheNearestStepOfThePatternsGrid) {
    struct Case {
        const char* name;
        std::int32_t note;
        double position;  // the song position, also the note's time
        double anchor;    // where the sequencer counts from
        std::int32_t resolution;
        // The length of the gate lane sets how many steps the counter wraps around, not a length
        // kept by the pattern as a whole.
        std::int32_t gateSteps;
        LaneDirection direction;
        int step;
        // The pitch is split into the remainder by 12 and an octave relative to note 60: 59 gives
        // 11 and -1, 72 gives 0 and 1. Note 0 would come to -5 and is held at -3.
        std::int32_t pitchClass, octave;
        bool waits;  // its step starts after the position
    };
    const Case cases[] = {
        {"1/16 at 4.1 is counter 16", 72, 4.1, 0.0, 16, 16, LaneDirection::kForward, 0, 0, 1, false},
        {"1/16 at 4.2 is counter 17, at 4.25", 59, 4.2, 0.0, 16, 16, LaneDirection::kForward, 1, 11, -1, true},
        {"eight steps forward", 60, 4.2, 0.0, 16, 8, LaneDirection::kForward, 1, 0, 0, true},
        {"eight steps backward", 60, 4.2, 0.0, 16, 8, LaneDirection::kBackward, 6, 0, 0, true},
        {"the anchor moves the count", 64, 4.1, 2.0, 16, 16, LaneDirection::kForward, 8, 4, 0, false},
        {"1/8 steps", 0, 4.1, 0.0, 8, 16, LaneDirection::kForward, 8, 0, -3, false},
        {"an unknown code counts as 1/16", 62, 4.1, 0.0, 212, 16, LaneDirection::kForward, 0, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a default pattern and an empty waiting list, so a gate found later
        // comes from this case's note.
        Pattern(0, 0) = vst3::MakeDefaultPattern();
        Pattern(0, 0).resolution = c.resolution;
        Pattern(0, 0).direction = c.direction;
        Pattern(0, 0).lanes[kLaneGate].lastStep = c.gateSteps;
        core->State().pendingStepRecords.clear();
        transport.songPosition = c.position;
        transport.sequencePosition = c.anchor;
        Play(c.note, c.position);
        // A note rounded up to a step that has not begun stays in the waiting list with that
        // step's start as its time. Moving the song position exactly there and processing once has
        // to write it.
        if (c.waits) {
            ASSERT_EQ(core->State().pendingStepRecords.size(), 1u);
            EXPECT_FALSE(Gate(c.step));
            transport.songPosition = core->State().pendingStepRecords[0].time;
            vst3::ProcessPendingStepRecord(*core, false);
            EXPECT_TRUE(core->State().pendingStepRecords.empty());
        }
        EXPECT_TRUE(Gate(c.step));
        // One note fills five lanes at the same step: gate, pitch class, octave, velocity and fix.
        EXPECT_EQ(Lane0(kLaneNotes).steps[static_cast<std::size_t>(c.step)], c.pitchClass);
        EXPECT_EQ(Lane0(kLaneOctave).steps[static_cast<std::size_t>(c.step)], c.octave);
        EXPECT_EQ(Lane0(kLaneVelocity).steps[static_cast<std::size_t>(c.step)], 90);
        EXPECT_EQ(Lane0(kLaneFix).steps[static_cast<std::size_t>(c.step)], 1);
    }
}

// The start of the step is inclusive: at 4.24 the note still waits, at 4.25 it is written. The
// late write is an edit like any other and can be undone.
TEST_F(StepRecordTest, AWaitingNoteIsWrittenWhenItsStepBegins) {
    transport.songPosition = 4.2;
    Play(64, 4.2);
    EXPECT_DOUBLE_EQ(core->State().pendingStepRecords.at(0).time, 4.25);
    transport.songPosition = 4.24;
    vst3::ProcessPendingStepRecord(*core, false);
    EXPECT_FALSE(Gate(1));
    transport.songPosition = 4.25;
    vst3::ProcessPendingStepRecord(*core, false);
    EXPECT_TRUE(Gate(1));
    EXPECT_TRUE(core->CanUndo());
}

// Notes that wait for a position the song may no longer reach are written at once and not lost.
// Each cause below has to flush both notes and leave the list empty.
TEST_F(StepRecordTest, JumpsStopsAndSwitchingOffWriteEverythingThatWaits) {
    struct Case {
        const char* name;
        std::function<void(StepRecordTest&)> cause;
    };
    const Case cases[] = {
        {"the host loops back",
         [](StepRecordTest& t) {
             // Going from 8.0 to 8.1 is ordinary progress before either step begins, so both notes
             // stay. Only the drop from 8.1 to 0.5 counts as a jump, which is found by comparing
             // with the last position seen.
             t.transport.songPosition = 8.1;
             vst3::ProcessPendingStepRecord(*t.core, false);
             EXPECT_EQ(t.core->State().pendingStepRecords.size(), 2u);
             t.transport.songPosition = 0.5;
             vst3::ProcessPendingStepRecord(*t.core, false);
         }},
        {"the transport stops",
         [](StepRecordTest& t) {
             t.transport.playing = false;
             vst3::ProcessPendingStepRecord(*t.core, false);
         }},
        {"step recording is switched off",
         [](StepRecordTest& t) {
             vst3::ToggleStepRecord(*t.core);
             EXPECT_EQ(t.messages.statusValue, "OFF");
             EXPECT_FALSE(t.views.stepRecordShown);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The causes leave the transport stopped or recording off, so everything they change is
        // set up again before the next case.
        Pattern(0, 0) = vst3::MakeDefaultPattern();
        if (!core->State().stepRecordOn) vst3::ToggleStepRecord(*core);
        transport.playing = true;
        transport.songPosition = 8.0;
        // Makes 8.0 the last position seen before the notes are queued, so that what follows is
        // judged against it and not against the previous case.
        vst3::ProcessPendingStepRecord(*core, false);
        Play(60, 8.2);   // step 1 at 8.25
        Play(62, 8.45);  // step 2 at 8.5
        ASSERT_EQ(core->State().pendingStepRecords.size(), 2u);
        c.cause(*this);
        EXPECT_TRUE(core->State().pendingStepRecords.empty());
        EXPECT_TRUE(Gate(1));
        EXPECT_TRUE(Gate(2));
        // Note 62 has pitch class 2, so the second note went to its own step.
        EXPECT_EQ(Lane0(kLaneNotes).steps[2], 2);
    }
}

// Switching on must clear the remembered position. If 100 were still remembered, 4.21 would look
// like a jump back and the note waiting for 4.25 would be flushed too early.
TEST_F(StepRecordTest, StartingAgainForgetsTheLastPositionSeen) {
    transport.songPosition = 100.0;
    Play(60, 100.2);
    vst3::ToggleStepRecord(*core);  // off: written, position 100 seen
    // The note at 100.2 rounds to counter 401, which is step 1 again. The pattern is replaced so
    // that its gate does not disturb the check on step 1 below.
    Pattern(0, 0) = vst3::MakeDefaultPattern();
    transport.songPosition = 4.0;
    vst3::ToggleStepRecord(*core);
    EXPECT_EQ(messages.statusName, "STEP REC");
    EXPECT_EQ(messages.statusValue, "ON");
    EXPECT_TRUE(views.stepRecordShown);
    Play(60, 4.2);
    transport.songPosition = 4.21;
    vst3::ProcessPendingStepRecord(*core, false);
    EXPECT_FALSE(Gate(1)) << "an old position made this look like a jump back";
    EXPECT_EQ(core->State().pendingStepRecords.size(), 1u);
}

// Each case breaks one condition for recording and leaves the others met. The loop restores all of
// them first, so no case inherits the previous one's change.
TEST_F(StepRecordTest, NotesThatDoNotApplyAreDropped) {
    struct Case {
        const char* name;
        std::function<void(StepRecordTest&)> setUp;
    };
    const Case cases[] = {
        {"another channel", [](StepRecordTest& t) { t.Track(0).midiOutputChannel = 3; }},
        {"the sequencer off", [](StepRecordTest& t) { t.core->Document().useSequencer = false; }},
        {"no sequencer document", [](StepRecordTest& t) { t.core->Document().sequencerAttached = false; }},
        {"a silent gate lane", [](StepRecordTest& t) { t.Lane(0, 0, kLaneGate).lastStep = 0; }},
        {"step recording off", [](StepRecordTest& t) { vst3::ToggleStepRecord(*t.core); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern(0, 0) = vst3::MakeDefaultPattern();
        Track(0).midiOutputChannel = 1;
        core->Document().useSequencer = true;
        core->Document().sequencerAttached = true;
        if (!core->State().stepRecordOn) vst3::ToggleStepRecord(*core);
        c.setUp(*this);
        transport.songPosition = 4.0;
        // Step 0 starts exactly at 4.0, so an accepted note would be written immediately. The
        // closed gate and the empty list together show a note that was dropped and not one that
        // waits.
        Play(60, 4.0);
        // The document is attached again before the lane is read back, since one of the cases
        // detached it.
        core->Document().sequencerAttached = true;
        EXPECT_FALSE(Gate(0));
        EXPECT_TRUE(core->State().pendingStepRecords.empty());
    }
}

// A pad press needs a sample in its slot and a running transport. The empty slot is tested first
// because it has to stay silent even while the transport is stopped.
TEST_F(StepRecordTest, APadPressWithTheTransportStoppedAsksForTheTransport) {
    core->Document().samplerDocument.slots[0].sample_data = MonoWav(std::vector<std::int16_t>(64, 1000), 32000);
    transport.playing = false;
    // Switching recording on in the constructor left a status text behind; clearing it lets the
    // next check prove that nothing new was shown.
    messages.statusValue.clear();
    vst3::StepRecordFromPad(*core, 1, 60, 1);  // an empty slot records nothing and says nothing
    EXPECT_EQ(messages.statusValue, "");
    vst3::StepRecordFromPad(*core, 0, 60, 1);
    EXPECT_EQ(messages.statusName, "STEP REC");
    EXPECT_EQ(messages.statusValue, "WAIT FOR TRANSPORT");
    EXPECT_FALSE(Gate(0));
    transport.playing = true;
    transport.songPosition = 2.0;
    vst3::StepRecordFromPad(*core, 0, 60, 1);
    // 2.0 / 0.25 = 8, so the press lands on step 8 at once. The pad call passes no velocity, and
    // 100 is recorded.
    EXPECT_TRUE(Gate(8));
    EXPECT_EQ(Lane0(kLaneVelocity).steps[8], 100);
}

// A step keeps its chord in stepNotes and repeats the first note in steps. Recording has to change
// both: 4 becomes 0 in each, while 7 and 11 stay in the chord.
TEST_F(StepRecordTest, ARecordedPitchReplacesTheChordsFirstNote) {
    Lane(0, 0, kLaneNotes).stepNotes[0] = {4, 7, 11};
    Lane(0, 0, kLaneNotes).steps[0] = 4;
    transport.songPosition = 0.0;
    Play(60, 0.0);
    EXPECT_EQ(Lane0(kLaneNotes).stepNotes[0], (std::vector<std::int32_t>{0, 7, 11}));
    EXPECT_EQ(Lane0(kLaneNotes).steps[0], 0);
}

// The queued events hold status, two data bytes and a time. The low four bits of the status count
// channels from 0, so 0x91 is channel 2. A poll empties the whole queue, whether or not an event
// is recorded.
TEST_F(StepRecordTest, TheMidiStepTakesNoteOnsOnlyAndDrainsTheQueue) {
    transport.songPosition = 4.0;
    transport.midi = {
        {0x90, 64, 0, 4.0},     // a note-on at velocity 0 is a note-off
        {0x80, 62, 64, 4.0},    // note-off
        {0xB0, 7, 100, 4.0},    // a controller
        {0x91, 65, 100, 4.0},   // channel 2: not the track's
        {0x90, 67, 110, 4.25},  // step 17, waits for 4.25
        {0x90, 72, 80, 4.0},    // step 16
    };
    vst3::PollStepRecordInput(*core);
    EXPECT_TRUE(transport.midi.empty());
    EXPECT_TRUE(Gate(0));
    EXPECT_EQ(Lane0(kLaneNotes).steps[0], 0);
    EXPECT_EQ(Lane0(kLaneOctave).steps[0], 1);
    EXPECT_EQ(Lane0(kLaneVelocity).steps[0], 80);
    EXPECT_FALSE(Gate(1));
    // This poll finds an empty queue; it still has to write the note that was waiting for 4.25.
    // Note 67 gives pitch class 7.
    transport.songPosition = 4.26;
    vst3::PollStepRecordInput(*core);
    EXPECT_TRUE(Gate(1));
    EXPECT_EQ(Lane0(kLaneNotes).steps[1], 7);
    for (int step = 2; step < 64; ++step) EXPECT_FALSE(Gate(step)) << step;

    // Notes played while recording is off are removed unrecorded, or they would turn up once it is
    // switched on again. Position 5.0 is counter 20, which would have been step 4.
    vst3::ToggleStepRecord(*core);  // off: the queue is still drained
    transport.midi = {{0x90, 60, 100, 5.0}};
    vst3::PollStepRecordInput(*core);
    EXPECT_TRUE(transport.midi.empty());
    EXPECT_FALSE(Gate(4));
}

}  // namespace
}  // namespace zelk::test
