// Brings documents of versions 1 to 6 up to the current model.
#include "document/sequencer_json_reader.h"

namespace zelk {
namespace {

// The bounds are inclusive: a version 3 document still gets note lists, a version 4 document does
// not.
constexpr int kLastVersionWithoutColors = 2;
constexpr int kLastVersionWithoutNoteLists = 3;
constexpr int kLastVersionWithBinaryTies = 5;
constexpr int kLastVersionWithChromaticFlag = 6;
constexpr int32_t kTieHold = 2;

// Keeps the first note of a step's list equal to the step's value.
void SetStep(SequencerLane& lane, size_t step, int32_t value) {
    lane.steps[step] = value;
    if (lane.hasStepNotes && step < lane.stepNotes.size() && !lane.stepNotes[step].empty()) {
        lane.stepNotes[step].front() = value;
    }
}

// Gives each step a list with its one value, so {60, 0} becomes {60}, {0}. Lists that were read
// from the JSON are kept.
void GiveNoteLists(SequencerLane& notes) {
    if (notes.hasStepNotes) return;
    notes.hasStepNotes = true;
    notes.stepNotes.clear();
    notes.stepNotes.reserve(notes.steps.size());
    for (int32_t value : notes.steps) notes.stepNotes.push_back({value});
}

// In these versions a tie step is just zero or not; 0, 1, 1 becomes 0, 2, 2.
void WidenTies(SequencerLane& tie) {
    for (size_t i = 0; i < tie.steps.size(); ++i) {
        if (tie.steps[i] != 0) SetStep(tie, i, kTieHold);
    }
}

// A named lane is brought to 64 steps of 0 or 1, and surplus note lists are cut off. A missing one
// is filled with 1 if the track was chromatic, else with 0. In both cases its last step follows
// the notes lane.
void RebuildFixLane(SequencerPattern& pattern, bool named, bool chromatic) {
    SequencerLane& fix = pattern.lanes[kLaneFix];
    if (named) {
        fix.steps.resize(kLaneStepCount, 0);
        if (fix.hasStepNotes && fix.stepNotes.size() > fix.steps.size()) fix.stepNotes.resize(fix.steps.size());
        for (size_t i = 0; i < fix.steps.size(); ++i) SetStep(fix, i, fix.steps[i] != 0 ? 1 : 0);
    } else {
        fix = SequencerLane{};
        fix.steps.assign(kLaneStepCount, chromatic ? 1 : 0);
    }
    fix.lastStep = ClampLastStep(pattern.lanes[kLaneNotes].lastStep);
}

}  // namespace

void MigrateSequencerDocument(SequencerDocument& document, const std::vector<std::vector<LanePresence>>& presence,
                              int version) {
    for (size_t t = 0; t < document.tracks.size(); ++t) {
        SequencerTrack& track = document.tracks[t];
        // Replaces whatever colour the reader stored, including its fallback.
        if (version <= kLastVersionWithoutColors) track.accent_color = DefaultTrackColor(static_cast<int>(t));
        for (size_t p = 0; p < track.patterns.size(); ++p) {
            SequencerPattern& pattern = track.patterns[p];
            if (version <= kLastVersionWithoutNoteLists) GiveNoteLists(pattern.lanes[kLaneNotes]);
            if (version <= kLastVersionWithBinaryTies) WidenTies(pattern.lanes[kLaneTie]);
            if (version <= kLastVersionWithChromaticFlag) {
                const bool named = t < presence.size() && p < presence[t].size() && presence[t][p][kLaneFix];
                RebuildFixLane(pattern, named, track.chromatic);
            }
        }
        // Cleared only after the pattern loop, because each pattern's fix lane is built from this
        // flag.
        if (version <= kLastVersionWithChromaticFlag) track.chromatic = false;
    }
}

}  // namespace zelk
