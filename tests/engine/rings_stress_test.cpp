// Two threads through the rings and mailboxes: run under ThreadSanitizer.
// Every entry arrives once and in order; every object is freed exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/engine_rings.h"
#include "engine/mailbox.h"
#include "engine/sample_buffer.h"

namespace zelk {
namespace {

constexpr std::uint32_t kEntries = 1000000;

// Carries its sequence twice, once inverted, and the destructor spoils the second copy, so reading
// a half-built or freed object is likely to show as a mismatch. The count is atomic because
// objects are made on one thread and freed on another; relaxed order is enough, as it is read
// after the join.
struct Counted {
    static inline std::atomic<int> live{0};
    explicit Counted(std::uint32_t s) : sequence(s), check(~s) { live.fetch_add(1, std::memory_order_relaxed); }
    ~Counted() {
        check = 0;
        live.fetch_sub(1, std::memory_order_relaxed);
    }
    std::uint32_t sequence;
    std::uint32_t check;
};

// make turns a number into a ring entry and read turns it back, so one loop can test rings of
// different entry types.
template <typename Ring, typename MakeEntry, typename ReadEntry>
void StreamThroughRing(MakeEntry make, ReadEntry read) {
    Ring ring;
    std::thread producer([&] {
        // A full ring is retried, not skipped, so the consumer can expect every number.
        for (std::uint32_t i = 0; i < kEntries; ++i)
            while (!ring.Push(make(i))) std::this_thread::yield();
    });
    std::uint32_t expected = 0;
    std::uint32_t wrong = 0;
    while (expected < kEntries) {
        typename std::remove_reference_t<decltype(make(0))> e{};
        if (!ring.Pop(e)) {
            std::this_thread::yield();
            continue;
        }
        // Mismatches are counted, not asserted: an early return would destroy a joinable thread
        // and end the program.
        if (read(e) != expected) ++wrong;
        ++expected;
    }
    producer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(ring.Empty());
}

TEST(RingStressTest, AMillionWordsArriveInOrder) {
    StreamThroughRing<ParameterChangeRing>([](std::uint32_t i) { return i; }, [](std::uint32_t e) { return e; });
}

TEST(RingStressTest, AMillionStructEntriesArriveInOrderThroughASmallRing) {
    StreamThroughRing<PadNoteRing>(
        [](std::uint32_t i) {
            // The number is split at bit 7: 300 becomes slot 2 and note 44, and 2 * 128 + 44 gives
            // 300 back. Slots go up to 7812, which works because the entry is pushed directly and
            // not through PushPadNote with its range check.
            return PadNote{static_cast<std::int32_t>(i >> 7), static_cast<std::int32_t>(i & 127), 1};
        },
        [](const PadNote& e) {
            return (static_cast<std::uint32_t>(e.slot) << 7) | static_cast<std::uint32_t>(e.note);
        });
}

// The consumer holds a current object and parks the one it replaces, as the
// sampler does with slot samples; sequences only ever grow.
TEST(MailboxStressTest, PublishedObjectsAreTakenInOrderAndAllFreed) {
    constexpr std::uint32_t kObjects = 200000;
    Counted::live.store(0);
    {
        Mailbox<Counted> box;
        std::atomic<bool> done{false};
        std::thread producer([&] {
            // Starts at 1, so that 0 in last can mean nothing taken yet.
            for (std::uint32_t i = 1; i <= kObjects; ++i) box.Publish(std::make_unique<Counted>(i));
            done.store(true, std::memory_order_release);
        });
        std::unique_ptr<Counted> current;
        std::uint32_t last = 0, taken = 0, broken = 0;
        for (;;) {
            // Read before the take. The other way round, the last object could be published
            // between an empty take and this read, and the loop would end without it.
            const bool finished = done.load(std::memory_order_acquire);
            std::unique_ptr<Counted> next = box.Take();
            if (next) {
                // Sequences may skip, since a publish replaces an object not yet taken: 9 after 3
                // is right, 9 after 9 is not.
                if (next->sequence <= last || next->check != ~next->sequence) ++broken;
                last = next->sequence;
                ++taken;
                std::swap(current, next);
                // After the swap this is the previous object. On the first take it is null, and
                // Park is expected to accept that too.
                if (!box.Park(next)) ++broken;
            } else if (finished) {
                break;
            }
            // Checked on each turn, to catch an object freed while the consumer still holds it.
            if (current && current->check != ~current->sequence) ++broken;
        }
        producer.join();
        EXPECT_EQ(broken, 0u);
        EXPECT_EQ(last, kObjects);  // the final publish is never lost
        EXPECT_GT(taken, 0u);
        // Handed to the mailbox, whose destructor at the end of this scope must free it before the
        // count is checked.
        ASSERT_TRUE(box.Park(current));
    }
    EXPECT_EQ(Counted::live.load(), 0);
}

TEST(MailboxStressTest, OfferedTakesAreClaimedAndReleasedWithoutLeaks) {
    constexpr std::uint32_t kTakes = 100000;
    Counted::live.store(0);
    {
        OfferMailbox<Counted> box;
        std::atomic<bool> done{false};
        std::thread audio([&] {
            for (std::uint32_t i = 1; i <= kTakes; ++i) box.Offer(std::make_unique<Counted>(i));
            done.store(true, std::memory_order_release);
        });
        std::uint32_t last = 0, broken = 0;
        for (;;) {
            // Read before the claim for the same reason as in the test above.
            const bool finished = done.load(std::memory_order_acquire);
            if (const Counted* take = box.Claim()) {
                if (take->sequence <= last || take->check != ~take->sequence) ++broken;
                last = take->sequence;
                // The checks come first, because after this the producer's next offer may free the
                // object.
                box.Release();
            } else if (!box.Claimed() && finished) {
                break;
            }
        }
        audio.join();
        EXPECT_EQ(broken, 0u);
        EXPECT_EQ(last, kTakes);
    }
    EXPECT_EQ(Counted::live.load(), 0);
}

}  // namespace
}  // namespace zelk
