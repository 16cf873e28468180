/*
 * Edits the lanes, patterns and track colours of the sequencer document and switches the pattern a
 * track plays. Most edits change the document in place, commit it through the core and refresh the
 * views. A pattern switch follows one of two paths: SetTrackPattern applies it at once, while
 * SelectPatternForSlot schedules it for the next step when the engine can and leaves a pending
 * launch. UpdateTransportState later finishes that launch through SetTrackPattern without a
 * commit.
 */
#include "ui/editor/sequencer_commands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/control/image_builder.h"
#include "library/preferences.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_defaults.h"
#include "ui/editor/sequencer_display.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::vst3 {

namespace {

constexpr int kLastPatternIndex = kPatternCount - 1;

// The pointer leads into the document's track vector, so it must not be kept across a change in
// the number of tracks.
SequencerTrack* TrackAt(EditorCore& core, int track) {
    DocumentHolder& document = core.Document();
    if (!document.sequencerAttached || track < 0 ||
        static_cast<std::size_t>(track) >= document.sequencerDocument.tracks.size())
        return nullptr;
    return &document.sequencerDocument.tracks[static_cast<std::size_t>(track)];
}

}  // namespace

void CommitSequencerEditAndRefresh(EditorCore& core) {
    core.CommitSequencerEdit();
    core.Views().RefreshSequencerPanel();
}

void ToggleCopySwapMode(EditorCore& core, bool& mode, bool& partner) {
    mode = !mode;
    if (mode) {
        // Copy and swap exclude each other: switching one on switches its partner off, and the
        // tick count starts again. Switching a mode off leaves the partner alone.
        partner = false;
        core.State().modeTicks = 0;
    }
    core.Views().UpdateIndicatorLeds();
}

void ExtendLaneSteps(SequencerLane& lane, int laneType) {
    // Only grows a short lane, filling the new steps with the lane type's default; existing steps
    // keep their values.
    if (lane.steps.size() < kLaneStepCount) lane.steps.resize(kLaneStepCount, LaneDefaultStepValue(laneType));
}

void SetFirstStepNote(SequencerLane& lane, std::size_t step, std::int32_t value) {
    // The outer list may be shorter than the lane. Writing step 5 of an empty list first makes six
    // entries, five of them without notes.
    if (lane.stepNotes.size() < step + 1) lane.stepNotes.resize(step + 1);
    std::vector<std::int32_t>& notes = lane.stepNotes[step];
    if (notes.empty())
        notes.push_back(value);
    else
        notes.front() = value;
}

void SetStepValue(EditorCore& core, int laneType, int stepIndex, std::int32_t value) {
    SequencerLane* lane = CurrentLane(core, laneType);
    if (lane == nullptr || stepIndex < 0 || stepIndex >= kLaneStepCount) return;
    const auto [low, high] = LaneValueRange(laneType);
    const std::int32_t v = std::clamp(value, low, high);
    const auto step = static_cast<std::size_t>(stepIndex);
    // Compared after clamping, so dragging on past the end of the range commits nothing more.
    if (lane->steps[step] == v) return;
    lane->steps[step] = v;
    // The note list holds the pitch a second time, so its first note has to follow the step value.
    if (laneType == kLaneNotes && lane->hasStepNotes) SetFirstStepNote(*lane, step, v);
    core.CommitSequencerEdit();
    core.Views().RefreshStepViews();
    core.Views().RefreshContentMarks();
}

void SetLaneEditMode(EditorCore& core, int mode) {
    int& current = core.State().laneEditMode;
    // Asking for the mode already on switches it off, and 0 always ends at 0.
    current = mode == current ? 0 : mode;
    core.Views().ShowLaneEditMode(current);
}

void SetLaneStepLength(EditorCore& core, int laneType, int cell) {
    // Read before the mode is cleared: the mode lasts for one click, even one that finds no
    // pattern.
    const int mode = core.State().laneEditMode;
    SetLaneEditMode(core, 0);
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr || mode == 0) return;
    // Turns a cell on the visible page into a length counted from 1: cell 3 on page 0 gives 4, and
    // on page 1 gives kLanePageSteps + 4.
    const std::int32_t n = std::clamp(kLanePageSteps * core.State().lanePage + cell + 1, 1, kLaneStepCount);
    if (mode == 1) {
        for (SequencerLane& lane : pattern->lanes) lane.lastStep = n;
    } else if (laneType >= 0 && laneType < kLaneCount) {
        pattern->lanes[static_cast<std::size_t>(laneType)].lastStep = n;
        // Pitch and its fix flags play as one lane.
        if (laneType == kLaneNotes) pattern->lanes[kLaneFix].lastStep = n;
    }
    CommitSequencerEditAndRefresh(core);
}

void ResetLane(EditorCore& core) {
    const int laneType = core.State().selectedLane;
    SequencerLane* lane = CurrentLane(core, laneType);
    if (lane == nullptr) return;
    const std::int32_t value = LaneDefaultStepValue(laneType);
    std::fill(lane->steps.begin(), lane->steps.end(), value);
    // Each step is left with one note equal to the default, matching the step values. The lane's
    // length is not touched.
    if (lane->hasStepNotes) lane->stepNotes.assign(lane->steps.size(), std::vector<std::int32_t>{value});
    CommitSequencerEditAndRefresh(core);
}

void ClearCurrentPattern(EditorCore& core) {
    SequencerPattern* pattern = CurrentPattern(core);
    if (pattern == nullptr) return;
    *pattern = MakeDefaultPattern();
    CommitSequencerEditAndRefresh(core);
}

