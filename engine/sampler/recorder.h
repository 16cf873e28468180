// The take being recorded: 12-bit samples at 32 kHz, reached from any input
// rate by dropping or repeating samples (no filter, no interpolation).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/sampler/record_settings.h"

namespace zelk {

class Recorder {
public:
    // Main thread: room for a whole take, so appending never allocates.
    void Reserve() { take_.resize(kMaxRecordingFrames); }

    bool Active() const noexcept { return active_; }
    int Target() const noexcept { return target_; }
    std::span<const std::int16_t> Samples() const noexcept { return {take_.data(), size_}; }

    // Audio thread. Start expects no take to be running.
    void Start(int slot) noexcept {
        active_ = true;
        target_ = slot;
        phase_ = 0.0;
        size_ = 0;
    }
    // One input sample at the given rate; true when the take is full.
    bool Record(float x, double rate) noexcept { return RecordBlock(&x, 1.0f, 1, rate); }
    // input[0..frames) times gain (silence for a null input), each as
    // Record takes it; true when the take filled, and then the rest of the
    // block is not taken.
    bool RecordBlock(const float* input, float gain, int frames, double rate) noexcept;
    // Ends the take and returns its slot (-1 when none ran); the samples
    // stay until Clear.
    int Stop() noexcept {
        const int slot = active_ ? target_ : -1;
        active_ = false;
        target_ = -1;
        phase_ = 0.0;
        return slot;
    }
    // Empties the take; its storage stays.
    void Clear() noexcept { size_ = 0; }

private:
    bool active_ = false;
    int target_ = -1;
    double phase_ = 0.0;
    std::size_t size_ = 0;            // the samples of the take in take_
    std::vector<std::int16_t> take_;  // a whole take's room after Reserve
};

}  // namespace zelk
