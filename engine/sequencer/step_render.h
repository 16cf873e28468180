// One due step of a track turned into notes, ties and controller moves.
#pragma once

#include <cstdint>

#include "engine/sequencer/sequencer_image.h"
#include "engine/sequencer/track_play_state.h"

namespace zelk {

struct StepController {
    double beat;
    std::int32_t track;
    std::uint8_t channel;
    std::uint8_t controller;
    std::uint8_t value;
};

struct StepMute {
    double beat;
    std::int32_t track;
};

// One track's steps of one window, in step order, before they become events.
struct StepBatch {
    std::int32_t noteCount = 0;
    StepNotes notes[kSeqBatchSteps];
    std::int32_t controllerCount = 0;
    StepController controllers[kSeqBatchControllers];
    std::int32_t muteCount = 0;
    StepMute mutes[kSeqBatchMutes];
    bool overflow = false;

    void Clear() noexcept;
    void AddNotes(const StepNotes& s) noexcept;
    void AddController(const StepController& c) noexcept;
    void AddMute(const StepMute& m) noexcept;
    // Merges the three lists by beat (mutes first, then controllers, then
    // notes at equal beats), shifted by `offset`, into the queue.
    void Flush(double offset, PlayStates& states, SequencerEventQueue& queue) const noexcept;
};

struct LaneController {
    std::uint8_t controller;
    std::uint8_t value;
};

// w is the lane value + 100 (0..200); bit 6 of the controller carries bit 7 of w.
LaneController EncodeLaneController(std::int32_t w, std::int32_t target) noexcept;
// The image's coding of a lane value: 0 for no target, else 1..201.
std::int32_t EncodeCcLaneValue(std::int32_t target, std::int32_t laneValue) noexcept;

void RenderStep(const SequencerImage& image, std::int32_t track, std::int64_t counter, double beat, double stepLength,
                double barLength, StepBatch& batch) noexcept;

}  // namespace zelk
