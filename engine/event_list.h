// The per-block event list: every note and controller event of one block,
// from the host and from the sequencer, sorted stably by sample offset.
#pragma once

#include <cstdint>
#include <memory>

namespace zelk {

enum class EngineEventType : std::uint8_t { kNoteOn = 0, kNoteOff = 1, kControlChange = 2, kPitchBend = 3 };

struct EngineEvent {
    std::int32_t offset = 0;  // 0..n-1 inside a block of n samples
    EngineEventType type = EngineEventType::kNoteOn;
    std::uint8_t fromSequencer = 0;  // 0 host, 1 made by the sequencer
    std::uint8_t channel = 0;        // 0..15
    std::uint8_t data1 = 0;          // note or controller number
    // 1 only on the sequencer's controller-lane moves: the one kind of
    // control change decoded as a modulation move. The sequencer's other
    // controllers (portamento, injected messages) leave it 0 and reach the
    // sampler as ordinary controllers.
    std::uint8_t laneMove = 0;
    double value = 0.0;  // 0..1: velocity, controller value, pitch bend (0.5 centre)
};

// One event as the sampler's MIDI handling receives it.
struct MidiVoiceMessage {
    std::uint8_t messageType = 4;  // a MIDI 2.0 channel-voice message
    std::uint8_t channel = 0;
    std::uint8_t status = 0;  // 8 note off, 9 note on, 11 control change, 14 pitch bend
    std::uint8_t note = 0;
    std::uint16_t velocity = 0;
    std::uint32_t controller = 0;
    std::uint32_t controllerValue = 0;  // 7-bit value shifted left by 25
    std::uint32_t pitchBend = 0;        // 32-bit, 0x80000000 near the centre
};

MidiVoiceMessage ToMidiVoiceMessage(const EngineEvent& event) noexcept;

// A controller-lane move decoded: target 1..11 and amount -100..100.
struct LaneModulation {
    enum class Kind { kNone, kMove, kDropped } kind = Kind::kNone;
    int target = 0;
    int amount = 0;
};

LaneModulation DecodeLaneModulation(const EngineEvent& event) noexcept;

inline constexpr int kMaxBlockEvents = 2048;

// Fixed storage for kMaxBlockEvents, allocated once with its sort scratch;
// adding beyond the cap drops the event, so the list never reallocates.
class EventList {
public:
    EventList();
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    void Clear() noexcept { size_ = 0; }
    bool Add(const EngineEvent& event) noexcept {
        if (size_ >= kMaxBlockEvents) return false;
        events_[size_++] = event;
        return true;
    }
    int Size() const noexcept { return size_; }
    bool Full() const noexcept { return size_ >= kMaxBlockEvents; }
    const EngineEvent& operator[](int i) const noexcept { return events_[i]; }
    const EngineEvent* begin() const noexcept { return events_.get(); }
    const EngineEvent* end() const noexcept { return events_.get() + size_; }

    // Ascending offsets; equal offsets keep the order they were added in.
    void SortByOffset() noexcept;

private:
    std::unique_ptr<EngineEvent[]> events_;
    std::unique_ptr<EngineEvent[]> scratch_;
    int size_ = 0;
};

}  // namespace zelk
