/*
 * Finds the selected track, its current pattern and a lane of it by walking from the editor state
 * into the attached document. Each lookup builds on the one before and passes a missing track or
 * pattern on as null. The pointers refer to the document's own storage, so they should not be kept
 * across edits that resize it.
 */
#include "ui/editor/sequencer_selection.h"

#include <algorithm>

#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace {

// Serves both the const and the plain EditorCore; Track takes its constness from the document, so
// both returns have the same type.
template <class Core>
auto* TrackOf(Core& core) {
    auto& document = core.Document();
    using Track = std::remove_reference_t<decltype(document.sequencerDocument.tracks[0])>;
    const int t = core.State().selectedTrack;
    if (!document.sequencerAttached || t < 0 || static_cast<std::size_t>(t) >= document.sequencerDocument.tracks.size())
        return static_cast<Track*>(nullptr);
    return &document.sequencerDocument.tracks[static_cast<std::size_t>(t)];
}

template <class Core>
auto* PatternOf(Core& core) {
    auto* track = TrackOf(core);
    using Pattern = std::remove_reference_t<decltype(track->patterns[0])>;
    // The type above comes from decltype, which evaluates nothing, so a null track is first
    // touched after this test.
    if (track == nullptr || track->patterns.empty()) return static_cast<Pattern*>(nullptr);
    const int last = static_cast<int>(track->patterns.size()) - 1;
    // A choice of 5 on a track with 3 patterns gives the last one, index 2. The empty case has
    // returned already, so last is at least 0 as clamp needs.
    const int index = std::clamp(CurrentTrackPatternIndex(core), 0, last);
    return &track->patterns[static_cast<std::size_t>(index)];
}

}  // namespace

SequencerTrack* SelectedTrack(EditorCore& core) { return TrackOf(core); }
const SequencerTrack* SelectedTrack(const EditorCore& core) { return TrackOf(core); }
SequencerPattern* CurrentPattern(EditorCore& core) { return PatternOf(core); }
const SequencerPattern* CurrentPattern(const EditorCore& core) { return PatternOf(core); }

SequencerLane* CurrentLane(EditorCore& core, int laneType) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr || laneType < 0 || laneType >= kLaneCount) return nullptr;
    SequencerLane& lane = pattern->lanes[static_cast<std::size_t>(laneType)];
    // Fills the stored lane itself, so indexing any step below kLaneStepCount is valid afterwards;
    // longer lanes are left as they are.
    if (lane.steps.size() < kLaneStepCount) lane.steps.resize(kLaneStepCount, LaneDefaultStepValue(laneType));
    return &lane;
}

std::int32_t CurrentTrackPatternIndex(const EditorCore& core) {
    const int t = core.State().selectedTrack;
    if (t < 0 || t >= kTrackCount) return 0;
    return core.CurrentPatternChoice().patternIndex[static_cast<std::size_t>(t)];
}

std::int32_t CurrentTrackColor(const EditorCore& core) {
    const SequencerTrack* track = SelectedTrack(core);
    // A stored 0 means no colour was chosen, so it gives the default and not black.
    if (track == nullptr || track->accent_color == 0) return kNoTrackColor;
    return track->accent_color & kMaxAccentColor;
}

}  // namespace zelk::vst3
