/*
 * Builds default sequencer lanes, reads their steps with fallbacks, and translates the document's
 * names and numbers to and from enum values and allowed settings. Constant tables drive nearly all
 * of it: a name's position in its table is the number it stands for, so both directions of a
 * translation share one table. Input outside a table is replaced by a fallback or reported as -1,
 * never thrown on. The functions keep no state between calls.
 */
#include "document/sequencer_document.h"

#include <algorithm>

namespace zelk {
namespace {

struct LaneSpec {
    std::string_view name;
    int32_t minimum;
    int32_t maximum;
    int32_t defaultStep;
};

// The row position is the lane type, so the order must match the lane constants such as
// kLaneNotes. Bounds are inclusive.
constexpr std::array<LaneSpec, kLaneCount> kLaneSpecs{{
    {"gate", 0, 1, 0},
    {"tie", 0, 2, 0},
    {"notes", -12, 12, 0},
    {"fix", 0, 1, 1},
    {"octave", -3, 3, 0},
    {"velocity", 0, 127, 100},
    {"length", 0, 100, 75},
    {"probability", 0, 6, 0},
    {"cc_a", -100, 100, 0},
    {"cc_b", -100, 100, 0},
}};

constexpr std::array<std::string_view, 6> kDirectionNames{"forward",     "backward", "ping_pong",
                                                          "ping_pong_2", "random",   "smart_random"};
constexpr std::array<std::string_view, 12> kControlTargetNames{
    "off", "start", "end", "loop", "hpf", "lpf", "attack", "release", "pan", "level", "loop_mode", "fine"};
constexpr std::array<std::string_view, 4> kFillModeNames{"empty", "circular", "circular_oct_up", "circular_oct_down"};
constexpr std::array<std::string_view, 2> kNotesPoolInputNames{"internal_chord", "midi_in"};

constexpr std::array<int32_t, 6> kDefaultTrackColors{0x5394A7, 0xA45B5E, 0x6EA49B, 0xAEA892, 0x887A96, 0xCBCACB};

constexpr std::array<int32_t, 6> kStepDivisions{1, 2, 4, 8, 16, 32};
constexpr std::array<int32_t, 4> kLaunchResolutions{1, 4, 8, 16};

bool IsLaneType(int laneType) { return laneType >= 0 && laneType < kLaneCount; }

template <size_t N>
int IndexOfName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

template <size_t N>
bool InTable(const std::array<int32_t, N>& table, int32_t value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

}  // namespace

void ConstructLanes(std::span<SequencerLane> lanes) {
    for (SequencerLane& lane : lanes) lane = SequencerLane{};
}

int32_t LaneDefaultStepValue(int laneType) {
    return IsLaneType(laneType) ? kLaneSpecs[static_cast<size_t>(laneType)].defaultStep : 0;
}

SequencerLane MakeDefaultLane(int laneType) {
    SequencerLane lane;
    const int32_t value = LaneDefaultStepValue(laneType);
    lane.steps.assign(kLaneStepCount, value);
    if (laneType == kLaneNotes) {
        lane.hasStepNotes = true;
        lane.stepNotes.assign(kLaneStepCount, std::vector<int32_t>{value});
    }
    return lane;
}

// Checks the end step, the step count and each value. Where the lane has note lists, a step with
// two or more notes also makes it non-default; an absent or empty list counts as one note, because
// LaneStepNotes falls back to the step value.
bool IsDefaultLane(const SequencerLane& lane, int laneType) {
    if (lane.lastStep != kDefaultLastStep || lane.steps.size() != kLaneStepCount) return false;
    const int32_t value = LaneDefaultStepValue(laneType);
    for (size_t i = 0; i < lane.steps.size(); ++i) {
        if (lane.steps[i] != value) return false;
        if (lane.hasStepNotes && LaneStepNotes(lane, i).size() != 1) return false;
    }
    return true;
}

// The step's note list wins when it exists and is not empty; otherwise the single step value is
// returned as a list of one. A step past the end gives an empty list.
std::vector<int32_t> LaneStepNotes(const SequencerLane& lane, size_t step) {
    if (step >= lane.steps.size()) return {};
    if (lane.hasStepNotes && step < lane.stepNotes.size() && !lane.stepNotes[step].empty()) {
        return lane.stepNotes[step];
    }
    return {lane.steps[step]};
}

// A lane shorter than the array is padded with defaultValue, and steps beyond kLaneStepCount are
// ignored.
void FillLaneValues(const SequencerLane& lane, int32_t defaultValue, std::array<int32_t, kLaneStepCount>& out) {
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = i < lane.steps.size() ? lane.steps[i] : defaultValue;
    }
}

int32_t ClampLastStep(int32_t lastStep) { return std::clamp(lastStep, 1, kLaneStepCount); }

std::pair<int32_t, int32_t> LaneValueRange(int laneType) {
    if (!IsLaneType(laneType)) return {0, 1};
    const LaneSpec& spec = kLaneSpecs[static_cast<size_t>(laneType)];
    return {spec.minimum, spec.maximum};
}

// The last two digits must be a listed division and the hundreds 0, 1 or 2. So 216 splits into 2
// and 16 and is kept, while 316 fails on its hundreds and 103 on its 3; both become the default.
int32_t NormalizeResolution(int32_t code) {
    if (code <= 0) return kDefaultResolution;
    const bool known = InTable(kStepDivisions, code % 100) && code / 100 <= 2;
    return known ? code : kDefaultResolution;
}

int32_t NormalizeLaunchResolution(int32_t value) {
    return InTable(kLaunchResolutions, value) ? value : kDefaultLaunchResolution;
}

int32_t DefaultTrackColor(int trackIndex) {
    const int n = static_cast<int>(kDefaultTrackColors.size());
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: index -1 gives 5, the last color, and 7 gives 1.
    return kDefaultTrackColors[static_cast<size_t>(((trackIndex % n) + n) % n)];
}

int LaneTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kLaneSpecs.size(); ++i) {
        if (kLaneSpecs[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string_view LaneTypeName(int laneType) {
    return IsLaneType(laneType) ? kLaneSpecs[static_cast<size_t>(laneType)].name : std::string_view{};
}

LaneDirection LaneDirectionFromName(std::string_view name) {
    // An unknown name comes back as -1 and is raised to 0, forward, without telling the caller.
    return static_cast<LaneDirection>(std::max(IndexOfName(kDirectionNames, name), 0));
}

std::string_view LaneDirectionName(LaneDirection direction) {
    // The unsigned cast turns a negative value into a huge one, so the single comparison below
    // catches both ends.
    const auto i = static_cast<size_t>(direction);
    return i < kDirectionNames.size() ? kDirectionNames[i] : kDirectionNames[0];
}

// found is only ever cleared, never set, so the caller must start it at true; one flag can then
// gather the outcome of several lookups.
ControlTarget ControlTargetFromName(std::string_view name, bool& found) {
    const int i = IndexOfName(kControlTargetNames, name);
    if (i < 0) found = false;
    return static_cast<ControlTarget>(std::max(i, 0));
}

std::string_view ControlTargetName(ControlTarget target) {
    const auto i = static_cast<size_t>(target);
    return i < kControlTargetNames.size() ? kControlTargetNames[i] : kControlTargetNames[0];
}

FillMode FillModeFromName(std::string_view name, bool& found) {
    const int i = IndexOfName(kFillModeNames, name);
    if (i < 0) {
        found = false;
        // An unknown name falls back to kCircular, not to the table's first entry as in the other
        // lookups.
        return FillMode::kCircular;
    }
    return static_cast<FillMode>(i);
}

std::string_view FillModeName(FillMode mode) {
    const auto i = static_cast<size_t>(mode);
    return i < kFillModeNames.size() ? kFillModeNames[i] : kFillModeNames[0];
}

NotesPoolInput NotesPoolInputFromName(std::string_view name, bool& found) {
    const int i = IndexOfName(kNotesPoolInputNames, name);
    if (i < 0) found = false;
    return static_cast<NotesPoolInput>(std::max(i, 0));
}

std::string_view NotesPoolInputName(NotesPoolInput input) {
    return input == NotesPoolInput::kMidiIn ? kNotesPoolInputNames[1] : kNotesPoolInputNames[0];
}

}  // namespace zelk
