// The take being recorded: 12-bit samples at 32 kHz, reached from any input
// rate by dropping or repeating samples (no filter, no interpolation).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sampler/record_settings.h"

namespace zelk {

class Recorder {
public:
    // Main thread: room for a whole take, so appending never reallocates.
    void Reserve() { take_.reserve(kMaxRecordingFrames); }

    bool Active() const noexcept { return active_; }
    int Target() const noexcept { return target_; }
    const std::vector<std::int16_t>& Samples() const noexcept { return take_; }

    // Audio thread. Start expects no take to be running.
    void Start(int slot) noexcept {
        active_ = true;
        target_ = slot;
        phase_ = 0.0;
        take_.clear();
    }
    // One input sample at the given rate; true when the take is full.
    bool Record(float x, double rate) noexcept;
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
    void Clear() noexcept { take_.clear(); }

private:
    bool active_ = false;
    int target_ = -1;
    double phase_ = 0.0;
    std::vector<std::int16_t> take_;
};

inline bool Recorder::Record(float x, double rate) noexcept {
    if (!(rate > 0.0)) return false;
    phase_ += kRecordingRate / rate;
    if (phase_ < 1.0) return false;
    const std::int16_t q = QuantizeRecordSample(x);
    do {
        take_.push_back(q);  // within the reserved storage after Reserve
        phase_ -= 1.0;
        if (take_.size() >= static_cast<std::size_t>(kMaxRecordingFrames)) return true;
    } while (phase_ >= 1.0);
    return false;
}

}  // namespace zelk
