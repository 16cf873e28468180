/*
 * Rewrites the lanes of the current pattern in place, or replaces whole patterns and scenes.
 * Shift, transpose, double and halve fetch the pattern through CurrentPattern, do nothing on null,
 * and finish with CommitSequencerEditAndRefresh; the swap and the two pastes check their indexes
 * and call the core's CommitSequencerEdit directly. A lane's lastStep says how many steps play,
 * which can differ from how many are stored. With hasStepNotes set, a pitch is held both in steps
 * and in the chord lists of stepNotes, so shift, transpose and double must keep the two together.
 */
#include "ui/editor/pattern_transforms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::vst3 {

namespace {

// Both ends belong to the range, so 12 and -12 are valid steps and folding begins only at 13 or
// -13.
constexpr std::int32_t kNoteLow = -12;
constexpr std::int32_t kNoteHigh = 12;
constexpr std::int32_t kOctaveLow = -3;
constexpr std::int32_t kOctaveHigh = 3;

using Chord = std::vector<std::int32_t>;

// Rotates the first n values and leaves the rest alone: {1, 2, 3, 4} with n = 3 to the left gives
// {2, 3, 1, 4}. n must lie between 1 and the vector's size, or the iterators leave the vector.
template <class T>
void RotateByOne(std::vector<T>& values, std::size_t n, bool left) {
    const auto end = values.begin() + static_cast<std::ptrdiff_t>(n);
    if (left)
        std::rotate(values.begin(), values.begin() + 1, end);
    else
        std::rotate(values.begin(), end - 1, end);
}

void ShiftLane(SequencerLane& lane, bool left) {
    const auto stored = static_cast<std::int64_t>(lane.steps.size());
    // lastStep may be negative or beyond the stored steps; the clamp keeps the rotation inside the
    // vector.
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(lane.lastStep, 0, stored));
    if (n <= 1) return;
    if (!lane.hasStepNotes) {
        RotateByOne(lane.steps, n, left);
        return;
    }
    // Both vectors are rotated over the same n, so the chord lists must be at least as long as the
    // steps.
    if (lane.stepNotes.size() < lane.steps.size()) lane.stepNotes.resize(lane.steps.size());
    // A step without a chord list of its own moves as its single value.
    for (std::size_t i = 0; i < n; ++i) lane.stepNotes[i] = LaneStepNotes(lane, i);
    RotateByOne(lane.steps, n, left);
    RotateByOne(lane.stepNotes, n, left);
    for (std::size_t i = 0; i < lane.steps.size(); ++i) SetFirstStepNote(lane, i, lane.steps[i]);
}

// Moves every chord note by the semitone and by the octave carry found for the step's own value,
// then clamps, sorts and drops duplicates. With direction 1 and carry 1, {-5, -3, 12} becomes -16,
// -14 and 1, which clamps to {-12, 1}. The caller relies on a sorted result that is never empty.
Chord TransposedChord(const SequencerLane& lane, std::size_t step, int direction, int carry, std::int32_t folded) {
    Chord chord = LaneStepNotes(lane, step);
    for (std::int32_t& note : chord) note = std::clamp(note + direction - 12 * carry, kNoteLow, kNoteHigh);
    std::sort(chord.begin(), chord.end());
    chord.erase(std::unique(chord.begin(), chord.end()), chord.end());
    if (chord.empty()) chord.push_back(folded);
    return chord;
}

void DoubleLane(SequencerLane& lane, int laneType) {
    const std::int32_t a = lane.lastStep;
    if (a <= 0) return;
    // Every lane and chord list reaches 64 first, so short lanes double too
    // and chords are copied with their steps.
    ExtendLaneSteps(lane, laneType);
    if (lane.hasStepNotes) {
        lane.stepNotes.resize(lane.steps.size());
        for (std::size_t i = 0; i < lane.steps.size(); ++i)
            if (lane.stepNotes[i].empty()) lane.stepNotes[i].push_back(lane.steps[i]);
    }
    // Sources lie below a and targets at or above it, so no copied step is read again. With a = 40
    // and 64 steps, j stops at 23 and fills steps 40 to 63.
    for (std::int32_t j = 0; j < a && a + j < kLaneStepCount; ++j) {
        const auto from = static_cast<std::size_t>(j);
        const auto to = static_cast<std::size_t>(a + j);
        lane.steps[to] = lane.steps[from];
        if (lane.hasStepNotes) lane.stepNotes[to] = lane.stepNotes[from];
    }
    lane.lastStep = std::min(2 * a, kLaneStepCount);
}

}  // namespace

