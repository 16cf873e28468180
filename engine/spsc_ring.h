// Single-producer single-consumer ring of N entries (N a power of two).
// One entry always stays empty, so the ring holds at most N - 1.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace zelk {

template <typename T, std::uint32_t N>
class SpscRing {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "ring size must be a power of two");

public:
    SpscRing() : block_(new Block()) {}
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    // Producer side; false when full.
    bool Push(const T& entry) noexcept {
        Block& b = *block_;
        const std::uint32_t w = b.write.load(std::memory_order_relaxed);
        const std::uint32_t n = (w + 1) & (N - 1);
        if (n == b.read.load(std::memory_order_acquire)) return false;
        b.entries[w] = entry;
        b.write.store(n, std::memory_order_release);
        return true;
    }

    // Consumer side; false when empty.
    bool Pop(T& out) noexcept {
        Block& b = *block_;
        const std::uint32_t r = b.read.load(std::memory_order_relaxed);
        if (r == b.write.load(std::memory_order_acquire)) return false;
        out = b.entries[r];
        b.read.store((r + 1) & (N - 1), std::memory_order_release);
        return true;
    }

    bool Empty() const noexcept {
        return block_->read.load(std::memory_order_acquire) == block_->write.load(std::memory_order_acquire);
    }

    // Both indices back to zero; only while neither side runs.
    void Clear() noexcept {
        block_->read.store(0, std::memory_order_relaxed);
        block_->write.store(0, std::memory_order_relaxed);
    }

    // Sets every entry; only while neither side runs.
    void Fill(const T& value) noexcept {
        for (auto& e : block_->entries) e = value;
    }

    static constexpr std::uint32_t kCapacity = N - 1;

private:
    struct Block {
        std::atomic<std::uint32_t> read{0};
        std::atomic<std::uint32_t> write{0};
        T entries[N]{};
    };
    std::unique_ptr<Block> block_;
};

}  // namespace zelk
