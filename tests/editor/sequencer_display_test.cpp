// What the sequencer panel shows, worked out without a window: lane values
// as the engine plays them, the readouts' texts, content marks, the bar
// counter, the play position on a page and a pending launch's progress.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/image_builder.h"
#include "tests/editor/sequencer_panel_fixture.h"
#include "ui/editor/sequencer_display.h"

namespace zelk::test {
namespace {

using namespace zelk::vst3;

// Checks the functions that turn sequencer state into what the panel shows, with no engine, window
// or editor core running. Most inputs are tables of cases walked by one loop, with the case's
// values or name attached so a failure says which row broke. Lane values take the longer path: a
// document is edited, compiled by BuildSequencerImage and then read back from the image, so clamps
// made while compiling are part of what is checked. The counter and launch functions take plain
// numbers, and their edge rows pin what is shown when there is no usable position: an empty text,
// -1 or no page.
TEST(SequencerDisplay, StepReadoutsNameProbabilityConditionsAndShowOtherValuesAsNumbers) {
    const struct {
        int lane;
        std::int32_t value;
        const char* text;
    } cases[] = {
        {kLaneProbability, 0, "1/1"}, {kLaneProbability, 1, "1/2"}, {kLaneProbability, 2, "2/2"},
        {kLaneProbability, 3, "1/4"}, {kLaneProbability, 6, "4/4"}, {kLaneProbability, 7, "7"},
        {kLaneProbability, -1, "-1"}, {kLaneNotes, -12, "-12"},     {kLaneVelocity, 75, "75"},
        {kLaneCcA, 0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(StepValueLabel(c.lane, c.value), c.text) << c.lane << " " << c.value;
    // A label's place in the list is the stored value it names, so 3 is "1/4" and 6 is "4/4". The
    // values 7 and -1 above fall outside these seven entries and are shown as plain numbers
    // instead.
    EXPECT_EQ(LaneValueLabels(kLaneProbability),
              (std::vector<std::string>{"1/1", "1/2", "2/2", "1/4", "2/4", "3/4", "4/4"}));
    EXPECT_TRUE(LaneValueLabels(kLaneNotes).empty());
}

TEST(SequencerDisplay, LaneShapesAndLabels) {
    // Runs over all lanes, so a lane added below kLaneCount is expected to be neither bipolar nor
    // discrete until it is named in these two conditions.
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const bool bipolar = lane == kLaneNotes || lane == kLaneOctave || lane == kLaneCcA || lane == kLaneCcB;
        const bool discrete = lane == kLaneNotes || lane == kLaneFix || lane == kLaneProbability;
        EXPECT_EQ(IsBipolarLane(lane), bipolar) << lane;
        EXPECT_EQ(IsDiscreteLane(lane), discrete) << lane;
    }
    for (const LaneChipRow& row : kLaneChipTable) EXPECT_NE(row.lane, kLaneFix);
    EXPECT_EQ(ControlTargetLabel(ControlTarget::kLoopMode), "LOOP MODE");
    EXPECT_EQ(ControlTargetLabel(ControlTarget::kFine), "FINE");
    // A target value that has no label falls back to "OFF"; the direction 99 below likewise gets a
    // fallback symbol rather than failing.
    EXPECT_EQ(ControlTargetLabel(static_cast<ControlTarget>(40)), "OFF");
    EXPECT_EQ(kControlTargetLabels[4].target, ControlTarget::kLoopMode) << "the menu's order";
    EXPECT_EQ(DirectionSymbol(static_cast<std::int32_t>(LaneDirection::kPingPong)), "\u27F7");
    EXPECT_EQ(DirectionSymbol(99), "\u21FE");
}

TEST(SequencerDisplay, LaneValuesComeFromTheCompiledImage) {
    SequencerDocument document = SixTrackSequencer();
    SequencerTrack& track = document.tracks[0];
    SequencerPattern& pattern = track.patterns[0];
    // Replacing the whole lane with zeros makes the untouched steps known, which is why step 0 can
    // be expected to read 0 further down.
    pattern.lanes[kLaneCcA].steps = std::vector<std::int32_t>(kLaneStepCount, 0);
    pattern.lanes[kLaneCcA].steps[1] = -100;
    pattern.lanes[kLaneCcA].steps[2] = 100;
    pattern.lanes[kLaneCcA].steps[3] = 250;  // clamped by the image
    pattern.lanes[kLaneCcB].steps[1] = 40;
    pattern.lanes[kLaneVelocity].steps[5] = 300;
    pattern.lanes[kLaneNotes].lastStep = 20;
    // Set on the gate lane alone; the fix lane is left untouched, so reading step 9 through
    // kLaneFix must find this 1.
    pattern.lanes[kLaneGate].steps[9] = 1;
    track.control_a_target = ControlTarget::kLpf;  // B stays off
    PatternChoice choice;
    // The image, not the document, is what the panel reads: 250 and 300 stay in the document and
    // arrive here as 100 and 127.
    const SequencerImage image = BuildSequencerImage(document, choice, kTrackCount);
    const TrackImage& compiled = image.tracks[0];

    const auto ccA = LaneDisplayValues(compiled, kLaneCcA);
    EXPECT_EQ(ccA[0], 0);
    EXPECT_EQ(ccA[1], -100);
    EXPECT_EQ(ccA[2], 100);
    EXPECT_EQ(ccA[3], 100);
    const auto ccB = LaneDisplayValues(compiled, kLaneCcB);
    EXPECT_EQ(ccB[1], 0) << "the target is off: nothing shows";
    EXPECT_EQ(LaneDisplayValues(compiled, kLaneVelocity)[5], 127);
    EXPECT_EQ(ImageTrackLane(compiled, kLaneNotes).stepCount, 20);
    EXPECT_EQ(ImageTrackLane(compiled, kLaneFix).values[9], 1) << "lanes without their own show the gate lane";

    // Stored controller steps: 0 none, 1..201 the value plus 101.
    TrackImage raw = compiled;
    // The lane needs some target, because a controller lane whose target is off reads 0 at each
    // step, as ccB did above.
    raw.controlBTarget = 3;
    const std::int32_t stored[] = {0, 1, 101, 201};
    const std::int32_t shown[] = {0, -100, 0, 100};
    // Writes the stored codes straight into the image, past the builder, to pin the decoding
    // itself: 1 - 101 = -100 and 201 - 101 = 100. Code 0, no value, and code 101, the value 0,
    // both show as 0.
    for (int i = 0; i < 4; ++i) raw.ccB[i] = stored[i];
    const auto values = LaneDisplayValues(raw, kLaneCcB);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], shown[i]) << stored[i];
}

TEST(SequencerDisplay, ContentMarks) {
    struct Case {
        const char* name;
        int lane;
        std::int32_t value;
        int step;
        // A count of steps, not an index: with 16, steps 0 to 15 are inside, so the gate on step
        // 20 leaves the pattern empty.
        std::int32_t lastStep;
        bool empty;
    };
    const Case cases[] = {
        {"a gate inside the length", kLaneGate, 1, 3, 16, false},
        {"a gate past the length", kLaneGate, 1, 20, 16, true},
        {"a raised controller step", kLaneCcA, 5, 0, 16, false},
        {"a lowered controller step only", kLaneCcB, -5, 0, 16, true},
        {"velocity alone", kLaneVelocity, 3, 0, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pattern for each row, so the single step written below is the only difference
        // from the defaults.
        SequencerPattern pattern = PlainPattern();
        SequencerLane& lane = pattern.lanes[static_cast<std::size_t>(c.lane)];
        lane.steps[static_cast<std::size_t>(c.step)] = c.value;
        lane.lastStep = c.lastStep;
        EXPECT_EQ(IsPatternEmpty(pattern), c.empty);
    }
    SequencerPattern shortLane = PlainPattern();
    shortLane.lanes[kLaneGate].steps = {0, 1};
    shortLane.lanes[kLaneGate].lastStep = 64;  // counts only the stored steps
    EXPECT_FALSE(IsPatternEmpty(shortLane));
    // The last step is still 64 while one step is stored, so the check has to stop at the end of
    // the vector and not at the lane's length.
    shortLane.lanes[kLaneGate].steps = {0};
    EXPECT_TRUE(IsPatternEmpty(shortLane));

    SequencerPattern pattern = PlainPattern();
    // One longer lane is enough to reach a page. Pages hold 16 steps, so a length of 20 runs into
    // page 1, steps 16 to 31, but not into page 2, which starts at step 32.
    pattern.lanes[kLaneOctave].lastStep = 20;
    EXPECT_TRUE(PatternReachesPage(pattern, 0));
    EXPECT_TRUE(PatternReachesPage(pattern, 1));
    EXPECT_FALSE(PatternReachesPage(pattern, 2));
}

TEST(SequencerDisplay, TheBarCounterCountsFourBarsFromTheCountersStart) {
    struct Case {
        std::int64_t counter;
        double stepBeats;
        std::optional<double> beatsPerBar;
        const char* text;
    };
    // The bar is counter * stepBeats / beatsPerBar, wrapped at four and shown from 1: 16 * 0.25 /
    // 4 = 1 shows "2", and 64 gives bar 4, which wraps to "1". A missing or zero bar length counts
    // as 4 beats. The 2/3 beat steps put counter 3 exactly on a bar line, where rounding must not
    // hold it in the bar before. A negative counter shows nothing.
    const Case cases[] = {
        {0, 0.25, 4.0, "1"},  {15, 0.25, 4.0, "1"},     {16, 0.25, 4.0, "2"}, {48, 0.25, 4.0, "4"},
        {63, 0.25, 4.0, "4"}, {64, 0.25, 4.0, "1"},     {16, 0.25, {}, "2"},  {16, 0.25, 0.0, "2"},
        {12, 0.25, 3.0, "2"}, {3, 2.0 / 3.0, 2.0, "2"}, {-1, 0.25, 4.0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarCounterText(c.counter, c.stepBeats, c.beatsPerBar), c.text) << c.counter << " " << c.stepBeats;
}

TEST(SequencerDisplay, ThePlayheadShowsOnItsPageOnly) {
    struct Case {
        std::int64_t counter;
        std::int32_t steps;
        std::int32_t direction;
        int page;
        std::int32_t cell;
        std::optional<int> playingPage;
    };
    // The counter wraps at the lane's length before it is split into page and cell: 20 of 32 is
    // page 1, cell 4, while 20 of 20 is back at page 0, cell 0. Direction 1 begins at the far end,
    // so counter 0 of 16 is cell 15. On another page the cell is -1 though the playing page is
    // still reported; with no steps or a negative counter there is neither.
    const Case cases[] = {
        {0, 16, 0, 0, 0, 0},   {20, 32, 0, 1, 4, 1}, {20, 32, 0, 0, -1, 1}, {20, 20, 0, 0, 0, 0},
        {63, 64, 0, 3, 15, 3}, {0, 16, 1, 0, 15, 0}, {5, 0, 0, 0, -1, {}},  {-1, 16, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " of " << c.steps << " on page " << c.page);
        EXPECT_EQ(PlayStepOnPage(c.counter, c.steps, c.direction, 0, c.page), c.cell);
        EXPECT_EQ(PlayingPage(c.counter, c.steps, c.direction, 0), c.playingPage);
    }
}

TEST(SequencerDisplay, ALaunchShowsItsProgressOverTheStepsBeforeIt) {
    // Due at step 32 with 16 steps of run-up, so progress is (position - 16) / 16, held between 0
    // and 1: 24 gives 0.5, 40 stays at 1 and 10 stays at 0.
    const PendingLaunch bar{true, 2, 0, 32, 16};
    const struct {
        std::optional<double> position;
        double progress;
    } cases[] = {{16.0, 0.0}, {24.0, 0.5}, {32.0, 1.0}, {40.0, 1.0}, {10.0, 0.0}, {{}, -1.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LaunchProgress(c.position, bar), c.progress);
    // A run-up of one or two steps shows no progress, whatever the position. With four, as below,
    // it does: (30 - 28) / 4 = 0.5.
    for (const std::int32_t steps : {1, 2}) EXPECT_EQ(LaunchProgress(24.0, {true, 2, 0, 32, steps}), -1.0);
    EXPECT_DOUBLE_EQ(LaunchProgress(30.0, {true, 2, 0, 32, 4}), 0.5);
    EXPECT_EQ(LaunchProgress(24.0, {false, 2, 0, 32, 16}), -1.0);
}

}  // namespace
}  // namespace zelk::test
