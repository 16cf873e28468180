// The editor's selections and modes besides the selected slot: the track,
// lane and page the sequencer panel shows, the modes that wait for a
// second click and the one tick counter they share, the launches waiting
// for their step, the sequencer clipboards, step recording, MIDI learn and
// what the one open popup list is for. Plain data; the commands keep it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "document/sequencer_document.h"

namespace zelk::vst3 {

// Modes waiting for a second click end by themselves after this many ticks.
inline constexpr int kModeTimeoutTicks = 303;

// A scene or pattern launch waiting for its step of the song position
// (in sixteenths).
struct PendingLaunch {
    bool active = false;
    std::int32_t target = 0;  // the scene, or the pattern
    std::int32_t track = 0;   // a pattern launch's track
    std::int32_t launchStep = 0;
    std::int32_t stepsPerLaunch = 1;
};

// One note played in while step recording, waiting for its step to begin.
struct PendingStepRecord {
    std::int32_t track = 0;
    std::int32_t pattern = 0;
    std::int32_t step = 0;
    std::int32_t note = 0;    // pitch class 0..11
    std::int32_t octave = 0;  // -3..3 from the octave of note 60
    std::int32_t velocity = 0;
    double time = 0.0;  // the step's start in quarter notes
};

// What the one open popup list is for.
enum class DropdownPurpose : std::int32_t {
    kNone = 0,
    kSceneLaunchResolution = 1,
    kStepLength = 2,
    kDirection = 3,
    kControlTarget = 4,
    kMainMenu = 5,
    kSequencerColor = 6,
    kZoom = 7,
};

struct EditorState {
    // Sequencer panel.
    int selectedTrack = 0;
    int selectedLane = kLaneVelocity;
    int lanePage = 0;
    int laneEditMode = 0;

    // Modes waiting for a second click.
    int copySlotSource = -1;
    bool sceneCopyMode = false;
    bool sceneSwapMode = false;
    bool patternCopyMode = false;
    bool patternSwapMode = false;
    int modeTicks = 0;
    std::optional<SequencerScene> sceneClipboard;
    std::optional<SequencerPattern> patternClipboard;

    // Scenes.
    int lastSceneClick = -1;
    double lastSceneClickMs = 0.0;
    int sceneEditorScene = -1;
    int sceneEditorPatternChoice = 0;
    PendingLaunch pendingSceneLaunch;
    // One per track: launches on several tracks may wait at once.
    std::array<PendingLaunch, kTrackCount> pendingPatternLaunches{};
    double lastStepPosition = 0.0;
    bool lastStepPositionValid = false;

    bool stepRecordOn = false;
    std::vector<PendingStepRecord> pendingStepRecords;
    double lastStepRecordPosition = 0.0;
    // The selected track's chord beyond the four intervals the chord memory
    // panel shows, kept while it is open.
    std::vector<std::int32_t> chordTail;
    bool midiLearnMode = false;
    int learnTarget = -1;
    bool bypassIndividualOuts = false;
    DropdownPurpose dropdownPurpose = DropdownPurpose::kNone;
    int dropdownContext = 0;
};

}  // namespace zelk::vst3
