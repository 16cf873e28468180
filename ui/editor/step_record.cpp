/*
 * Turns played notes into pattern steps. Pad presses and polled MIDI input both pass through
 * StepRecordNote, which filters them, rounds their time to the step grid and picks a step index. A
 * note whose grid time has been reached is written at once by RecordStep; an early one waits in
 * the editor state's pendingStepRecords. ProcessPendingStepRecord empties that queue as the song
 * position advances, or all at once on a flush. Positions and times are in quarter notes
 * throughout.
 */
#include "ui/editor/step_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/sequencer/step_timing.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_defaults.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::vst3 {

namespace {

constexpr std::int32_t kSplitRoot = 60;
// Slack for rounding noise, so a position that is lower by a hair is not taken for a jump back.
constexpr double kJumpTolerance = 1e-9;
constexpr double kFallbackStepBeats = 0.25;
constexpr std::uint8_t kNoteOnStatus = 0x90;

const char* const kStepRecName = "STEP REC";

// Null when no sequencer is attached or an index is out of range. Negatives are rejected before
// the cast to size_t, which would turn -1 into a huge number. The pointer leads into the
// document's vectors, so use it before anything resizes them.
SequencerPattern* PatternAt(EditorCore& core, std::int32_t track, std::int32_t pattern) {
    DocumentHolder& document = core.Document();
    std::vector<SequencerTrack>& tracks = document.sequencerDocument.tracks;
    if (!document.sequencerAttached || track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return nullptr;
    std::vector<SequencerPattern>& patterns = tracks[static_cast<std::size_t>(track)].patterns;
    if (pattern < 0 || static_cast<std::size_t>(pattern) >= patterns.size()) return nullptr;
    return &patterns[static_cast<std::size_t>(pattern)];
}

// The indexed write has no bounds check, so the lane is extended first and the caller must have
// checked step.
void SetLaneStep(SequencerPattern& pattern, int laneType, std::size_t step, std::int32_t value) {
    SequencerLane& lane = pattern.lanes[static_cast<std::size_t>(laneType)];
    ExtendLaneSteps(lane, laneType);
    lane.steps[step] = value;
}

}  // namespace

void ToggleStepRecord(EditorCore& core) {
    EditorState& state = core.State();
    state.stepRecordOn = !state.stepRecordOn;
    // The flag is already off here, yet the flush still writes, because neither
    // ProcessPendingStepRecord nor RecordStep looks at it.
    if (!state.stepRecordOn)
        ProcessPendingStepRecord(core, true);
    else
        state.lastStepRecordPosition = core.Link().SongPosition();
    core.Views().ShowStepRecord(state.stepRecordOn);
    core.Status(kStepRecName, state.stepRecordOn ? "ON" : "OFF");
}

void StepRecordNote(EditorCore& core, std::int32_t note, std::int32_t velocity, std::int32_t channel, double time) {
    EditorState& state = core.State();
    const SequencerTrack* track = SelectedTrack(core);
    if (!state.stepRecordOn || !core.Document().useSequencer || track == nullptr) return;
    if (channel != track->midiOutputChannel) return;
    const std::int32_t patternIndex = CurrentTrackPatternIndex(core);
    // The checks run before the pattern is referenced; -1 or a stale index drops the note
    // silently.
    if (patternIndex < 0 || static_cast<std::size_t>(patternIndex) >= track->patterns.size()) return;
    const SequencerPattern& pattern = track->patterns[static_cast<std::size_t>(patternIndex)];
    const std::int32_t gateSteps = pattern.lanes[kLaneGate].lastStep;
    if (gateSteps <= 0) return;

    const bool playing = core.Link().IsPlaying();
    const double position = core.Link().SongPosition();
    // NaN from a pad press becomes the current position. The second finite check below is still
    // needed, as the position itself may not be finite.
    if (!std::isfinite(time)) time = position;
    if (!playing || !std::isfinite(time)) {
        core.Status(kStepRecName, "WAIT FOR TRANSPORT");
        return;
    }
    const double anchor = core.Link().SequencePosition();
    double stepBeats = StepLengthInBeats(pattern.resolution);
    // Written as a negated comparison so that NaN is caught as well as zero and negatives; any of
    // them would spoil the divisions below.
    if (!(stepBeats > 0.0)) stepBeats = kFallbackStepBeats;
    // With steps of 0.25, a note at 1.10 gives 4.4 and rounds to grid step 4, time 1.00, already
    // begun. One at 1.15 gives 4.6 and rounds to 5, time 1.25, so it waits.
    const auto nearest = static_cast<std::int64_t>(std::llround(time / stepBeats));
    const SplitNoteResult split = SplitNote(note, kSplitRoot);
    // Counts steps from where the sequence started rather than from the song's start: grid step 5
    // with an anchor of 1.0 is 5 - 4 = 1. A note nearest to a step before the anchor gives a
    // negative count.
    const std::int64_t counter = nearest - static_cast<std::int64_t>(std::floor(anchor / stepBeats));
    PendingStepRecord record;
    record.track = state.selectedTrack;
    record.pattern = patternIndex;
    record.step = StepIndexForDirection(counter, std::min(gateSteps, kLaneStepCount),
                                        static_cast<std::int32_t>(pattern.direction), state.selectedTrack);
    record.note = split.pitchClass;
    record.octave = split.octave;
    record.velocity = std::clamp(velocity, 0, 127);
    record.time = static_cast<double>(nearest) * stepBeats;
    // An early note is held back until its step begins, or until a flush.
    if (position < record.time)
        state.pendingStepRecords.push_back(record);
    else
        RecordStep(core, record);
}

void RecordStep(EditorCore& core, const PendingStepRecord& record) {
    // A waiting record holds indexes, not pointers, and its pattern may be gone by now, so it is
    // looked up afresh and dropped if missing.
    SequencerPattern* pattern = PatternAt(core, record.track, record.pattern);
    if (pattern == nullptr || record.step < 0 || record.step >= kLaneStepCount) return;
    const auto step = static_cast<std::size_t>(record.step);
    // All six lanes are set, so nothing of the step's former content in them, such as a tie,
    // alters the new note.
    SetLaneStep(*pattern, kLaneGate, step, 1);
    SetLaneStep(*pattern, kLaneTie, step, 0);
    SetLaneStep(*pattern, kLaneNotes, step, record.note);
    SetLaneStep(*pattern, kLaneFix, step, 1);
    SetLaneStep(*pattern, kLaneOctave, step, record.octave);
    SetLaneStep(*pattern, kLaneVelocity, step, record.velocity);
    SequencerLane& notes = pattern->lanes[kLaneNotes];
    if (notes.hasStepNotes) SetFirstStepNote(notes, step, record.note);
    // Runs once per record, so a flush of three notes commits three edits.
    CommitSequencerEditAndRefresh(core);
}

void ProcessPendingStepRecord(EditorCore& core, bool flushAll) {
    EditorState& state = core.State();
    if (state.pendingStepRecords.empty()) return;
    const double position = core.Link().SongPosition();
    // Compared before the stored position is overwritten on the next line; the other order would
    // never see a jump.
    const bool jumpedBack = position < state.lastStepRecordPosition - kJumpTolerance;
    state.lastStepRecordPosition = position;
    const bool flush = flushAll || jumpedBack || !core.Link().IsPlaying();
    // Notes not yet due are gathered in their original order and replace the queue after the loop.
    std::vector<PendingStepRecord> kept;
    for (const PendingStepRecord& record : state.pendingStepRecords) {
        if (flush || position >= record.time)
            RecordStep(core, record);
        else
            kept.push_back(record);
    }
    state.pendingStepRecords = std::move(kept);
}

void StepRecordFromPad(EditorCore& core, int slot, std::int32_t note, std::int32_t channel) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (core.Document().samplerDocument.slots[static_cast<std::size_t>(slot)].sample_data.empty()) return;
    // NaN asks StepRecordNote to use the song position at the moment of the press.
    StepRecordNote(core, note, 100, channel, std::numeric_limits<double>::quiet_NaN());
}

void PollStepRecordInput(EditorCore& core) {
    if (!core.Link().CanPopMidiInput()) return;
    // The queue is drained even while recording is off, so notes played then are not recorded when
    // it is switched on later.
    while (const std::optional<TimedMidiInput> input = core.Link().PopMidiInputWithTime()) {
        // In MIDI a note-on with velocity 0 means note-off, so it is skipped too.
        if ((input->status & 0xF0) != kNoteOnStatus || input->data2 == 0 || !core.State().stepRecordOn) continue;
        // The low status nibble holds channels 0..15 and the track setting counts from 1: status
        // 0x92 is channel 3.
        StepRecordNote(core, input->data1, input->data2, (input->status & 0x0F) + 1, input->beat);
    }
    ProcessPendingStepRecord(core, false);
}

}  // namespace zelk::vst3
