#include "engine/sequencer/launch_bank.h"

namespace zelk {

std::int32_t LaunchBank::Reserve() noexcept {
    const std::int32_t w = writeCounter_.fetch_add(1, std::memory_order_seq_cst);
    const std::int32_t latest = latestIndex_.load(std::memory_order_seq_cst);
    const std::int32_t taken = takenIndex_.load(std::memory_order_seq_cst);
    for (std::int32_t k = 0; k < kLaunchBankBlocks; ++k) {
        const std::int32_t index = static_cast<std::int32_t>((static_cast<std::uint32_t>(w) + k) % kLaunchBankBlocks);
        if (index != latest && index != taken) return index;
    }
    return 0;
}

void LaunchBank::Commit(std::int32_t index) noexcept {
    latestIndex_.store(index, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

void LaunchBank::Publish(const LaunchBlock& block) noexcept {
    const std::int32_t index = Reserve();
    blocks_[index] = block;
    Commit(index);
}

void LaunchBank::Clear() noexcept {
    const std::int32_t index = Reserve();
    blocks_[index].Disarm();
    Commit(index);
}

bool LaunchBank::Take(LaunchBlock& out, std::uint64_t& seen) noexcept {
    const std::uint64_t g = generation_.load(std::memory_order_acquire);
    if (g == seen) return false;
    const std::int32_t before = writeCounter_.load(std::memory_order_seq_cst);
    const std::int32_t index = latestIndex_.load(std::memory_order_acquire);
    if (index < 0 || index >= kLaunchBankBlocks) return false;
    takenIndex_.store(index, std::memory_order_seq_cst);
    out = blocks_[index];
    // Two reservations since `before` could have reached the block being copied.
    if (writeCounter_.load(std::memory_order_seq_cst) - before >= 2) {
        out.armed = 0;
        return false;
    }
    seen = g;
    return true;
}

}  // namespace zelk