void ResetTrackPatterns(EditorCore& core, int track) {
    SequencerTrack* target = TrackAt(core, track);
    if (target == nullptr) return;
    // Only the patterns, the output chord and the two control targets are reset; the track's
    // colour stays.
    std::fill(target->patterns.begin(), target->patterns.end(), MakeDefaultPattern());
    target->outputChord.clear();
    target->control_a_target = ControlTarget::kOff;
    target->control_b_target = ControlTarget::kOff;
    CommitSequencerEditAndRefresh(core);
}

void SetTrackPattern(EditorCore& core, int track, int pattern, bool commit) {
    // Covers both the scene change and the commit below.
    const UndoSuspendGuard noUndo(core);
    DocumentHolder& document = core.Document();
    if (!document.sequencerAttached || track < 0 || track >= kTrackCount) return;
    const std::int32_t p = std::clamp(pattern, 0, kLastPatternIndex);
    // The pattern is recorded in three places that must agree: the current scene, the live choice
    // and the document's track indices.
    SetScenePattern(core, track, p);
    PatternChoice choice = core.CurrentPatternChoice();
    choice.patternIndex[static_cast<std::size_t>(track)] = p;
    core.SetPatternChoice(choice);
    SequencerDocument& sequencer = document.sequencerDocument;
    std::vector<std::int32_t> indices =
        sequencer.current_track_pattern_indices.value_or(std::vector<std::int32_t>(sequencer.tracks.size(), 0));
    // A missing list starts as zeros, and a stored one of another length is fitted to the tracks
    // before the index is written.
    indices.resize(sequencer.tracks.size(), 0);
    if (static_cast<std::size_t>(track) < indices.size()) indices[static_cast<std::size_t>(track)] = p;
    sequencer.current_track_pattern_indices = std::move(indices);
    // Without a commit the image is only compiled, for a switch the engine has already made
    // itself.
    if (commit)
        core.CommitSequencerEdit();
    else
        core.CompileSequencerImage();
    core.Views().RefreshSequencerPanel();
}

void SelectPatternForSlot(EditorCore& core, int pattern) {
    const int t = core.State().selectedTrack;
    if (!core.Document().sequencerAttached || t < 0 || t >= kTrackCount) return;
    const std::int32_t p = std::clamp(pattern, 0, kLastPatternIndex);
    // The scene takes the new pattern at once, even when the switch is scheduled; the live choice
    // waits until the launch is completed.
    SetScenePattern(core, t, p);
    const std::optional<double> position = core.Link().CurrentStepPosition();
    if (!core.Link().CanScheduleTrackLaunch() || !position) {
        SetTrackPattern(core, t, p, true);
        return;
    }
    // The first whole step strictly after the position: 6.4 and 6.0 both give 7, which is sent as
    // beat 1.75.
    const auto launchStep = static_cast<std::int32_t>(std::floor(*position)) + 1;
    // The engine keeps one track launch and plays its whole image from its
    // beat, so the launches still waiting on other tracks go with this one.
    PatternChoice choice = core.CurrentPatternChoice();
    for (const PendingLaunch& waiting : core.State().pendingPatternLaunches)
        if (waiting.active && waiting.track >= 0 && waiting.track < kTrackCount)
            choice.patternIndex[static_cast<std::size_t>(waiting.track)] = waiting.target;
    // Written after the loop, so the new pattern wins over an older launch still waiting on the
    // same track.
    choice.patternIndex[static_cast<std::size_t>(t)] = p;
    const SequencerImage image = BuildSequencerImage(core.Document().sequencerDocument, choice, kTrackCount);
    core.Link().ScheduleTrackLaunch(image, launchStep * 0.25, t);
    // One pending launch is kept per track, so choosing again before the step replaces the earlier
    // target.
    core.State().pendingPatternLaunches[static_cast<std::size_t>(t)] = {
        .active = true, .target = p, .track = t, .launchStep = launchStep, .stepsPerLaunch = 1};
    core.Views().RefreshSequencerPanel();
    core.Views().UpdateLaunchProgress();
}

bool SyncTrackColors(EditorCore& core) {
    if (!core.Document().sequencerAttached) return false;
    bool changed = false;
    for (SequencerTrack& track : core.Document().sequencerDocument.tracks) {
        // Tracks that already match are skipped, so the result tells the caller whether a commit
        // is needed. Nothing is committed here.
        if (track.accent_color == core.SharedSequencerColor()) continue;
        track.accent_color = core.SharedSequencerColor();
        changed = true;
    }
    return changed;
}

void ApplySequencerColor(EditorCore& core, std::int32_t colour) {
    const std::int32_t c = std::clamp(colour, 0, kMaxAccentColor);
    if (c != core.SharedSequencerColor()) {
        core.SetSharedSequencerColor(c);
        // The stored preferences are loaded first and saved with one field changed, so the others
        // are kept.
        Preferences preferences = LoadPreferences();
        preferences.drums_shared_color_hex = c;
        SavePreferences(preferences);
    }
    core.Views().ShowSettingsColor(c);
    // Runs even when the shared colour stayed the same, since a document's tracks may still carry
    // another one.
    if (core.Document().sequencerAttached && SyncTrackColors(core)) CommitSequencerEditAndRefresh(core);
}

bool LaneHasActiveStep(const SequencerLane& lane, bool positiveOnly) {
    // Steps past the lane's length do not count: with lastStep 4, a value on the fifth step is
    // ignored. Clamping before the cast keeps a negative length from becoming a huge one.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(lane.lastStep, 0, static_cast<std::int64_t>(lane.steps.size())));
    // With positiveOnly off, negative values count as active too.
    return std::any_of(lane.steps.begin(), lane.steps.begin() + static_cast<std::ptrdiff_t>(count),
                       [positiveOnly](std::int32_t v) { return positiveOnly ? v > 0 : v != 0; });
}

}  // namespace zelk::vst3