void ShiftPattern(EditorCore& core, bool left) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr) return;
    for (SequencerLane& lane : pattern->lanes) ShiftLane(lane, left);
    CommitSequencerEditAndRefresh(core);
}

void TransposePattern(EditorCore& core, int direction) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr || direction == 0) return;
    SequencerLane& notes = pattern->lanes[kLaneNotes];
    SequencerLane& octaves = pattern->lanes[kLaneOctave];
    // The octave lane holds every step a carry can reach.
    ExtendLaneSteps(notes, kLaneNotes);
    ExtendLaneSteps(octaves, kLaneOctave);
    const SequencerTrack* track = SelectedTrack(core);
    const bool poly = track != nullptr && track->poly && notes.hasStepNotes;
    // The gate lane's length, not the pitch lane's, decides how many pitch steps move, and at
    // least one does. The clamp needs a non-empty steps vector, which is why the lanes are
    // extended first.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(pattern->lanes[kLaneGate].lastStep, 1, static_cast<std::int64_t>(notes.steps.size())));
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t v = notes.steps[i] + direction;
        int carry = 0;
        // Folds by whole octaves and counts them: 12 up gives 13, then 1 with carry 1; -12 down
        // gives -13, then -1 with carry -1.
        for (; v >= kNoteHigh + 1; ++carry) v -= 12;
        for (; v < kNoteLow; --carry) v += 12;
        if (poly) {
            Chord chord = TransposedChord(notes, i, direction, carry, v);
            if (notes.stepNotes.size() < notes.steps.size()) notes.stepNotes.resize(notes.steps.size());
            // The chord is sorted, so the step value becomes its lowest note.
            notes.steps[i] = chord.front();
            notes.stepNotes[i] = std::move(chord);
        } else {
            notes.steps[i] = v;
            if (notes.hasStepNotes && i < notes.stepNotes.size()) SetFirstStepNote(notes, i, v);
        }
        // The octave step makes up for the fold: pitch 12 at octave 0 goes up to pitch 1 at octave
        // 1.
        if (carry != 0 && i < octaves.steps.size())
            octaves.steps[i] = std::clamp(octaves.steps[i] + carry, kOctaveLow, kOctaveHigh);
    }
    CommitSequencerEditAndRefresh(core);
}

void DoublePattern(EditorCore& core) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr) return;
    for (int type = 0; type < kLaneCount; ++type) DoubleLane(pattern->lanes[static_cast<std::size_t>(type)], type);
    CommitSequencerEditAndRefresh(core);
}

void HalvePattern(EditorCore& core) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr) return;
    // Integer division rounds down, so 7 becomes 3, and 1 stays 1. A lane of length 0 is left at
    // 0.
    for (SequencerLane& lane : pattern->lanes)
        if (lane.lastStep > 0) lane.lastStep = std::max(lane.lastStep / 2, 1);
    CommitSequencerEditAndRefresh(core);
}

void SwapPatterns(EditorCore& core, int pattern) {
    SequencerTrack* track = SelectedTrack(core);
    if (track == nullptr) return;
    const int current = CurrentTrackPatternIndex(core);
    const auto count = static_cast<int>(track->patterns.size());
    // Either index may be out of range, and swapping a pattern with itself is skipped so that no
    // empty edit is committed.
    if (pattern == current || pattern < 0 || current < 0 || pattern >= count || current >= count) return;
    std::swap(track->patterns[static_cast<std::size_t>(pattern)], track->patterns[static_cast<std::size_t>(current)]);
    core.CommitSequencerEdit();
}

void PasteHeldPattern(EditorCore& core, int pattern) {
    SequencerTrack* track = SelectedTrack(core);
    const std::optional<SequencerPattern>& held = core.State().patternClipboard;
    if (track == nullptr || !held || pattern < 0 || static_cast<std::size_t>(pattern) >= track->patterns.size()) return;
    // Copies out of the clipboard, so the same pattern can be pasted again elsewhere.
    track->patterns[static_cast<std::size_t>(pattern)] = *held;
    core.CommitSequencerEdit();
}

// Scenes belong to the sequencer document rather than to a track, so this needs an attached
// sequencer but no selected track.
void PasteHeldScene(EditorCore& core, int scene) {
    std::vector<SequencerScene>& scenes = core.Document().sequencerDocument.chordPresets;
    const std::optional<SequencerScene>& held = core.State().sceneClipboard;
    if (!core.Document().sequencerAttached || !held || scene < 0 || static_cast<std::size_t>(scene) >= scenes.size())
        return;
    scenes[static_cast<std::size_t>(scene)] = *held;
    core.CommitSequencerEdit();
}

}  // namespace zelk::vst3
