/*
 * Turns a parsed sequencer document into the fixed-size images that the sequencer plays. For each
 * track one pattern is chosen, from the caller's index or from a scene, and its lanes are copied
 * with their values limited on the way. For the scene slots this is repeated once per scene and
 * each image is encoded as a snapshot. Data flows one way: the document is only read, and the
 * result is returned by value or through the set.
 */
#include "engine/control/image_builder.h"

#include <algorithm>
#include <string>

#include "document/sequencer_json_reader.h"
#include "engine/sequencer/snapshot_codec.h"

namespace zelk {

namespace {

using LaneValues = std::array<std::int32_t, kLaneStepCount>;

// One row of the table below: which lane to read, the value for steps it does not give, the
// allowed range, and the two TrackImage members to write. Member pointers let a single loop serve
// lanes that are stored in different fields.
struct LaneClamp {
    int lane;
    std::int32_t defaultValue;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t TrackImage::*lastStep;
    std::int32_t (TrackImage::*values)[kSeqMaxSteps];
};

// The lanes copied value by value, clamped; gate is kept as stored, fix is
// reduced to 0/1 and the controller lanes depend on their targets.
constexpr LaneClamp kClampedLanes[] = {
    {kLaneTie, 0, 0, 2, &TrackImage::tieLastStep, &TrackImage::tie},
    {kLaneOctave, 0, -3, 3, &TrackImage::octaveLastStep, &TrackImage::octaveSteps},
    {kLaneVelocity, 100, 0, 127, &TrackImage::velocityLastStep, &TrackImage::velocity},
    {kLaneLength, 75, 0, 100, &TrackImage::lengthLastStep, &TrackImage::length},
    {kLaneProbability, 0, 0, 6, &TrackImage::probabilityLastStep, &TrackImage::probability},
};

constexpr std::int32_t kNoteLimit = 12;
constexpr std::int32_t kTrackOctaveLimit = 3;
constexpr std::int32_t kControllerLaneLimit = 100;
// Moves the range -100..100 to 1..201, which leaves 0 free to mean that the lane's target is off.
constexpr std::int32_t kControllerLaneBias = 101;
constexpr int kMaxStepNoteCount = kSeqMaxStepNotes;

std::int32_t ClampNote(std::int32_t v) { return std::clamp(v, -kNoteLimit, kNoteLimit); }

// Tests the sign before the cast, as a negative index would otherwise become a large unsigned one.
// Callers may index chordPresets only after this returns true.
bool ValidScene(const SequencerDocument& document, const PatternChoice& choice) {
    return choice.useScene && choice.sceneIndex >= 0 &&
           static_cast<std::size_t>(choice.sceneIndex) < document.chordPresets.size();
}

// Starts from the caller's index, lets a valid scene override it, and clamps last. There must be
// at least one pattern, since the clamp needs patterns - 1 to be 0 or more; BuildSequencerImage
// skips tracks without any.
int ChoosePattern(const SequencerDocument& document, const PatternChoice& choice, int k, int patterns) {
    std::int32_t p = k < kSeqTrackCount ? choice.patternIndex[static_cast<std::size_t>(k)] : 0;
    if (ValidScene(document, choice) && k < kSceneTrackCount) {
        const auto& selected = document.chordPresets[static_cast<std::size_t>(choice.sceneIndex)].patterns[k];
        if (selected) {
            // Scenes count patterns from 1: a stored 3 gives index 2, which the final clamp lowers
            // to 1 if the track has two patterns. A stored 0 gives index 0.
            p = std::max(*selected - 1, 0);
        } else if (choice.firstPatternForUnselected) {
            // Without this flag, a track the scene leaves unselected stays on the caller's pattern
            // index.
            p = 0;
        }
    }
    return std::clamp(p, 0, patterns - 1);
}

// A value of -150 is clamped to -100 and stored as 1, a value of 0 is stored as 101, and with the
// target off each step is stored as 0.
void CopyControllerLane(const SequencerLane& lane, ControlTarget target, std::int32_t (&out)[kSeqMaxSteps]) {
    LaneValues values;
    FillLaneValues(lane, 0, values);
    for (int s = 0; s < kSeqMaxSteps; ++s)
        out[s] = target == ControlTarget::kOff
                     ? 0
                     : std::clamp(values[s], -kControllerLaneLimit, kControllerLaneLimit) + kControllerLaneBias;
}

void CopyLanes(const SequencerPattern& pattern, const SequencerTrack& track, TrackImage& t) {
    const auto& lanes = pattern.lanes;
    t.gateLastStep = ClampLastStep(lanes[kLaneGate].lastStep);
    t.notesLastStep = ClampLastStep(lanes[kLaneNotes].lastStep);
    t.ccALastStep = ClampLastStep(lanes[kLaneCcA].lastStep);
    t.ccBLastStep = ClampLastStep(lanes[kLaneCcB].lastStep);
    LaneValues values;
    FillLaneValues(lanes[kLaneGate], 0, values);
    std::copy(values.begin(), values.end(), t.gate);
    FillLaneValues(lanes[kLaneFix], 0, values);
    // Any nonzero value counts as set, so 5 and -1 both become 1.
    for (int s = 0; s < kSeqMaxSteps; ++s) t.fix[s] = values[s] != 0 ? 1 : 0;
    for (const LaneClamp& c : kClampedLanes) {
        t.*c.lastStep = ClampLastStep(lanes[c.lane].lastStep);
        FillLaneValues(lanes[c.lane], c.defaultValue, values);
        // For example, an octave step of 5 is stored as 3 and a velocity of 200 as 127.
        for (int s = 0; s < kSeqMaxSteps; ++s) (t.*c.values)[s] = std::clamp(values[s], c.minimum, c.maximum);
    }
    CopyControllerLane(lanes[kLaneCcA], track.control_a_target, t.ccA);
    CopyControllerLane(lanes[kLaneCcB], track.control_b_target, t.ccB);
}

// Each step's chord, limited to what the output chord leaves room for.
void CopyStepNotes(const SequencerLane& notes, TrackImage& t) {
    // Integer division shares the note limit between the step's own notes and the output chord.
    // With a limit of 8 and three chord notes it gives 8 / 4 = 2. The lower bound of 1 keeps a
    // step from losing its only note when the chord is long.
    const int perStep = std::clamp(kMaxStepNoteCount / (t.outputChordCount + 1), 1, kMaxStepNoteCount);
    LaneValues values;
    FillLaneValues(notes, 0, values);
    for (int s = 0; s < kSeqMaxSteps; ++s) {
        std::vector<std::int32_t> chord = LaneStepNotes(notes, static_cast<std::size_t>(s));
        for (std::int32_t& n : chord) n = ClampNote(n);
        // A step without a chord falls back to its single lane value, so chord[0] below exists in
        // each case.
        if (chord.empty()) chord.push_back(ClampNote(values[s]));
        t.notes[s] = chord[0];
        t.noteCount[s] = std::max(std::min(static_cast<int>(chord.size()), perStep), 1);
        // Places past the note count repeat the first note, so no entry is left unset. The count
        // never exceeds the chord's size, which keeps chord[j] in range.
        for (int j = 0; j < kMaxStepNoteCount; ++j) t.stepNotes[s][j] = j < t.noteCount[s] ? chord[j] : chord[0];
    }
}

// Fills one track from its settings and the chosen pattern. The output chord must be copied before
// the step notes, because CopyStepNotes reads its count to decide how many notes a step may hold.
void BuildTrack(const SequencerTrack& track, const SequencerPattern& pattern, bool anySolo, TrackImage& t) {
    t.resolution = std::max(pattern.resolution, 1);
    t.direction = static_cast<std::int32_t>(pattern.direction);
    // The document counts channels from 1 and the image from 0, so channel 10 is stored as 9 and
    // an out-of-range 0 is stored as 0.
    t.channel = static_cast<std::uint8_t>(std::clamp(track.midiOutputChannel, 1, kSeqMidiChannels) - 1);
    // Solo outranks mute: once any track is soloed, the others are silent and a soloed track
    // sounds even if it is also muted.
    t.muted = (anySolo ? !track.solo : track.mute) ? 1 : 0;
    t.controlATarget = static_cast<std::uint8_t>(static_cast<std::int32_t>(track.control_a_target) & 0xFF);
    t.controlBTarget = static_cast<std::uint8_t>(static_cast<std::int32_t>(track.control_b_target) & 0xFF);
    t.portamentoCC = 0;
    t.portamentoOnValue = static_cast<std::uint8_t>(std::clamp(track.portamentoOnValue, 0, 127));
    t.portamentoOffValue = static_cast<std::uint8_t>(std::clamp(track.portamentoOffValue, 0, 127));
    t.fillMode = static_cast<std::int32_t>(track.fillEmpty);
    t.octave = std::clamp(track.octave, -kTrackOctaveLimit, kTrackOctaveLimit);
    t.transpose = std::clamp(track.transpose, -kNoteLimit, kNoteLimit);
    CopyLanes(pattern, track, t);
    t.outputChordCount = static_cast<std::int32_t>(std::min<std::size_t>(track.outputChord.size(), kSeqChordSize));
    std::copy_n(track.outputChord.begin(), t.outputChordCount, t.outputChord);
    CopyStepNotes(pattern.lanes[kLaneNotes], t);
}

}  // namespace

SequencerImage BuildSequencerImage(const SequencerDocument& document, const PatternChoice& choice, int trackLimit) {
    SequencerImage image;
    // A negative limit becomes 0, and the count never exceeds the tracks the document has, so the
    // loop and the solo search stay inside the list.
    const int trackCount =
        std::min(std::clamp(trackLimit, 0, kSeqTrackCount), static_cast<int>(document.tracks.size()));
    image.trackCount = trackCount;
    image.swingPercent = std::clamp(document.swing_percent, kMinSwingPercent, kMaxSwingPercent);
    // A valid scene's chord replaces the document's note pool altogether, even when that chord is
    // empty.
    const std::vector<std::int32_t>& pool =
        ValidScene(document, choice) ? document.chordPresets[static_cast<std::size_t>(choice.sceneIndex)].chord
                                     : document.notesPool;
    image.notesPoolCount = static_cast<std::int32_t>(std::min<std::size_t>(pool.size(), kSeqPoolSize));
    std::copy_n(pool.begin(), image.notesPoolCount, image.notesPool);
    const auto first = document.tracks.begin();
    // Only tracks within the limit are searched, so a soloed track beyond it does not silence the
    // ones being built.
    const bool anySolo = std::any_of(first, first + trackCount, [](const SequencerTrack& t) { return t.solo; });
    for (int k = 0; k < trackCount; ++k) {
        const SequencerTrack& track = document.tracks[static_cast<std::size_t>(k)];
        // A track without patterns keeps its initial image but is still counted, so later tracks
        // keep their positions.
        if (track.patterns.empty()) continue;
        const int p = ChoosePattern(document, choice, k, static_cast<int>(track.patterns.size()));
        BuildTrack(track, track.patterns[static_cast<std::size_t>(p)], anySolo, image.tracks[k]);
    }
    return image;
}

// Builds one snapshot per scene, up to kSceneSnapshotCount. With fewer scenes the remaining slots
// keep their initial contents, and scenes beyond the last slot are left out.
SceneSnapshotSet BuildSceneSnapshots(const SequencerDocument& document) {
    SceneSnapshotSet set;
    const std::int32_t r = document.scene_launch_resolution;
    // Only 1, 4, 8 and 16 are accepted; a 2, for instance, becomes 16.
    set.sceneLaunchResolution = (r == 1 || r == 4 || r == 8 || r == 16) ? r : 16;
    set.currentScene = std::clamp(document.current_scene_index.value_or(0), 0, kSceneSnapshotCount - 1);
    const std::size_t scenes = std::min<std::size_t>(document.chordPresets.size(), kSceneSnapshotCount);
    for (std::size_t i = 0; i < scenes; ++i) {
        PatternChoice choice;
        choice.sceneIndex = static_cast<std::int32_t>(i);
        choice.useScene = true;
        // Makes each snapshot depend on its scene alone: a track with no selection uses its first
        // pattern.
        choice.firstPatternForUnselected = true;
        set.snapshots[i] = EncodeSequencerSnapshot(BuildSequencerImage(document, choice, kSeqTrackCount));
    }
    return set;
}

// The set is assigned only after a successful read, so on false the caller's set is unchanged. The
// refused version that the reader reports is dropped here.
bool ParseSceneSnapshots(const char* bytes, std::size_t length, SceneSnapshotSet& set) {
    if (bytes == nullptr || length == 0) return false;
    SequencerDocument document;
    std::string refusedVersion;
    if (ParseSequencerJson(bytes, length, document, refusedVersion) != kSequencerJsonRead) return false;
    set = BuildSceneSnapshots(document);
    return true;
}

}  // namespace zelk
