/*
 * Keeps what sounds on each track and turns new steps and releases into note and controller
 * events. Group A holds the current step's notes, group B those a legato hand-over left behind for
 * a short overlap, and one delayed controller move may wait beside them. StartStepNotes fills this
 * state and ProcessDueReleases empties what has come due; the latter must run up to a beat before
 * new events are queued there, or they would overtake older ones. ReleaseTrack ends everything at
 * once.
 */
#include "engine/sequencer/track_play_state.h"

#include <algorithm>
#include <cstring>

namespace zelk {

namespace {

bool ValidTrack(std::int32_t track) noexcept { return track >= 0 && track < kTrackCount; }

void PushEvent(SequencerEventQueue& q, double beat, std::int32_t track, std::uint8_t type, std::uint8_t channel,
               std::uint8_t data1, std::uint8_t data2) noexcept {
    q.Push(SequencerEvent{beat, track, type, channel, data1, data2, 0});
}

void EmptyGroupA(TrackPlayState& s) noexcept {
    s.countA = 0;
    s.tieMode = 0;
    s.releaseAScheduled = 0;
    s.releaseABeat = 0.0;
}

void EmptyGroupB(TrackPlayState& s) noexcept {
    s.groupBActive = 0;
    s.releaseBBeat = 0.0;
    s.countB = 0;
}

void ReleaseGroupA(TrackPlayState& s, std::int32_t track, double beat, SequencerEventQueue& q) noexcept {
    QueueNoteOffs(track, s.channelA, s.notesA, s.countA, beat, q);
    EmptyGroupA(s);
}

void ReleaseB(TrackPlayState& s, std::int32_t track, double beat, SequencerEventQueue& q) noexcept {
    if (!s.groupBActive) return;
    QueueNoteOffs(track, s.channelB, s.notesB, s.countB, beat, q);
    EmptyGroupB(s);
}

void PerformControllerMove(TrackPlayState& s, std::int32_t track, double beat, SequencerEventQueue& q) noexcept {
    PushEvent(q, beat, track, kSeqController, s.ccChannel, s.ccController, s.ccValue);
    if (s.ccIsOn) {
        // Keeps the undo apart from the scheduled fields, so ReleaseTrack can send it even when no
        // move is scheduled.
        s.restorePending = 1;
        s.restoreController = s.ccController;
        s.restoreChannel = s.ccChannel;
        s.restoreValue = s.ccOffValue;
    } else {
        s.restorePending = 0;
    }
    s.ccScheduled = 0;
}

// Legato hand-over: held notes the new step repeats keep sounding; the rest
// become group B and stop one release gap later. Returns the matched flags.
void HandOver(PlayStates& states, TrackPlayState& s, const StepNotes& step, std::uint8_t channel,
              bool (&matched)[kSeqMaxStepNotes], SequencerEventQueue& q) noexcept {
    // Only one set of notes fits in group B, so those of an earlier hand-over must stop first or
    // their note-offs would be lost.
    ReleaseB(s, step.track, step.beat, q);
    const int held = std::min(s.countA, kSeqMaxStepNotes);
    bool heldMatched[kSeqMaxStepNotes] = {};
    // A held note can carry on only on its own channel. With 60 and 64 held, a step of 64 and 67
    // keeps 64, moves 60 to group B and leaves 67 to be started.
    if (s.channelA == channel) {
        const int count = std::clamp(step.noteCount, 0, kSeqMaxStepNotes);
        for (int j = 0; j < count; ++j) {
            for (int h = 0; h < held; ++h) {
                if (!heldMatched[h] && s.notesA[h] == step.notes[j]) {
                    heldMatched[h] = matched[j] = true;
                    break;
                }
            }
        }
    }
    s.countB = 0;
    for (int h = 0; h < held; ++h)
        if (!heldMatched[h]) s.notesB[s.countB++] = s.notesA[h];
    s.channelB = s.channelA;
    s.groupBActive = s.countB > 0 ? 1 : 0;
    s.releaseBBeat = step.beat + states.releaseGap;
    EmptyGroupA(s);
}

void SchedulePortamento(TrackPlayState& s, const StepNotes& step, std::uint8_t channel, bool legato) noexcept {
    if (step.tie == 2 && step.portamentoCC >= 1 && step.portamentoCC <= 127) {
        // A pending switch-off is dropped because the glide goes on; the restore is then still
        // pending, so the next line leaves the controller on.
        if (s.ccScheduled && !s.ccIsOn) s.ccScheduled = 0;
        if ((s.ccScheduled && s.ccIsOn) || s.restorePending) return;
        s.ccScheduled = 1;
        s.ccIsOn = 1;
        s.ccBeat = step.beat + step.portamentoDelay;
        s.ccController = step.portamentoCC;
        s.ccValue = step.portamentoOnValue;
        s.ccOffValue = step.portamentoOffValue;
        s.ccChannel = channel;
        return;
    }
    if (!legato) return;
    // This step asks for no further glide. A switch-on not yet sent is simply cancelled; one
    // already sent gets its off value after this step's delay.
    if (s.ccScheduled && s.ccIsOn) {
        s.ccScheduled = 0;
    } else if (s.restorePending) {
        s.ccScheduled = 1;
        s.ccIsOn = 0;
        s.ccBeat = step.beat + step.portamentoDelay;
        s.ccController = s.restoreController;
        s.ccValue = s.restoreValue;
        s.ccChannel = s.restoreChannel;
    }
}

}  // namespace

void InitPlayStates(PlayStates& states) noexcept { std::memset(states.track, 0, sizeof states.track); }

void QueueNoteOffs(std::int32_t track, std::uint8_t channel, const std::uint8_t* notes, std::int32_t count, double beat,
                   SequencerEventQueue& queue) noexcept {
    const int n = std::min(count, kSeqMaxStepNotes);
    for (int i = 0; i < n; ++i) PushEvent(queue, beat, track, kSeqNoteOff, channel, notes[i], 0);
}

void StartStepNotes(PlayStates& states, const StepNotes& step, SequencerEventQueue& queue) noexcept {
    if (!ValidTrack(step.track)) return;
    TrackPlayState& s = states.track[step.track];
    // Runs first so that a note ending exactly on this beat gets its note-off ahead of the new
    // note-on.
    ProcessDueReleases(states, step.track, step.beat, kNoFloorBeat, queue);
    const int count = std::clamp(step.noteCount, 0, kSeqMaxStepNotes);
    if (count == 0) return;
    // Read before tieMode is overwritten with this step's own tie. Only mode 2 overlaps: notes
    // held in mode 1 stop at this step's beat, even those it repeats.
    const bool legato = s.tieMode == 2 && s.countA > 0;
    const std::uint8_t channel = step.channel & 0x0F;
    bool matched[kSeqMaxStepNotes] = {};
    if (legato) {
        HandOver(states, s, step, channel, matched, queue);
    } else {
        if (s.countA > 0) ReleaseGroupA(s, step.track, step.beat, queue);
        ReleaseB(s, step.track, step.beat, queue);
    }
    for (int j = 0; j < count; ++j)
        if (!matched[j]) PushEvent(queue, step.beat, step.track, kSeqNoteOn, channel, step.notes[j], step.velocity);
    // Matched notes are stored too, although they got no new note-on, so that group A's release
    // ends them.
    std::copy(step.notes, step.notes + count, s.notesA);
    s.countA = count;
    s.channelA = channel;
    s.tieMode = std::clamp(step.tie, 0, 2);
    if (s.tieMode == 0) {
        s.releaseAScheduled = 1;
        s.releaseABeat = step.beat + step.gateLength;
    } else {
        s.releaseAScheduled = 0;
        s.releaseABeat = 0.0;
    }
    SchedulePortamento(s, step, channel, legato);
}

void ProcessDueReleases(PlayStates& states, std::int32_t track, double dueBeat, double floorBeat,
                        SequencerEventQueue& queue) noexcept {
    if (!ValidTrack(track)) return;
    TrackPlayState& s = states.track[track];
    // Three rounds are enough: group A, group B and the controller move are the only pending
    // actions, and performing one schedules no other.
    for (int round = 0; round < 3; ++round) {
        const bool aDue = s.releaseAScheduled && dueBeat >= s.releaseABeat;
        const bool bDue = s.groupBActive && dueBeat >= s.releaseBBeat;
        const bool ccDue = s.ccScheduled && dueBeat >= s.ccBeat;
        if (!aDue && !bDue && !ccDue) return;
        const bool pickA = aDue && (!bDue || s.releaseABeat <= s.releaseBBeat);
        const bool anyGroup = aDue || bDue;
        const double groupBeat = pickA ? s.releaseABeat : s.releaseBBeat;
        // The earliest goes first; at equal beats group A precedes B and both precede the
        // controller. Anything due before floorBeat is queued at floorBeat: a move for 3.9 with a
        // floor of 4.0 goes out at 4.0.
        if (ccDue && (!anyGroup || s.ccBeat < groupBeat)) {
            PerformControllerMove(s, track, std::max(s.ccBeat, floorBeat), queue);
        } else if (pickA) {
            ReleaseGroupA(s, track, std::max(s.releaseABeat, floorBeat), queue);
        } else {
            ReleaseB(s, track, std::max(s.releaseBBeat, floorBeat), queue);
        }
    }
}

void ReleaseTrack(PlayStates& states, std::int32_t track, double beat, SequencerEventQueue& queue) noexcept {
    if (!ValidTrack(track)) return;
    TrackPlayState& s = states.track[track];
    if (s.countA > 0) QueueNoteOffs(track, s.channelA, s.notesA, s.countA, beat, queue);
    EmptyGroupA(s);
    ReleaseB(s, track, beat, queue);
    EmptyGroupB(s);
    // An unsent controller move is dropped, while one already switched on is undone at once so
    // that it does not outlast the notes.
    s.ccScheduled = 0;
    if (s.restorePending) {
        PushEvent(queue, beat, track, kSeqController, s.restoreChannel, s.restoreController, s.restoreValue);
        s.restorePending = 0;
    }
}

void ReleaseAllTracks(PlayStates& states, double beat, SequencerEventQueue& queue) noexcept {
    for (int t = 0; t < kTrackCount; ++t) ReleaseTrack(states, t, beat, queue);
}

void ReleaseTrackMask(PlayStates& states, std::int32_t mask, double beat, SequencerEventQueue& queue) noexcept {
    // Bit t stands for track t, so mask 5 releases tracks 0 and 2.
    for (int t = 0; t < kTrackCount; ++t)
        if (mask & (1 << t)) ReleaseTrack(states, t, beat, queue);
}

void ReleaseGroupB(PlayStates& states, std::int32_t track, double beat, SequencerEventQueue& queue) noexcept {
    if (ValidTrack(track)) ReleaseB(states.track[track], track, beat, queue);
}

void ShiftPendingBeats(PlayStates& states, double shift) noexcept {
    // Inactive beats move as well, without effect because their flags are tested first. With a
    // shift of 4, a release at 4.25 moves to 0.25, so the note keeps its length across the jump.
    for (TrackPlayState& s : states.track) {
        s.releaseABeat -= shift;
        s.releaseBBeat -= shift;
        s.ccBeat -= shift;
    }
}

}  // namespace zelk
