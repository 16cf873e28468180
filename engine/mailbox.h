// Hand-over of whole heap objects between the editor and the audio thread
// without a lock and without the audio thread ever allocating or freeing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

namespace zelk {

// Editor to audio. The producer publishes into pending and frees what it
// displaced and whatever the consumer parked; the consumer takes pending
// and parks what it no longer uses. Parking never stores over an occupied
// slot: a publish that raced a park (it collected before the park landed)
// leaves the parked object for the next publish, so there are several
// retired slots and a consumer-side holding area for the rare overflow.
template <typename T>
class Mailbox {
public:
    Mailbox() = default;
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;
    ~Mailbox() {
        FreePending();
        FreeRetired();
    }

    // Producer.
    void Publish(std::unique_ptr<T> object) noexcept {
        delete pending_.exchange(object.release(), std::memory_order_acq_rel);
        CollectRetired();
    }

    // Consumer: the pending object, or null.
    std::unique_ptr<T> Take() noexcept {
        FlushHeld();
        return std::unique_ptr<T>(pending_.exchange(nullptr, std::memory_order_acq_rel));
    }

    // Consumer: hands back an object for the producer to free. False only
    // when every retired and holding place is full; the object then stays
    // with the caller. One park per take never gets there.
    bool Park(std::unique_ptr<T>& object) noexcept {
        if (!object) return true;
        FlushHeld();
        if (TryRetire(object.get())) {
            object.release();
            return true;
        }
        for (T*& h : held_) {
            if (!h) {
                h = object.release();
                return true;
            }
        }
        return false;
    }
    bool Park(std::unique_ptr<T>&& object) noexcept { return Park(object); }

    // Only while the consumer does not run (activation, deactivation).
    void FreeRetired() noexcept {
        CollectRetired();
        for (T*& h : held_) {
            delete h;
            h = nullptr;
        }
    }
    void FreePending() noexcept { delete pending_.exchange(nullptr, std::memory_order_acq_rel); }

    bool HasPending() const noexcept { return pending_.load(std::memory_order_acquire) != nullptr; }

private:
    static constexpr std::size_t kRetiredSlots = 4;
    static constexpr std::size_t kHeldSlots = 8;

    void CollectRetired() noexcept {
        for (auto& r : retired_) delete r.exchange(nullptr, std::memory_order_acq_rel);
    }

    bool TryRetire(T* object) noexcept {
        for (auto& r : retired_) {
            T* expected = nullptr;
            if (r.compare_exchange_strong(expected, object, std::memory_order_acq_rel, std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    void FlushHeld() noexcept {
        for (T*& h : held_) {
            if (h && TryRetire(h)) h = nullptr;
        }
    }

    std::atomic<T*> pending_{nullptr};
    std::array<std::atomic<T*>, kRetiredSlots> retired_{};
    std::array<T*, kHeldSlots> held_{};  // consumer only
};

// Audio to editor, for the finished recording. The audio thread offers (and
// frees what that displaces and what the editor returned); the editor
// claims at most one object at a time and returns it when done.
template <typename T>
class OfferMailbox {
public:
    OfferMailbox() = default;
    OfferMailbox(const OfferMailbox&) = delete;
    OfferMailbox& operator=(const OfferMailbox&) = delete;
    ~OfferMailbox() { FreeAll(); }

    // Audio thread; frees there, which only a finished recording may do.
    void Offer(std::unique_ptr<T> object) noexcept {
        delete offered_.exchange(object.release(), std::memory_order_acq_rel);
        delete returned_.exchange(nullptr, std::memory_order_acq_rel);
    }

    // Editor: claims the offered object; null when one is already claimed
    // or nothing is offered.
    const T* Claim() noexcept {
        if (claimed_) return nullptr;
        claimed_ = offered_.exchange(nullptr, std::memory_order_acq_rel);
        return claimed_;
    }
    const T* Claimed() const noexcept { return claimed_; }

    // Editor: returns the claimed object for the audio thread to free.
    void Release() noexcept {
        if (!claimed_) return;
        delete returned_.exchange(claimed_, std::memory_order_acq_rel);
        claimed_ = nullptr;
    }

    // Only while the audio thread does not run.
    void FreeAll() noexcept {
        delete offered_.exchange(nullptr, std::memory_order_acq_rel);
        delete returned_.exchange(nullptr, std::memory_order_acq_rel);
        delete claimed_;
        claimed_ = nullptr;
    }

private:
    std::atomic<T*> offered_{nullptr};
    std::atomic<T*> returned_{nullptr};
    T* claimed_ = nullptr;  // editor only
};

}  // namespace zelk
