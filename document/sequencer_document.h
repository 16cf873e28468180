// The sequencer half of the document: plain value records, the enumerations
// with their JSON names, and the lane helpers shared by the image builder,
// the JSON writer and reader and the editor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/records/limits.h"

namespace zelk {

inline constexpr int kLaneCount = 10;
inline constexpr int kLaneStepCount = 64;  // steps held by a lane in use
inline constexpr int kDefaultLastStep = 16;
inline constexpr int kMaxTrackPatternIndices = 6;
inline constexpr int kSceneNameMaxBytes = 30;
inline constexpr int kDefaultResolution = 16;
inline constexpr int kDefaultLaunchResolution = 16;
inline constexpr int kSwingMin = 50;
inline constexpr int kSwingMax = 75;
inline constexpr int kMidiOutOffsetMsLimit = 200;
inline constexpr int32_t kMaxAccentColor = 0xFFFFFF;
inline constexpr int32_t kFallbackAccentColor = 0x5394A7;
// A scene holds one pattern choice per track (older spelling of kTrackCount).
inline constexpr int kSceneTrackCount = kTrackCount;

// Index of a lane in its pattern.
enum LaneType : int32_t {
    kLaneGate = 0,
    kLaneTie,
    kLaneNotes,
    kLaneFix,
    kLaneOctave,
    kLaneVelocity,
    kLaneLength,
    kLaneProbability,
    kLaneCcA,
    kLaneCcB,
};

enum class LaneDirection : int32_t { kForward = 0, kBackward, kPingPong, kPingPong2, kRandom, kSmartRandom };
enum class ControlTarget : int32_t {
    kOff = 0,
    kStart,
    kEnd,
    kLoop,
    kHpf,
    kLpf,
    kAttack,
    kRelease,
    kPan,
    kLevel,
    kLoopMode,
    kFine,
};
enum class FillMode : int32_t { kEmpty = 0, kCircular, kCircularOctUp, kCircularOctDown };
enum class NotesPoolInput : int32_t { kInternalChord = 0, kMidiIn };

struct SequencerLane {
    int32_t lastStep = kDefaultLastStep;  // 1-based; clamped only where used
    std::vector<int32_t> steps;
    bool hasStepNotes = false;
    std::vector<std::vector<int32_t>> stepNotes;  // one chord per step

    bool operator==(const SequencerLane&) const = default;
};

struct SequencerPattern {
    std::array<SequencerLane, kLaneCount> lanes{};  // indexed by LaneType
    LaneDirection direction = LaneDirection::kForward;
    int32_t resolution = kDefaultResolution;

    bool operator==(const SequencerPattern&) const = default;
};

struct SequencerScene {
    std::string name;
    std::vector<int32_t> chord;
    // 1-based pattern number 1..8 per track; absent selects nothing.
    std::array<std::optional<int32_t>, kSceneTrackCount> patterns{};

    bool operator==(const SequencerScene&) const = default;
};

struct SequencerTrack {
    std::string id;
    std::string name;
    bool mute = false;
    bool solo = false;
    int32_t accent_color = 0;
    int32_t liveCCA = 0;
    int32_t liveCCB = 0;
    bool chromatic = false;  // read from old documents only, never written
    int32_t octave = 0;
    int32_t transpose = 0;
    std::vector<int32_t> outputChord;
    bool poly = false;
    int32_t midiOutputChannel = 1;
    int32_t midiOutOffsetMs = 0;
    int32_t ccA = 1;
    int32_t ccB = 2;
    ControlTarget control_a_target = ControlTarget::kOff;
    ControlTarget control_b_target = ControlTarget::kOff;
    int32_t portamentoCC = 0;
    int32_t portamentoOnValue = 127;
    int32_t portamentoOffValue = 0;
    FillMode fillEmpty = FillMode::kCircularOctUp;
    std::vector<SequencerPattern> patterns;

    bool operator==(const SequencerTrack&) const = default;
};

struct SequencerDocument {
    std::string version = "v14";
    NotesPoolInput notesPoolInput = NotesPoolInput::kInternalChord;
    std::vector<int32_t> notesPool;
    int32_t swing_percent = kSwingMin;
    std::optional<int32_t> current_scene_index;
    std::optional<std::vector<int32_t>> current_track_pattern_indices;
    int32_t scene_launch_resolution = kDefaultLaunchResolution;
    int32_t pattern_launch_resolution = kDefaultLaunchResolution;
    bool resync_on_new_scene = false;
    std::vector<SequencerScene> chordPresets;
    std::vector<SequencerTrack> tracks;

    bool operator==(const SequencerDocument&) const = default;
};

// Lane helpers.
void ConstructLanes(std::span<SequencerLane> lanes);
SequencerLane MakeDefaultLane(int laneType);
bool IsDefaultLane(const SequencerLane& lane, int laneType);
std::vector<int32_t> LaneStepNotes(const SequencerLane& lane, size_t step);
void FillLaneValues(const SequencerLane& lane, int32_t defaultValue, std::array<int32_t, kLaneStepCount>& out);
int32_t ClampLastStep(int32_t lastStep);
std::pair<int32_t, int32_t> LaneValueRange(int laneType);
int32_t LaneDefaultStepValue(int laneType);
int32_t NormalizeResolution(int32_t code);
int32_t NormalizeLaunchResolution(int32_t value);
int32_t DefaultTrackColor(int trackIndex);

// Name mappings; every from-name compares the whole text byte for byte.
// The mappings with a found flag clear it on failure and leave it otherwise.
int LaneTypeFromName(std::string_view name);  // -1 when no lane has the name
std::string_view LaneTypeName(int laneType);
LaneDirection LaneDirectionFromName(std::string_view name);
std::string_view LaneDirectionName(LaneDirection direction);
ControlTarget ControlTargetFromName(std::string_view name, bool& found);
std::string_view ControlTargetName(ControlTarget target);
FillMode FillModeFromName(std::string_view name, bool& found);
std::string_view FillModeName(FillMode mode);
NotesPoolInput NotesPoolInputFromName(std::string_view name, bool& found);
std::string_view NotesPoolInputName(NotesPoolInput input);

}  // namespace zelk
