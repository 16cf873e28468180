// The sequencer's block output: a fixed queue of MIDI-like events in beats.
#pragma once

#include <cstdint>

#include "engine/sequencer/sequencer_limits.h"

namespace zelk {

enum SequencerEventType : std::uint8_t {
    kSeqNoteOn = 0,
    kSeqNoteOff = 1,
    kSeqController = 2,
};

enum SequencerEventFlag : std::uint8_t {
    // Lands at sample offset 0 whatever the song position (releases and
    // injected messages of the block start).
    kSeqEventImmediate = 1,
    // A controller-lane move, decoded by the engine as slot modulation.
    kSeqEventLaneController = 2,
};

inline constexpr std::int32_t kInjectedTrack = -1;

struct SequencerEvent {
    double beat;
    std::int32_t track;
    std::uint8_t type;
    std::uint8_t channel;
    std::uint8_t data1;
    std::uint8_t data2;
    std::uint8_t flags;
};

struct SequencerEventQueue {
    std::int32_t count = 0;
    SequencerEvent events[kSeqEventQueueSize];
    bool overflow = false;

    void Push(const SequencerEvent& e) noexcept {
        if (count < kSeqEventQueueSize) {
            events[count++] = e;
        } else {
            overflow = true;
        }
    }
    void Clear() noexcept {
        count = 0;
        overflow = false;
    }
    // Flags every event queued from index `from` on as immediate.
    void MarkImmediateFrom(std::int32_t from) noexcept {
        for (std::int32_t i = from; i < count; ++i) events[i].flags |= kSeqEventImmediate;
    }
};

}  // namespace zelk
