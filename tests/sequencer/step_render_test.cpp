/*
 * Drives one track through the two stages that turn steps into events. RenderStep reads the image
 * and adds notes, controllers or mutes to a StepBatch; Flush then applies the batch in beat order
 * to the PlayStates and pushes events to the queue. The play states remember sounding notes
 * between flushes, so note offs come either from later steps or from ProcessDueReleases. The batch
 * must be cleared before new steps are rendered, while the queue keeps collecting until it is
 * cleared itself.
 */
#include "engine/sequencer/step_render.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sequencer/step_timing.h"
#include "tests/sequencer/image_fixtures.h"

namespace zelk {
namespace {

// One track, sixteenth steps, every step gated with velocity 100 and length 50.
class StepRenderTest : public ::testing::Test {
protected:
    // Some tests call this again midway to drop sounding notes, queued events and all track edits
    // at once.
    void SetUp() override {
        image_ = test::NewImage();
        image_->notesPoolCount = 3;
        image_->notesPool[0] = 48;
        image_->notesPool[1] = 60;
        image_->notesPool[2] = 63;
        TrackImage& t = Track();
        for (int s = 0; s < 64; ++s) {
            t.gate[s] = 1;
            t.velocity[s] = 100;
            t.length[s] = 50;
            t.noteCount[s] = 1;
        }
        states_ = std::make_unique<PlayStates>();
        InitPlayStates(*states_);
        // A round gap makes legato note offs easy to predict: a hand-over at 0.25 ends the old
        // note at 0.26.
        states_->releaseGap = 0.01;
        batch_ = std::make_unique<StepBatch>();
        queue_ = std::make_unique<SequencerEventQueue>();
    }

    // RenderStep reads the image on each call, so edits made through this reference affect the
    // next rendered step.
    TrackImage& Track() { return image_->tracks[0]; }

    // Renders counters [from, to) at their sixteenth beats and flushes them.
    void Play(int from, int to, double barLength = 4.0) {
        // Only the batch is cleared. Events and sounding notes from an earlier Play stay, so a
        // test can play on in several calls.
        batch_->Clear();
        const double length = StepLength(Track().resolution);
        for (int c = from; c < to; ++c) RenderStep(*image_, 0, c, c * length, length, barLength, *batch_);
        // With a base beat of 0 the queued beats equal the step beats. Releases due after the
        // batch's last item stay pending.
        batch_->Flush(0.0, *states_, *queue_);
    }

    // The notes the step at counter 0 plays.
    std::vector<int> NotesOfStep() {
        batch_->Clear();
        RenderStep(*image_, 0, 0, 0.0, 0.25, 4.0, *batch_);
        // The batch's noteCount counts steps that sound, not single notes; the notes of a chord
        // are inside the one entry.
        if (batch_->noteCount == 0) return {};
        const StepNotes& s = batch_->notes[0];
        return std::vector<int>(s.notes, s.notes + s.noteCount);
    }

    // Returns copies, so results stay valid after the queue is cleared or replaced.
    std::vector<SequencerEvent> Events(std::uint8_t type) const {
        std::vector<SequencerEvent> out;
        for (int i = 0; i < queue_->count; ++i)
            if (queue_->events[i].type == type) out.push_back(queue_->events[i]);
        return out;
    }

