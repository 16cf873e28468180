// A trivially copyable record kept as relaxed atomic words, for records one
// thread writes while another may copy them (seqlocks, launch banks): a copy
// that overlapped a write is torn but never a data race, and the reader's
// counter check throws it away. Relaxed word accesses are plain moves.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zelk {

template <typename T>
class AtomicWords {
public:
    static_assert(std::is_trivially_copyable_v<T>, "stored as its bytes");
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0, "whole words");
    static constexpr std::size_t kWords = sizeof(T) / sizeof(std::uint32_t);

    void Store(const T& value) noexcept {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < kWords; ++i) {
            std::uint32_t w;
            std::memcpy(&w, bytes + i * sizeof w, sizeof w);
            words_[i].store(w, std::memory_order_relaxed);
        }
    }

    void Load(T& out) const noexcept {
        auto* bytes = reinterpret_cast<unsigned char*>(&out);
        for (std::size_t i = 0; i < kWords; ++i) {
            const std::uint32_t w = words_[i].load(std::memory_order_relaxed);
            std::memcpy(bytes + i * sizeof w, &w, sizeof w);
        }
    }

private:
    std::atomic<std::uint32_t> words_[kWords] = {};
};

}  // namespace zelk
