// Image launches from the editor to the audio thread: launch blocks, the
// single-writer launch bank and the scene slots.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/sequencer/atomic_words.h"
#include "engine/sequencer/sequencer_image.h"

namespace zelk {

struct LaunchBlock {
    SequencerImage image;
    double beat = 0.0;
    std::int32_t mask = 0;
    std::uint8_t armed = 0;

    // Back to a default, unarmed block without a temporary image.
    void Disarm() noexcept {
        ResetSequencerImage(image);
        beat = 0.0;
        mask = 0;
        armed = 0;
    }
};

// One writer thread (the editor), one reader (the audio thread). The writer
// never writes the latest block nor the one the reader took last; a copy the
// writer may still have overlapped is detected and refused.
class LaunchBank {
public:
    // Writer: reserve a block that is neither latest nor taken, copy the
    // block in, make it the latest.
    void Publish(const LaunchBlock& block) noexcept;
    // Writer: a default, unarmed block cancels what the reader has not committed.
    void Clear() noexcept;

    // Reader: copies the latest block when the generation moved past `seen`
    // and then takes that generation. A copy the writer may have overlapped
    // is refused and retried at the next call.
    bool Take(LaunchBlock& out, std::uint64_t& seen) noexcept;
    std::uint64_t Generation() const noexcept { return generation_.load(std::memory_order_acquire); }

private:
    std::int32_t Reserve() noexcept;
    void Commit(std::int32_t index) noexcept;

    AtomicWords<LaunchBlock> blocks_[kLaunchBankBlocks];
    std::atomic<std::int32_t> latestIndex_{-1};
    std::atomic<std::int32_t> takenIndex_{-1};
    std::atomic<std::int32_t> writeCounter_{0};
    std::atomic<std::uint64_t> generation_{0};
};

// A stored scene image behind a sequence counter: odd while written, even
// otherwise, and it only grows, so a copy that spanned any write (emptying
// included) never matches the value read before it. 0: never written.
class SceneSlot {
public:
    // Writer (one thread at a time): a stored block, or the slot emptied.
    void Write(const LaunchBlock& block) noexcept;
    void Empty() noexcept;
    // Reader: a copy of an armed block, false when the slot is empty or was
    // being written; never waits.
    bool Read(LaunchBlock& out) const noexcept;
    std::uint64_t Sequence() const noexcept { return sequence_.load(std::memory_order_acquire); }
    // Writer side: the slot holds a valid image.
    bool Stored() const noexcept { return stored_; }

private:
    void WriteWords(const LaunchBlock& block) noexcept;

    AtomicWords<LaunchBlock> block_;
    mutable std::atomic<std::uint64_t> sequence_{0};
    bool stored_ = false;  // writer only
};

}  // namespace zelk