    std::unique_ptr<SequencerImage> image_;
    std::unique_ptr<PlayStates> states_;
    std::unique_ptr<StepBatch> batch_;
    std::unique_ptr<SequencerEventQueue> queue_;
};

TEST_F(StepRenderTest, PoolNotesByFillMode) {
    struct Case {
        int fill;
        int value;
        std::vector<int> notes;
    };
    // With three pool notes, value 7 means index 1, two rounds up. Fill 2 adds an octave per
    // round, 60 + 24 = 84; fill 3 subtracts them, 60 - 24 = 36; fill 1 just wraps to 60; fill 0
    // plays nothing outside the pool. Value -1 wraps to the last note, 63, without an octave
    // shift. An unknown mode such as 9 acts like 1.
    const Case cases[] = {
        {2, 3, {60}}, {2, 4, {72}},  {2, 7, {84}}, {2, -1, {63}}, {3, 3, {36}}, {3, 4, {48}},
        {3, 7, {36}}, {3, -1, {63}}, {1, 3, {48}}, {1, 4, {60}},  {1, 7, {60}}, {1, -1, {63}},
        {0, 3, {}},   {0, 7, {}},    {0, -1, {}},  {0, 2, {63}},  {9, 4, {60}},
    };
    for (const Case& c : cases) {
        Track().fillMode = c.fill;
        Track().stepNotes[0][0] = c.value;
        EXPECT_EQ(NotesOfStep(), c.notes) << "fill " << c.fill << " value " << c.value;
    }
}

TEST_F(StepRenderTest, FixStepsOctavesAndRanges) {
    struct Case {
        const char* name;
        int fix, value, trackOctave, stepOctave, transpose, pool0;
        std::vector<int> notes;
    };
    // A fixed step plays 60 plus its value; otherwise the value picks a pool note. The step octave
    // is added before the range check, so 120 + 12 = 132 is skipped even though transpose -12
    // would bring it back. Track octave and transpose come after the check and are clamped: 120 +
    // 36 + 12 = 168 gives 127.
    const Case cases[] = {
        {"fix 0 plays 60", 1, 0, 0, 0, 0, 48, {60}},
        {"fix with both octaves", 1, 0, 1, 1, 0, 48, {84}},
        {"fix out of range", 1, 70, 0, 0, 0, 48, {}},
        {"pool 120 with step octave is skipped", 0, 0, 0, 1, -12, 120, {}},
        {"track octave clamps the result", 0, 0, 3, 0, 12, 120, {127}},
        {"transpose", 0, 0, 0, 0, -5, 48, {43}},
        {"huge fix value does not wrap", 1, 2147483647, 0, 0, 0, 48, {}},
        {"negative fix value", 1, -61, 0, 0, 0, 48, {}},
    };
    for (const Case& c : cases) {
        // Every case sets all six inputs, so nothing carries over from the case before.
        Track().fix[0] = c.fix;
        Track().stepNotes[0][0] = c.value;
        Track().octave = c.trackOctave;
        Track().octaveSteps[0] = c.stepOctave;
        Track().transpose = c.transpose;
        image_->notesPool[0] = c.pool0;
        EXPECT_EQ(NotesOfStep(), c.notes) << c.name;
    }
}

TEST_F(StepRenderTest, OutputChord) {
    Track().fix[0] = 1;
    Track().outputChordCount = 2;
    Track().outputChord[0] = 4;
    Track().outputChord[1] = 7;
    // The chord entries are intervals added to the played note: 60, 60 + 4 and 60 + 7.
    EXPECT_EQ(NotesOfStep(), (std::vector<int>{60, 64, 67}));
    Track().noteCount[0] = 2;
    Track().stepNotes[0][1] = 4;
    // The second note is 64 and brings 68 and 71. 64 is already there from the first note's chord,
    // so it appears once.
    EXPECT_EQ(NotesOfStep(), (std::vector<int>{60, 64, 67, 68, 71}));
    // Seventeen notes at most.
    Track().outputChordCount = 16;
    for (int k = 0; k < 16; ++k) Track().outputChord[k] = k + 1;
    Track().noteCount[0] = 17;
    // Base notes run from 40 to 72. With 16 intervals each they offer far more than 17 different
    // notes, so the limit is what ends the list.
    for (int j = 0; j < 17; ++j) Track().stepNotes[0][j] = -20 + 2 * j;
    EXPECT_EQ(NotesOfStep().size(), 17u);
    Track().outputChord[0] = 2147483647;  // 64-bit sum, clamped to 127
    Track().outputChordCount = 1;
    Track().noteCount[0] = 1;
    // The loop above left -20 here; 0 brings the base note back to 60.
    Track().stepNotes[0][0] = 0;
    EXPECT_EQ(NotesOfStep(), (std::vector<int>{60, 127}));
}

TEST_F(StepRenderTest, GateVelocityAndControllerLanes) {
    Track().ccA[0] = EncodeCcLaneValue(5, 40);
    Track().controlATarget = 5;
    // Either a closed gate or velocity 0 silences the notes, but the controller lane still sends
    // its value.
    for (const auto& [gate, velocity] : {std::pair{0, 100}, std::pair{1, 0}}) {
        Track().gate[0] = gate;
        Track().velocity[0] = velocity;
        batch_->Clear();
        RenderStep(*image_, 0, 0, 0.0, 0.25, 4.0, *batch_);
        EXPECT_EQ(batch_->noteCount, 0);
        EXPECT_EQ(batch_->controllerCount, 1);
    }
}

TEST_F(StepRenderTest, LaneControllerCoding) {
    const struct {
        int lane;
        int controller;
        // The lane value plus 100 is spread over two controllers. Up to 127 it goes to the target
        // itself, so 27 gives 127. Above that, 128 is subtracted and the controller is 64 higher,
        // so 100 gives 200 - 128 = 72.
        int value;
    } cases[] = {{-100, 7, 0}, {27, 7, 127}, {28, 7 + 64, 0}, {100, 7 + 64, 72}, {0, 7, 100}};
    Track().controlATarget = 7;
    for (const auto& c : cases) {
        Track().ccA[0] = EncodeCcLaneValue(7, c.lane);
        batch_->Clear();
        RenderStep(*image_, 0, 0, 0.0, 0.25, 4.0, *batch_);
        ASSERT_EQ(batch_->controllerCount, 1);
        EXPECT_EQ(batch_->controllers[0].controller, c.controller) << c.lane;
        EXPECT_EQ(batch_->controllers[0].value, c.value) << c.lane;
    }
    // Target 0 encodes to 0 whatever the lane value.
    EXPECT_EQ(EncodeCcLaneValue(0, 50), 0);
    EXPECT_EQ(EncodeCcLaneValue(3, 500), 201);
    // Writing the field directly bypasses the encoder's limit, so RenderStep has to limit the
    // value itself.
    Track().ccA[0] = 999;  // counts as 201
    batch_->Clear();
    RenderStep(*image_, 0, 0, 0.0, 0.25, 4.0, *batch_);
    EXPECT_EQ(batch_->controllers[0].value, 72);
}

TEST_F(StepRenderTest, BarConditions) {
    // Sixteen sixteenths make a 4/4 bar; step 0 of each bar, 12 bars.
    const struct {
        int p;
        std::vector<int> bars;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {1, {0, 2, 4, 6, 8, 10}},
        {2, {1, 3, 5, 7, 9, 11}},
        {3, {0, 4, 8}},
        {4, {1, 5, 9}},
        {5, {2, 6, 10}},
        {6, {3, 7, 11}},
        {9, {3, 7, 11}},
    };
    // Condition 0 plays in every bar, 1 in even and 2 in odd bars, counting from 0. Conditions 3
    // to 6 play one bar in four: for 5 that is each bar with remainder 2. Larger values count as
    // 6.
    for (const auto& c : cases) {
        Track().probability[0] = c.p;
        std::vector<int> bars;
        for (int bar = 0; bar < 12; ++bar) {
            batch_->Clear();
            // Counters 0, 16, 32 and so on must all read lane step 0, where the tested condition
            // is set.
            RenderStep(*image_, 0, bar * 16, bar * 4.0, 0.25, 4.0, *batch_);
            if (batch_->noteCount == 1) bars.push_back(bar);
        }
        EXPECT_EQ(bars, c.bars) << "p " << c.p;
    }
}

TEST_F(StepRenderTest, GateLengths) {
    const struct {
        int length;
        double release;
    } cases[] = {{50, 0.125}, {0, 0.0025}, {100, 0.25}};
    for (const auto& c : cases) {
        // A fresh queue and fresh play states leave exactly one note off to find in each case.
        SetUp();
        Track().length[0] = c.length;
        Play(0, 1);
        // Nothing follows the step in the batch, so its note off appears only when releases up to
        // beat 10 are asked for.
        ProcessDueReleases(*states_, 0, 10.0, kNoFloorBeat, *queue_);
        const auto offs = Events(kSeqNoteOff);
        ASSERT_EQ(offs.size(), 1u);
        EXPECT_NEAR(offs[0].beat, c.release, 1e-12) << c.length;
    }
}

TEST_F(StepRenderTest, TieHoldsUntilRetrigger) {
    Track().tie[0] = 1;
    // Step 1's own release at 0.375 is not requested here, which is why two note ons meet a single
    // note off.
    Play(0, 2);
    // Step 0 sounds until step 1 retriggers it at 0.25.
    const auto ons = Events(kSeqNoteOn), offs = Events(kSeqNoteOff);
    ASSERT_EQ(ons.size(), 2u);
    ASSERT_EQ(offs.size(), 1u);
    EXPECT_DOUBLE_EQ(offs[0].beat, 0.25);
    EXPECT_EQ(offs[0].data1, 48);
    // The retrigger's note off precedes its note on.
    EXPECT_EQ(queue_->events[1].type, kSeqNoteOff);
}

TEST_F(StepRenderTest, LegatoHandOver) {
    // Fixed steps make the values offsets from 60, independent of the pool.
    Track().fix[0] = Track().fix[1] = 1;
    Track().tie[0] = 2;
    Track().noteCount[0] = 2;  // 60, 64
    Track().stepNotes[0][1] = 4;
    Track().noteCount[1] = 2;  // 64, 67
    Track().stepNotes[1][0] = 4;
    Track().stepNotes[1][1] = 7;
    Play(0, 2);
    // Step 1's gate ends after the last flushed item, so its note offs have to be fetched here.
    ProcessDueReleases(*states_, 0, 10.0, kNoFloorBeat, *queue_);
    std::vector<std::pair<int, double>> ons, offs;
    for (const auto& e : Events(kSeqNoteOn)) ons.push_back({e.data1, e.beat});
    for (const auto& e : Events(kSeqNoteOff)) offs.push_back({e.data1, e.beat});
    // 64 belongs to both steps and gets no second note on; only 67 is new at 0.25.
    EXPECT_EQ(ons, (std::vector<std::pair<int, double>>{{60, 0.0}, {64, 0.0}, {67, 0.25}}));
    // 60 stops one release gap after the new step; 64 is never cut; then step 1's gate ends.
    ASSERT_EQ(offs.size(), 3u);
    EXPECT_EQ(offs[0].first, 60);
    EXPECT_NEAR(offs[0].second, 0.26, 1e-12);
    EXPECT_EQ(offs[1].first, 64);
    EXPECT_EQ(offs[2].first, 67);
    // The shared 64 takes over step 1's gate: 0.25 + 0.125 = 0.375.
    EXPECT_NEAR(offs[1].second, 0.375, 1e-12);
}

TEST_F(StepRenderTest, PortamentoAroundTiedSteps) {
    Track().portamentoCC = 65;
    Track().portamentoOnValue = 127;
    Track().portamentoOffValue = 0;
    Track().tie[0] = 2;
    Play(0, 2);
    ProcessDueReleases(*states_, 0, 10.0, kNoFloorBeat, *queue_);
    const auto ccs = Events(kSeqController);
    ASSERT_EQ(ccs.size(), 2u);
    EXPECT_EQ(ccs[0].data1, 65);
    EXPECT_EQ(ccs[0].data2, 127);
    // The switch-on goes out a tenth of a step before the step after the tie, 0.25 - 0.025. The
    // switch-off comes the same distance before the step after that, 0.5 - 0.025.
    EXPECT_NEAR(ccs[0].beat, 0.225, 1e-12);
    EXPECT_EQ(ccs[1].data2, 0);
    EXPECT_NEAR(ccs[1].beat, 0.475, 1e-12);
    EXPECT_EQ(ccs[0].flags & kSeqEventLaneController, 0);

    // Stopped while portamento is on: the switch-off goes out at once.
    SetUp();
    Track().portamentoCC = 65;
    // Tying step 1 as well keeps portamento on beyond the stop at 0.4.
    Track().tie[0] = Track().tie[1] = 2;
    Play(0, 2);
    ProcessDueReleases(*states_, 0, 0.3, kNoFloorBeat, *queue_);
    // Drops the switch-on already sent, so the only controller left to find is the one sent by
    // ReleaseTrack.
    queue_->Clear();
    ReleaseTrack(*states_, 0, 0.4, *queue_);
    const auto stop = Events(kSeqController);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].data1, 65);
    EXPECT_EQ(stop[0].data2, 0);
}

