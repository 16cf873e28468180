// Single words shared between the audio thread and the editor: slot
// activity, the last controller and the pitch-bend reset counter. Relaxed
// atomics: the same plain loads and stores, without a data race.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk {

// Bit s for slot s: current holds the last render's bits, sticky collects
// them until the editor takes them.
class SlotActivity {
public:
    // Audio thread, after every render.
    void Publish(std::uint32_t bits) noexcept {
        current_.store(bits, std::memory_order_relaxed);
        sticky_.fetch_or(bits, std::memory_order_relaxed);
    }
    // Editor.
    std::uint32_t Take() noexcept {
        return sticky_.exchange(0, std::memory_order_relaxed) | current_.load(std::memory_order_relaxed);
    }
    void Reset() noexcept {
        current_.store(0, std::memory_order_relaxed);
        sticky_.store(0, std::memory_order_relaxed);
    }

private:
    std::atomic<std::uint32_t> current_{0};
    std::atomic<std::uint32_t> sticky_{0};
};

// Bits 0-6 controller, 8-11 channel, 16-30 a sequence number raised before
// each write, so a reader sees a new movement of the same controller.
class LastControllerWord {
public:
    // Audio thread.
    void Record(int controller, int channel) noexcept {
        sequence_ = (sequence_ + 1) & 0x7FFFu;
        word_.store((sequence_ << 16) | ((static_cast<std::uint32_t>(channel) & 0xFu) << 8) |
                        (static_cast<std::uint32_t>(controller) & 0x7Fu),
                    std::memory_order_relaxed);
    }
    std::uint32_t Load() const noexcept { return word_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint32_t> word_{0};
    std::uint32_t sequence_ = 0;  // audio thread only
};

// The editor raises it; the audio thread clears its pitch bends once it
// sees a value it has not seen.
class PitchBendResetCounter {
public:
    void Raise() noexcept { counter_.fetch_add(1, std::memory_order_relaxed); }
    // Audio thread: true once per raise (or batch of raises).
    bool Consume() noexcept {
        const std::int32_t v = counter_.load(std::memory_order_relaxed);
        if (v == seen_) return false;
        seen_ = v;
        return true;
    }

private:
    std::atomic<std::int32_t> counter_{0};
    std::int32_t seen_ = 0;  // audio thread only
};

}  // namespace zelk
