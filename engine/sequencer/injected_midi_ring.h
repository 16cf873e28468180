// Three-byte MIDI messages from the editor to the sequencer. The counters run
// freely, so all 256 entries are usable.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/sequencer/sequencer_limits.h"

namespace zelk {

struct InjectedMidiMessage {
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
};

class InjectedMidiRing {
public:
    // Producer (editor); false when 256 are waiting.
    bool Push(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept {
        const std::uint32_t w = write_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) > kInjectedMidiRingSize - 1) return false;
        entries_[w % kInjectedMidiRingSize] = {status, data1, data2};
        write_.store(w + 1, std::memory_order_release);
        return true;
    }

    // Consumer (audio thread); false when empty.
    bool Pop(InjectedMidiMessage& out) noexcept {
        const std::uint32_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire)) return false;
        out = entries_[r % kInjectedMidiRingSize];
        read_.store(r + 1, std::memory_order_release);
        return true;
    }

private:
    InjectedMidiMessage entries_[kInjectedMidiRingSize] = {};
    std::atomic<std::uint32_t> write_{0};
    std::atomic<std::uint32_t> read_{0};
};

}  // namespace zelk
