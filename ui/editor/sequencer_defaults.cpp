/*
 * Builds the records a new document starts from, inside out: the document makes its tracks, a
 * track fills its pattern list with copies of one default pattern, and a pattern asks for a
 * default lane per lane type. The remaining functions turn step length codes, launch resolutions
 * and notes into texts and numbers, and keep no state.
 */
#include "ui/editor/sequencer_defaults.h"

#include <algorithm>

#include "document/identifiers.h"
#include "engine/sequencer/step_timing.h"

namespace zelk::vst3 {

namespace {

constexpr std::int32_t kDefaultPatternCount = 8;
constexpr std::int32_t kDefaultSceneCount = 8;
constexpr std::int32_t kOneBar = 1;

}  // namespace

SequencerPattern MakeDefaultPattern() {
    SequencerPattern pattern;
    for (int type = 0; type < kLaneCount; ++type) pattern.lanes[static_cast<std::size_t>(type)] = MakeDefaultLane(type);
    pattern.direction = LaneDirection::kForward;
    pattern.resolution = kDefaultResolution;
    return pattern;
}

SequencerTrack MakeDefaultTrack(const std::string& name, std::int32_t channel, int index) {
    SequencerTrack track;
    track.id = MakeUuidV4();
    track.name = name;
    track.accent_color = DefaultTrackColor(index);
    track.midiOutputChannel = channel;
    track.ccA = 1;
    track.ccB = 2;
    track.fillEmpty = FillMode::kCircularOctUp;
    track.patterns.assign(kDefaultPatternCount, MakeDefaultPattern());
    return track;
}

SequencerDocument MakeDefaultSequencerDocument(int trackCount) {
    SequencerDocument document;
    document.version = "v14";
    document.notesPoolInput = NotesPoolInput::kInternalChord;
    document.swing_percent = kSwingMin;
    document.current_scene_index = 0;
    document.scene_launch_resolution = kOneBar;
    document.pattern_launch_resolution = kOneBar;
    document.resync_on_new_scene = false;
    document.chordPresets.assign(kDefaultSceneCount, SequencerScene{});
    // A request for 0 tracks still yields one, so the document has a track to select.
    const int count = std::clamp(trackCount, 1, kEditorTrackCount);
    for (int i = 0; i < count; ++i)
        document.tracks.push_back(MakeDefaultTrack("Track " + std::to_string(i + 1), i + 1, i));
    return document;
}

// The last two digits of the code are the divisor and the hundreds the suffix: 108 reads as 1/8D,
// 204 as 1/4T.
std::string FormatStepLength(std::int32_t code) {
    const std::int32_t known = NormalizeResolution(code);
    std::string text = "1/" + std::to_string(known % 100);
    if (known / 100 == 1) text += "D";
    if (known / 100 == 2) text += "T";
    return text;
}

double StepLengthInBeats(std::int32_t code) { return StepLength(NormalizeResolution(code)); }

std::string LaunchResolutionLabel(std::int32_t resolution) {
    switch (resolution) {
        case 1:
            return "1 bar";
        case 4:
            return "1/4";
        case 8:
            return "1/8";
        default:
            return "1/16";
    }
}

// Floor division keeps the pitch class in 0..11 below the root too: note 59 with root 60 gives d =
// -1, so octave -1 and pitch class 11. Only the octave is clamped, and the 64-bit difference
// cannot overflow whatever the root.
SplitNoteResult SplitNote(std::int32_t note, std::int32_t root) {
    const std::int64_t d = static_cast<std::int64_t>(std::clamp(note, 0, 127)) - root;
    SplitNoteResult result;
    result.octave = static_cast<std::int32_t>(std::clamp<std::int64_t>(FloorDiv(d, 12), -3, 3));
    result.pitchClass = static_cast<std::int32_t>(FloorMod(d, 12));
    return result;
}

}  // namespace zelk::vst3
