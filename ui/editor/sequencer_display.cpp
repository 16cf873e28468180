/*
 * Turns document, compiled image and playback counters into values and texts the panel can draw,
 * changing none of them. Lane values go from ImageTrackLane, which picks the image's array,
 * through LaneDisplayValues, which undoes the controller encoding. The playhead functions share
 * StepIndexForDirection, so cell and page follow the same direction rule. Missing input gives a
 * neutral answer, such as an empty text, -1 or no value.
 */
#include "ui/editor/sequencer_display.h"

#include <algorithm>
#include <cmath>

#include "engine/sequencer/step_timing.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::vst3 {

namespace {

// The image stores a controller step as its value plus this, 0 for none.
constexpr std::int32_t kControllerStepOffset = 101;
constexpr std::int32_t kControllerLimit = 100;
constexpr std::array<std::string_view, 7> kConditionNames{"1/1", "1/2", "2/2", "1/4", "2/4", "3/4", "4/4"};
constexpr int kBarCycle = 4;
// Added before the floor, so a quotient that rounding left just under a whole bar still counts as
// that bar.
constexpr double kBarEpsilon = 0.000000001;
constexpr std::int32_t kLeastProgressSteps = 4;

}  // namespace

bool IsBipolarLane(int lane) {
    return lane == kLaneNotes || lane == kLaneOctave || lane == kLaneCcA || lane == kLaneCcB;
}

bool IsDiscreteLane(int lane) { return lane == kLaneNotes || lane == kLaneFix || lane == kLaneProbability; }

// The first row doubles as the fallback, so OFF has to stay at the head of the table.
std::string_view ControlTargetLabel(ControlTarget target) {
    for (const ControlTargetLabelRow& row : kControlTargetLabels)
        if (row.target == target) return row.label;
    return kControlTargetLabels[0].label;
}

std::string_view DirectionSymbol(std::int32_t direction) {
    for (const DirectionSymbolRow& row : kDirectionSymbols)
        if (static_cast<std::int32_t>(row.direction) == direction) return row.symbol;
    return kDirectionSymbols[0].symbol;
}

