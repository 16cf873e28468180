// Single-threaded behaviour of the rings, the packed words and the mailboxes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/engine_rings.h"
#include "engine/mailbox.h"
#include "engine/parameter_change.h"
#include "engine/shared_words.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

// Counts its living instances, so a leak or an early free shows as a wrong number. A copy would
// upset the count: the implicit copy constructor does not raise it, yet the copy's destructor
// lowers it. The tests therefore hold these objects through unique_ptr.
struct Tracked {
    static inline int live = 0;
    explicit Tracked(int v) : value(v) { ++live; }
    ~Tracked() { --live; }
    int value;
};

// The mailbox is a local of the test body and is gone before TearDown runs, so the final zero also
// covers what its destructor had to free.
class MailboxTest : public ::testing::Test {
protected:
    void SetUp() override { Tracked::live = 0; }
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST(SpscRingTest, RingOfNHoldsNMinusOne) {
    PadNoteRing ring;
    // The index doubles as the note, and 0 to 126 are all valid notes, so a refusal here can only
    // come from a full ring.
    for (int i = 0; i < 127; ++i) ASSERT_TRUE(PushPadNote(ring, 0, i, true)) << i;
    EXPECT_FALSE(PushPadNote(ring, 0, 1, true));
    PadNote first;
    // One pop makes room for exactly one push; the second push below is refused again.
    ASSERT_TRUE(ring.Pop(first));
    EXPECT_EQ(first.note, 0);
    EXPECT_TRUE(PushPadNote(ring, 0, 1, true));
    EXPECT_FALSE(PushPadNote(ring, 0, 1, true));
}

TEST(SpscRingTest, PadAndRecordPushesRefuseSlotsOutsideZeroToFive) {
    PadNoteRing pads;
    RecordCommandRing records;
    // The values just outside either end of the range, and one far beyond it.
    for (int slot : {-1, 6, 100}) {
        EXPECT_FALSE(PushPadNote(pads, slot, 60, true)) << slot;
        EXPECT_FALSE(PushRecordCommand(records, slot, true)) << slot;
    }
    // A refused push must leave nothing behind for the consumer to find.
    EXPECT_TRUE(pads.Empty());
    EXPECT_TRUE(records.Empty());
    struct Case {
        int note;
        int stored;
    };
    // A slot out of range is refused, but a note out of range is clamped: -5 is stored as 0 and
    // 200 as 127.
    for (Case c : {Case{-5, 0}, Case{200, 127}, Case{64, 64}}) {
        ASSERT_TRUE(PushPadNote(pads, 5, c.note, false));
        PadNote e;
        ASSERT_TRUE(pads.Pop(e));
        EXPECT_EQ(e.slot, 5);
        EXPECT_EQ(e.note, c.stored);
        EXPECT_EQ(e.on, 0);
    }
}

TEST(SpscRingTest, EmptyPopsAnswerTheirSentinels) {
    ParameterChangeRing changes;
    SceneCommandRing scenes;
    // This cannot be mistaken for a real change: slot 5 with parameter 31 and the largest
    // twelve-bit value packs to 786431, far below it.
    EXPECT_EQ(PopParameterChange(changes), 0xFFFFFFFFu);
    EXPECT_EQ(PopSceneCommand(scenes), -1);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(scenes.Push(i));
    EXPECT_FALSE(scenes.Push(7));
    // The refused 7 must not have displaced an entry, so 0 to 6 come out in the order they went
    // in.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PopSceneCommand(scenes), i);
    EXPECT_EQ(PopSceneCommand(scenes), -1);
}

TEST(SpscRingTest, PushAndPopNeverAllocate) {
    ParameterChangeRing ring;
    // Created after the ring, so only the pushes and pops are counted.
    test::AllocGuard guard;
    for (int i = 0; i < 5000; ++i) {
        ring.Push(static_cast<std::uint32_t>(i));
        PopParameterChange(ring);
    }
    EXPECT_EQ(guard.Allocations(), 0u);
    EXPECT_EQ(guard.Locks(), 0u);
}

TEST(ParameterChangeTest, PacksAndSplitsTheWord) {
    struct Case {
        int slot, param, value;
        std::uint32_t word;
    };
    // The word is (slot * 32 + param) << 12 plus value + 2048. For 5, 17, 1000 that is 177 * 4096
    // + 3048 = 728040, or 0x000B1BE8. The offset keeps negative values from borrowing from the
    // parameter bits: -12 becomes 2036.
    const Case cases[] = {
        {5, 17, 1000, 0x000B1BE8u},
        {1, 13, 33, 2081u + (13u << 12) + (1u << 17)},
        {0, 0, -12, 2036u},
        {2, 26, 1, 2049u + ((2u * 32u + 26u) << 12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackParameterChange(c.slot, c.param, c.value), c.word);
        const ParameterChange p = UnpackParameterChange(c.word);
        EXPECT_EQ(p.slot, c.slot);
        EXPECT_EQ(p.param, c.param);
        EXPECT_EQ(p.value, c.value);
    }
}

TEST(SharedWordsTest, SlotActivityTakesStickyThenOnlyCurrent) {
    SlotActivity activity;
    activity.Publish(0b101);
    activity.Publish(0b010);
    // The first take gathers the bits of both publishes, so a short burst between two takes is not
    // missed. It clears what was gathered, and the next take sees just the latest publish.
    EXPECT_EQ(activity.Take(), 0b111u);
    EXPECT_EQ(activity.Take(), 0b010u);
    activity.Reset();
    EXPECT_EQ(activity.Take(), 0u);
}

TEST(SharedWordsTest, LastControllerCarriesASequence) {
    LastControllerWord last;
    last.Record(74, 3);
    // Controller in the low byte, value in the next, sequence from bit 16 up.
    EXPECT_EQ(last.Load(), (1u << 16) | (3u << 8) | 74u);
    // The same controller and value again: only the sequence tells the reader that something
    // arrived.
    last.Record(74, 3);
    EXPECT_EQ(last.Load() >> 16, 2u);
    PitchBendResetCounter reset;
    EXPECT_FALSE(reset.Consume());
    reset.Raise();
    // Two raises before a consume count as one reset.
    reset.Raise();
    EXPECT_TRUE(reset.Consume());
    EXPECT_FALSE(reset.Consume());
}

TEST_F(MailboxTest, SecondPublishFreesTheFirstOnTheProducer) {
    Mailbox<Tracked> box;
    box.Publish(std::make_unique<Tracked>(1));
    box.Publish(std::make_unique<Tracked>(2));
    // The first object was never taken, so the second publish replaces and frees it.
    EXPECT_EQ(Tracked::live, 1);
    std::unique_ptr<Tracked> got = box.Take();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->value, 2);
    EXPECT_FALSE(box.Take());
    {
        // The consumer's park frees nothing, so the audio thread never frees.
        test::AllocGuard guard;
        EXPECT_TRUE(box.Park(got));
        EXPECT_EQ(guard.Frees(), 0u);
    }
    EXPECT_EQ(Tracked::live, 1);
    // Object 2 is freed here and object 3 waits, so the count stays at one.
    box.Publish(std::make_unique<Tracked>(3));  // collects the parked one
    EXPECT_EQ(Tracked::live, 1);
}

TEST_F(MailboxTest, ParkOverAnUncollectedObjectLosesNothing) {
    // A publish that collects before the consumer's park lands leaves that
    // parked object in place; the next park must neither overwrite nor free it.
    Mailbox<Tracked> box;
    // Stands in for the object an earlier park left behind.
    auto older = std::make_unique<Tracked>(0);
    box.Publish(std::make_unique<Tracked>(1));
    std::unique_ptr<Tracked> a = box.Take();
    box.Publish(std::make_unique<Tracked>(2));  // collects nothing yet
    EXPECT_TRUE(box.Park(older));
    std::unique_ptr<Tracked> b = box.Take();
    EXPECT_TRUE(box.Park(a));  // the retired slot still holds the older one
    // Objects 0 and 1 are parked and 2 is held in b; a lost or freed one would lower the count.
    EXPECT_EQ(Tracked::live, 3);
    box.Publish(std::make_unique<Tracked>(3));  // collects both parked objects
    // What remains is b and the object just published.
    EXPECT_EQ(Tracked::live, 2);
    // Without any publish, twelve parks still find a place; then the caller keeps it.
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(box.Park(std::make_unique<Tracked>(10 + i))) << i;
    auto extra = std::make_unique<Tracked>(99);
    // A refused park must leave the pointer with the caller, which then frees the object itself.
    EXPECT_FALSE(box.Park(extra));
    ASSERT_TRUE(extra);
    extra.reset();
    box.FreeRetired();
    // The twelve parked objects are gone; b and the pending object 3 stay.
    EXPECT_EQ(Tracked::live, 2);
    EXPECT_EQ(b->value, 2);
}

// FreeRetired clears only what the consumer has given back, not what still waits to be taken.
TEST_F(MailboxTest, PendingSurvivesFreeRetired) {
    Mailbox<Tracked> box;
    box.Publish(std::make_unique<Tracked>(7));
    box.FreeRetired();
    EXPECT_TRUE(box.HasPending());
    auto got = box.Take();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->value, 7);
}

TEST_F(MailboxTest, OfferClaimRelease) {
    OfferMailbox<Tracked> box;
    EXPECT_EQ(box.Claim(), nullptr);
    box.Offer(std::make_unique<Tracked>(1));
    box.Offer(std::make_unique<Tracked>(2));  // the unclaimed first one is freed
    EXPECT_EQ(Tracked::live, 1);
    // Claim lends a plain pointer while the mailbox keeps ownership, so it must not be used after
    // Release.
    const Tracked* claimed = box.Claim();
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(claimed->value, 2);
    box.Offer(std::make_unique<Tracked>(3));
    EXPECT_EQ(box.Claim(), nullptr);  // one claimed at a time; the offer stays
    EXPECT_EQ(Tracked::live, 2);
    box.Release();
    EXPECT_EQ(Tracked::live, 2);  // returned, freed by the next offer
    claimed = box.Claim();
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(claimed->value, 3);
    // This offer frees the returned object 2, leaving 3 claimed and 4 waiting.
    box.Offer(std::make_unique<Tracked>(4));
    EXPECT_EQ(Tracked::live, 2);  // the claimed take and the new offer
}

}  // namespace
}  // namespace zelk