TEST_F(StepRenderTest, MutedTrackFallsSilentAtItsNextStep) {
    Track().tie[0] = 1;
    Play(0, 1);
    Track().muted = 1;
    // Step 1 ends the held note at 0.25. Step 2 is muted too but finds nothing sounding, so no
    // second note off follows.
    Play(1, 3);
    EXPECT_EQ(Events(kSeqNoteOn).size(), 1u);
    const auto offs = Events(kSeqNoteOff);
    ASSERT_EQ(offs.size(), 1u);
    EXPECT_DOUBLE_EQ(offs[0].beat, 0.25);
}

TEST_F(StepRenderTest, FlushOrderAtEqualBeats) {
    StepNotes held;
    held.noteCount = 1;
    held.notes[0] = 40;
    // A tied note has no gate end of its own, so the mute is what must stop it.
    held.tie = 1;
    StartStepNotes(*states_, held, *queue_);
    queue_->Clear();
    StepBatch& b = *batch_;
    b.Clear();
    StepNotes n;
    n.beat = 1.0;
    n.noteCount = 1;
    n.notes[0] = 50;
    n.gateLength = 0.1;
    // Items are added in a different order from the expected output, so passing depends on Flush
    // ordering them.
    b.AddNotes(n);
    b.AddController({1.0, 0, 0, 3, 9});
    b.AddController({1.5, 0, 0, 4, 9});
    b.AddMute({1.0, 0});
    // The base beat is added to every item: 1.0 becomes 3.0, and the release 0.1 later falls at
    // 3.1, ahead of the controller at 3.5.
    b.Flush(2.0, *states_, *queue_);
    // Mute (its note off), the controller, the notes, their due release, the later controller.
    ASSERT_EQ(queue_->count, 5);
    EXPECT_EQ(queue_->events[0].type, kSeqNoteOff);
    EXPECT_EQ(queue_->events[0].data1, 40);
    EXPECT_DOUBLE_EQ(queue_->events[0].beat, 3.0);
    EXPECT_EQ(queue_->events[1].type, kSeqController);
    EXPECT_EQ(queue_->events[1].data1, 3);
    EXPECT_EQ(queue_->events[1].flags & kSeqEventLaneController, kSeqEventLaneController);
    EXPECT_EQ(queue_->events[2].type, kSeqNoteOn);
    EXPECT_EQ(queue_->events[3].type, kSeqNoteOff);
    EXPECT_DOUBLE_EQ(queue_->events[3].beat, 3.1);
    EXPECT_EQ(queue_->events[4].data1, 4);
    EXPECT_DOUBLE_EQ(queue_->events[4].beat, 3.5);
}