std::string StepValueLabel(int lane, std::int32_t value) {
    if (lane == kLaneProbability && value >= 0 && value < static_cast<std::int32_t>(kConditionNames.size()))
        return std::string(kConditionNames[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

std::vector<std::string> LaneValueLabels(int lane) {
    std::vector<std::string> labels;
    if (lane != kLaneProbability) return labels;
    const auto [minimum, maximum] = LaneValueRange(lane);
    for (std::int32_t v = minimum; v <= maximum; ++v) labels.push_back(StepValueLabel(lane, v));
    return labels;
}

// The result points at the image's own values and copies nothing, so it must not be used after the
// track image is gone. The gate lane itself is also served by the default case.
ImageLane ImageTrackLane(const TrackImage& track, int lane) {
    switch (lane) {
        case kLaneNotes:
            return {track.notes, track.notesLastStep};
        case kLaneOctave:
            return {track.octaveSteps, track.octaveLastStep};
        case kLaneVelocity:
            return {track.velocity, track.velocityLastStep};
        case kLaneLength:
            return {track.length, track.lengthLastStep};
        case kLaneProbability:
            return {track.probability, track.probabilityLastStep};
        case kLaneCcA:
            return {track.ccA, track.ccALastStep};
        case kLaneCcB:
            return {track.ccB, track.ccBLastStep};
        default:
            return {track.gate, track.gateLastStep};
    }
}

// A stored controller step of 1 shows as -100, 101 as 0 and 201 as 100. A stored 0 means no value
// and is skipped, because subtracting the offset would turn it into -101, clamped to -100.
std::array<std::int32_t, kLaneStepCount> LaneDisplayValues(const TrackImage& track, int lane) {
    std::array<std::int32_t, kLaneStepCount> out{};
    const ImageLane source = ImageTrackLane(track, lane);
    const bool controller = lane == kLaneCcA || lane == kLaneCcB;
    // For lanes other than the controllers this holds the B target, which is harmless because it
    // is read only together with the controller flag.
    const std::uint8_t target = lane == kLaneCcA ? track.controlATarget : track.controlBTarget;
    if (controller && target == 0) return out;
    for (int s = 0; s < kLaneStepCount; ++s) {
        const std::int32_t stored = source.values[s];
        if (!controller)
            out[static_cast<std::size_t>(s)] = stored;
        else if (stored != 0)
            out[static_cast<std::size_t>(s)] =
                std::clamp(stored - kControllerStepOffset, -kControllerLimit, kControllerLimit);
    }
    return out;
}

ControlTarget ControlTargetOfLane(const EditorCore& core, int lane) {
    const SequencerTrack* track = SelectedTrack(core);
    if (track == nullptr) return ControlTarget::kOff;
    return lane == kLaneCcA ? track->control_a_target : track->control_b_target;
}

// One lane is enough: page 1 counts as reached once some lane's last step is 17 or more, as 16
// steps still fit on page 0.
bool PatternReachesPage(const SequencerPattern& pattern, int page) {
    return std::any_of(pattern.lanes.begin(), pattern.lanes.end(),
                       [&](const SequencerLane& lane) { return lane.lastStep > kLanePageSteps * page; });
}

// Pitches or velocities alone do not make a pattern count as filled; it takes a gate step other
// than 0 or a controller step above 0.
bool IsPatternEmpty(const SequencerPattern& pattern) {
    const auto& lanes = pattern.lanes;
    return !LaneHasActiveStep(lanes[kLaneGate], false) && !LaneHasActiveStep(lanes[kLaneCcA], true) &&
           !LaneHasActiveStep(lanes[kLaneCcB], true);
}

// With steps of 0.25 beats and 4 beats per bar, counter 16 is one full bar and gives "2", while
// counter 64 is four bars, wraps to 0 and gives "1". A missing or non-positive bar length counts
// as 4 beats.
std::string BarCounterText(std::int64_t counter, double stepBeats, std::optional<double> beatsPerBar) {
    if (counter < 0) return {};
    const double bar = beatsPerBar && *beatsPerBar > 0 ? *beatsPerBar : 4.0;
    const double bars = std::floor(static_cast<double>(counter) * stepBeats / bar + kBarEpsilon);
    const auto cycle = static_cast<std::int64_t>(std::fmod(bars, kBarCycle));
    return std::to_string(cycle + 1);
}

// The step index is made relative to the page: step 20 is cell 4 on page 1, but gives -1 on page
// 0. The guard keeps a negative counter or an empty lane away from the direction lookup.
std::int32_t PlayStepOnPage(std::int64_t counter, std::int32_t stepCount, std::int32_t direction, std::int32_t track,
                            int page) {
    if (counter < 0 || stepCount < 1) return -1;
    const std::int32_t i = StepIndexForDirection(counter, stepCount, direction, track) - kLanePageSteps * page;
    return i >= 0 && i < kLanePageSteps ? i : -1;
}

std::optional<int> PlayingPage(std::int64_t counter, std::int32_t gateStepCount, std::int32_t direction,
                               std::int32_t track) {
    if (counter < 0 || gateStepCount < 1) return std::nullopt;
    const std::int32_t step = StepIndexForDirection(counter, gateStepCount, direction, track);
    return std::clamp(step / kLanePageSteps, 0, kLanePages - 1);
}

// The wait is taken to begin stepsPerLaunch before launchStep: with launch step 32, 16 steps per
// launch and position 24, the result is (24 - 16) / 16 = 0.5. The -1 stays distinct from 0, which
// is a launch that has just begun to wait.
double LaunchProgress(std::optional<double> position, const PendingLaunch& launch) {
    if (!position || !launch.active || launch.stepsPerLaunch < kLeastProgressSteps) return -1.0;
    const double steps = launch.stepsPerLaunch;
    return std::clamp((*position - (launch.launchStep - steps)) / steps, 0.0, 1.0);
}

}  // namespace zelk::vst3
