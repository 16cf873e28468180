// What the sequencer panel shows, worked out from the document, the
// compiled image and the transport, free of any view: the lane chips'
// table, the lanes' ranges and values as the engine plays them, the step
// readouts' texts, content marks, the bar counter, the play position on a
// page and a pending launch's progress.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/sequencer_document.h"
#include "engine/sequencer/sequencer_image.h"
#include "ui/editor/editor_state.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr int kLanePageSteps = 16;
inline constexpr int kLanePages = 4;

// The lane chips, top to bottom: the lane each shows in the bar lane.
struct LaneChipRow {
    std::int32_t lane;
    std::string_view label;
};
inline constexpr std::array<LaneChipRow, 7> kLaneChipTable{{
    {kLaneNotes, "PITCH"},
    {kLaneOctave, "OCTAVE"},
    {kLaneVelocity, "VELOCITY"},
    {kLaneLength, "LENGTH"},
    {kLaneProbability, "PROBABILITY"},
    {kLaneCcA, "CTL A"},
    {kLaneCcB, "CTL B"},
}};
// The row whose chip carries the bar counter.
inline constexpr int kBarCounterChipRow = 4;

bool IsBipolarLane(int lane);
bool IsDiscreteLane(int lane);

// The controller targets in the order of their menu, with their labels.
struct ControlTargetLabelRow {
    ControlTarget target;
    std::string_view label;
};
inline constexpr std::array<ControlTargetLabelRow, 12> kControlTargetLabels{{
    {ControlTarget::kOff, "OFF"},
    {ControlTarget::kStart, "START"},
    {ControlTarget::kEnd, "END"},
    {ControlTarget::kLoop, "LOOP"},
    {ControlTarget::kLoopMode, "LOOP MODE"},
    {ControlTarget::kHpf, "HPF"},
    {ControlTarget::kLpf, "LPF"},
    {ControlTarget::kAttack, "ATTACK"},
    {ControlTarget::kRelease, "RELEASE"},
    {ControlTarget::kPan, "PAN"},
    {ControlTarget::kLevel, "LEVEL"},
    {ControlTarget::kFine, "FINE"},
}};
// "OFF" for a target not in the table.
std::string_view ControlTargetLabel(ControlTarget target);

// The directions with the symbol the direction chip shows and the menu's name.
struct DirectionSymbolRow {
    LaneDirection direction;
    std::string_view symbol;
    std::string_view name;
};
inline constexpr std::array<DirectionSymbolRow, 6> kDirectionSymbols{{
    {LaneDirection::kForward, "\u21FE", "Forward"},
    {LaneDirection::kBackward, "\u21FD", "Backward"},
    {LaneDirection::kPingPong, "\u27F7", "Ping-pong"},
    {LaneDirection::kPingPong2, "\u21C4", "Ping-pong 2"},
    {LaneDirection::kRandom, "\u2681", "Random"},
    {LaneDirection::kSmartRandom, "\u2682", "Smart random"},
}};
// The forward symbol for a direction not in the table.
std::string_view DirectionSymbol(std::int32_t direction);

// The probability lane's condition names for 0..6; any other value or lane
// as a decimal number.
std::string StepValueLabel(int lane, std::int32_t value);
// The bar lane's row labels: the conditions for probability, else none.
std::vector<std::string> LaneValueLabels(int lane);

// A lane of an image track: its 64 values and how many steps play. Lanes
// without their own values in the image (fix) read the gate lane's.
struct ImageLane {
    const std::int32_t* values = nullptr;
    std::int32_t stepCount = 0;
};
ImageLane ImageTrackLane(const TrackImage& track, int lane);
// The 64 values the bar lane shows for that lane; controller lanes back in
// -100..100, 0 for no value and everywhere when their target is off.
std::array<std::int32_t, kLaneStepCount> LaneDisplayValues(const TrackImage& track, int lane);

// The selected track's target for a controller lane (its A target for cc_a,
// else its B target); off without a document or a valid track.
ControlTarget ControlTargetOfLane(const EditorCore& core, int lane);

// Content marks: a pattern reaching into a page, a pattern holding notes or
// controller moves.
bool PatternReachesPage(const SequencerPattern& pattern, int page);
bool IsPatternEmpty(const SequencerPattern& pattern);

// The bar within a cycle of four, "1".."4", for a track's step counter and
// its step length in beats; empty for a negative counter.
std::string BarCounterText(std::int64_t counter, double stepBeats, std::optional<double> beatsPerBar);
// The cell of a page the playhead is on, or -1, for a lane of stepCount steps.
std::int32_t PlayStepOnPage(std::int64_t counter, std::int32_t stepCount, std::int32_t direction, std::int32_t track,
                            int page);
// The page the gate lane plays, or nothing.
std::optional<int> PlayingPage(std::int64_t counter, std::int32_t gateStepCount, std::int32_t direction,
                               std::int32_t track);
// A pending launch's progress 0..1 at a position in sixteenths, or -1 for none
// (no position, no launch, or fewer than four steps per launch).
double LaunchProgress(std::optional<double> position, const PendingLaunch& launch);

}  // namespace zelk::vst3
