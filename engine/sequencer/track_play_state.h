// Per-track sounding notes and pending actions, and the operations that turn
// them into queued events.
#pragma once

#include <cstdint>

#include "engine/sequencer/sequencer_event.h"

namespace zelk {

struct TrackPlayState {
    std::int32_t countA;
    std::uint8_t notesA[kSeqMaxStepNotes];
    std::uint8_t channelA;
    std::int32_t tieMode;
    std::uint8_t releaseAScheduled;
    double releaseABeat;
    std::uint8_t groupBActive;
    double releaseBBeat;
    std::int32_t countB;
    std::uint8_t notesB[kSeqMaxStepNotes];
    std::uint8_t channelB;
    std::uint8_t ccScheduled;
    std::uint8_t ccIsOn;
    double ccBeat;
    std::uint8_t ccController;
    std::uint8_t ccValue;
    std::uint8_t ccOffValue;
    std::uint8_t ccChannel;
    std::uint8_t restorePending;
    std::uint8_t restoreController;
    std::uint8_t restoreChannel;
    std::uint8_t restoreValue;
};

// One rendered step.
struct StepNotes {
    double beat = 0.0;
    double gateLength = 0.0;
    std::int64_t counter = 0;
    std::int32_t track = 0;
    std::uint8_t channel = 0;
    std::uint8_t velocity = 100;
    std::int32_t tie = 0;
    std::uint8_t portamentoCC = 0;
    std::uint8_t portamentoOnValue = 127;
    std::uint8_t portamentoOffValue = 0;
    double portamentoDelay = 0.0;
    std::int32_t noteCount = 0;
    std::uint8_t notes[kSeqMaxStepNotes] = {};
};

// The six tracks' states with what their operations share.
struct PlayStates {
    TrackPlayState track[kTrackCount];
    // 64 samples in beats; a handed-over note sounds this long past the new step.
    double releaseGap = 1e-9;
};

// No floor: pending actions keep their own beats.
inline constexpr double kNoFloorBeat = -1e300;

void InitPlayStates(PlayStates& states) noexcept;
void QueueNoteOffs(std::int32_t track, std::uint8_t channel, const std::uint8_t* notes, std::int32_t count, double beat,
                   SequencerEventQueue& queue) noexcept;
void StartStepNotes(PlayStates& states, const StepNotes& step, SequencerEventQueue& queue) noexcept;
void ProcessDueReleases(PlayStates& states, std::int32_t track, double dueBeat, double floorBeat,
                        SequencerEventQueue& queue) noexcept;
void ReleaseTrack(PlayStates& states, std::int32_t track, double beat, SequencerEventQueue& queue) noexcept;
void ReleaseAllTracks(PlayStates& states, double beat, SequencerEventQueue& queue) noexcept;
void ReleaseTrackMask(PlayStates& states, std::int32_t mask, double beat, SequencerEventQueue& queue) noexcept;
void ReleaseGroupB(PlayStates& states, std::int32_t track, double beat, SequencerEventQueue& queue) noexcept;
// Moves every pending beat of every track earlier by `shift` (a host loop).
void ShiftPendingBeats(PlayStates& states, double shift) noexcept;

}  // namespace zelk