TEST_F(StepRenderTest, LastStepsAboveTheLaneAreBounded) {
    // The lanes hold 64 steps, so these lengths have to be brought into 1 to 64 before they are
    // used as wrap points.
    Track().gateLastStep = 1000;
    Track().notesLastStep = -4;
    Track().velocityLastStep = 65;
    Track().direction = 99;
    batch_->Clear();
    for (int c = 0; c < 200; ++c) RenderStep(*image_, 0, c, c * 0.25, 0.25, 4.0, *batch_);
    // All 200 steps sound, but the batch holds 128 note entries; the other 72 are dropped and
    // flagged.
    EXPECT_EQ(batch_->noteCount, 128);
    EXPECT_TRUE(batch_->overflow);
    // Valid tracks are 0 to 5. Nothing is checked afterwards; the call just has to return without
    // touching a seventh track.
    RenderStep(*image_, 6, 0, 0.0, 0.25, 4.0, *batch_);  // no such track
}

TEST_F(StepRenderTest, QueueOverflowIsFlagged) {
    // The three extra events are dropped, and the flag stays set until Clear.
    for (int i = 0; i < kSeqEventQueueSize + 3; ++i) queue_->Push({0.0, 0, kSeqNoteOn, 0, 60, 1, 0});
    EXPECT_EQ(queue_->count, kSeqEventQueueSize);
    EXPECT_TRUE(queue_->overflow);
    queue_->Clear();
    EXPECT_FALSE(queue_->overflow);
}

}  // namespace
}  // namespace zelk
