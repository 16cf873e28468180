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
    blocks_[index].Store(block);
    Commit(index);
}

void LaunchBank::Clear() noexcept {
    static const LaunchBlock kUnarmed{};
    Publish(kUnarmed);
}

bool LaunchBank::Take(LaunchBlock& out, std::uint64_t& seen) noexcept {
    const std::uint64_t g = generation_.load(std::memory_order_acquire);
    if (g == seen) return false;
    const std::int32_t before = writeCounter_.load(std::memory_order_seq_cst);
    const std::int32_t index = latestIndex_.load(std::memory_order_acquire);
    if (index < 0 || index >= kLaunchBankBlocks) return false;
    takenIndex_.store(index, std::memory_order_seq_cst);
    blocks_[index].Load(out);
    // A read-modify-write keeps the copy's loads before the re-check; two
    // reservations since `before` could have reached the block being copied.
    if (writeCounter_.fetch_add(0, std::memory_order_acq_rel) - before >= 2) {
        out.armed = 0;
        return false;
    }
    seen = g;
    return true;
}

void SceneSlot::WriteWords(const LaunchBlock& block) noexcept {
    // The exchange orders the odd mark before every word of the write; the
    // release store publishes them with the new even value.
    const std::uint64_t before = sequence_.load(std::memory_order_relaxed);
    sequence_.exchange(before | 1, std::memory_order_acq_rel);
    block_.Store(block);
    sequence_.store((before & ~std::uint64_t{1}) + 2, std::memory_order_release);
}

void SceneSlot::Write(const LaunchBlock& block) noexcept {
    WriteWords(block);
    stored_ = block.armed != 0;
}

void SceneSlot::Empty() noexcept {
    // A slot never written has nothing a reader could take.
    if (sequence_.load(std::memory_order_relaxed) == 0) return;
    static const LaunchBlock kUnarmed{};
    WriteWords(kUnarmed);
    stored_ = false;
}

bool SceneSlot::Read(LaunchBlock& out) const noexcept {
    const std::uint64_t c = sequence_.load(std::memory_order_acquire);
    if (c == 0 || (c & 1) != 0) return false;
    block_.Load(out);
    // A read-modify-write keeps the copy's loads before the re-check.
    if (sequence_.fetch_add(0, std::memory_order_acq_rel) != c) return false;
    return out.armed != 0;
}

}  // namespace zelk
