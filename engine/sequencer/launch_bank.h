// Image launches from the editor to the audio thread: launch blocks, the
// single-writer launch bank and the scene slots.
#pragma once

#include <atomic>
#include <cstdint>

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
// never writes the latest block nor the one the reader took last.
class LaunchBank {
public:
    // Writer: a block index that is neither latest nor taken.
    std::int32_t Reserve() noexcept;
    LaunchBlock& Block(std::int32_t index) noexcept { return blocks_[index]; }
    // Writer: makes a reserved, filled block the latest.
    void Commit(std::int32_t index) noexcept;
    // Writer: reserve, copy, commit.
    void Publish(const LaunchBlock& block) noexcept;
    // Writer: a default, unarmed block cancels what the reader has not committed.
    void Clear() noexcept;

    // Reader: copies the latest block when the generation moved past `seen`
    // and then takes that generation. A copy the writer may have overlapped
    // is refused and retried at the next call.
    bool Take(LaunchBlock& out, std::uint64_t& seen) noexcept;
    std::uint64_t Generation() const noexcept { return generation_.load(std::memory_order_acquire); }
    std::int32_t LatestIndex() const noexcept { return latestIndex_.load(std::memory_order_acquire); }

private:
    LaunchBlock blocks_[kLaunchBankBlocks];
    std::atomic<std::int32_t> latestIndex_{-1};
    std::atomic<std::int32_t> takenIndex_{-1};
    std::atomic<std::int32_t> writeCounter_{0};
    std::atomic<std::uint64_t> generation_{0};
};

// A stored scene image. `sequence` is 0 while empty, odd while written, even
// and non-zero while valid.
struct SceneSlot {
    LaunchBlock block;
    std::atomic<std::uint64_t> sequence{0};
};

}  // namespace zelk
