// The event list, its sort, the MIDI conversions and the sub-block split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/event_list.h"
#include "engine/sub_blocks.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

// Checks the sorting of events, their conversion to MIDI messages and lane modulation, and the
// split of a block at event offsets. At builds the events: the tag goes whole into value, while
// data1 keeps its low seven bits, so tags above 127 stay distinct through value alone. Split runs
// the sub-block renderer with callbacks that write one string per step, so the order of rendering
// and dispatching can be compared as a list.
EngineEvent At(int offset, int tag, EngineEventType type = EngineEventType::kNoteOn) {
    EngineEvent e;
    e.offset = offset;
    e.type = type;
    e.data1 = static_cast<std::uint8_t>(tag & 0x7F);
    e.value = tag;  // keeps the order of adding visible
    return e;
}

TEST(EventListTest, SortIsStableForEverySizeUpToTheCapWithoutAllocating) {
    // The fixed seed repeats the same offsets on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    // The sizes include the empty list, lie on both sides of 32, 64 and 512, and end at the cap of
    // 2048.
    for (int size : {0, 1, 2, 31, 32, 33, 64, 65, 100, 511, 513, 1000, 2047, 2048}) {
        EventList list;
        std::vector<EngineEvent> expected;
        // For 2048 events the offsets run from 0 to 683, so 684 values must serve them all and
        // ties are certain. For size 0 the range is still valid, 0 to 1.
        std::uniform_int_distribution<int> offsets(0, size / 3 + 1);  // many ties
        for (int i = 0; i < size; ++i) {
            const EngineEvent e = At(offsets(random), i);
            ASSERT_TRUE(list.Add(e));
            expected.push_back(e);
        }
        // The reference sort may allocate a buffer itself, so it runs before the guard exists.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const EngineEvent& a, const EngineEvent& b) { return a.offset < b.offset; });
        {
            test::AllocGuard guard;
            list.SortByOffset();
            EXPECT_EQ(guard.Allocations(), 0u) << size;
        }
        ASSERT_EQ(list.Size(), size);
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(list[i].offset, expected[i].offset) << size << " @" << i;
            // Equal offsets would also match after an unstable sort; the value, which is the index
            // of adding, shows whether ties kept their order.
            EXPECT_EQ(list[i].value, expected[i].value) << size << " @" << i;
        }
    }
}

TEST(EventListTest, TheCapDropsEveryLaterEvent) {
    EventList list;
    for (int i = 0; i < kMaxBlockEvents; ++i) ASSERT_TRUE(list.Add(At(0, i)));
    EXPECT_TRUE(list.Full());
    // A refused Add reports false and leaves the size at the cap.
    EXPECT_FALSE(list.Add(At(0, 1)));
    EXPECT_EQ(list.Size(), 2048);
    list.Clear();
    EXPECT_EQ(list.Size(), 0);
}

TEST(EventListTest, EventsBecomeMidiVoiceMessages) {
    struct Case {
        EngineEventType type;
        int data1;
        double value;
        int status;
        int velocity;
        std::uint32_t controllerValue;
        std::uint32_t pitchBend;
    };
    // Velocity scales to 16 bits, and a pitch bend of 0 to 1 spans 32 bits. A controller value is
    // first rounded to seven bits and then shifted to the top of the word: 0.5 * 127 = 63.5
    // becomes 64, stored as 64 << 25.
    const Case cases[] = {
        {EngineEventType::kNoteOn, 60, 1.0, 9, 65535, 0, 0},
        {EngineEventType::kNoteOn, 60, 0.5, 9, 32768, 0, 0},  // 32767.5 away from zero
        {EngineEventType::kNoteOff, 61, 0.0, 8, 0, 0, 0},
        {EngineEventType::kNoteOn, 62, 2.0, 9, 65535, 0, 0},  // clamped
        {EngineEventType::kControlChange, 74, 0.5, 11, 0, 64u << 25, 0},
        {EngineEventType::kControlChange, 7, 1.0, 11, 0, 127u << 25, 0},
        {EngineEventType::kPitchBend, 0, 0.5, 14, 0, 0, 2147483648u},  // 2147483647.5 to even
        {EngineEventType::kPitchBend, 0, 1.0, 14, 0, 0, 4294967295u},
        {EngineEventType::kPitchBend, 0, -1.0, 14, 0, 0, 0u},
    };
    for (const Case& c : cases) {
        EngineEvent e = At(0, 0, c.type);
        e.channel = 5;
        e.data1 = static_cast<std::uint8_t>(c.data1);
        e.value = c.value;
        const MidiVoiceMessage m = ToMidiVoiceMessage(e);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(m.messageType, 4);
        EXPECT_EQ(m.channel, 5);
        EXPECT_EQ(m.status, c.status);
        EXPECT_EQ(m.velocity, c.velocity);
        EXPECT_EQ(m.controllerValue, c.controllerValue);
        EXPECT_EQ(m.pitchBend, c.pitchBend);
        // The note and controller fields are filled just for their own kind of message: controller
        // 74 must leave the note at 0, and note 60 must leave the controller at 0.
        const bool note = c.status == 8 || c.status == 9;
        EXPECT_EQ(m.note, note ? c.data1 : 0);
        EXPECT_EQ(m.controller, c.status == 11 ? static_cast<std::uint32_t>(c.data1) : 0u);
    }
}

TEST(EventListTest, OnlyControllerLaneMovesDecodeAsModulation) {
    using Kind = LaneModulation::Kind;
    struct Case {
        int controller;
        double value;
        bool fromSequencer;
        bool laneMove;
        Kind kind;
        int target;
        int amount;
    };
    // The low bits of the controller number give the target, 1 to 11, and bit 6 adds 128 to the
    // seven-bit value to form F. The amount is F - 100: 0x45 at 0.5 gives 64 + 128 = 192, so 92 on
    // target 5, while 0x0B at 1.0 gives 127, so 27 on target 11. F = 255 is dropped.
    const Case cases[] = {
        {0x45, 1.0, true, true, Kind::kDropped, 0, 0},  // F = 255
        {0x45, 0.5, true, true, Kind::kMove, 5, 92},    // 63.5 -> 64, F = 192
        {0x05, 0.0, true, true, Kind::kMove, 5, -100}, {0x0B, 1.0, true, true, Kind::kMove, 11, 27},
        {0x40, 0.5, true, true, Kind::kNone, 0, 0},   // target 0
        {0x0C, 0.5, true, true, Kind::kNone, 0, 0},   // target 12
        {0x85, 0.5, true, true, Kind::kNone, 0, 0},   // bit 7
        {0x05, 0.5, true, false, Kind::kNone, 0, 0},  // portamento or injected controller
        {0x05, 0.5, false, true, Kind::kNone, 0, 0},  // from the host
    };
    for (const Case& c : cases) {
        EngineEvent e = At(0, 0, EngineEventType::kControlChange);
        e.data1 = static_cast<std::uint8_t>(c.controller);
        e.value = c.value;
        e.fromSequencer = c.fromSequencer;
        e.laneMove = c.laneMove;
        const LaneModulation m = DecodeLaneModulation(e);
        SCOPED_TRACE(c.controller);
        EXPECT_EQ(m.kind, c.kind);
        // Target and amount carry meaning for a move alone; the zeros in the other rows are not
        // compared.
        if (c.kind == Kind::kMove) {
            EXPECT_EQ(m.target, c.target);
            EXPECT_EQ(m.amount, c.amount);
        }
    }
}

// What a block of frames does, in order: "r<offset>+<frames>" or "d<tag>".
std::vector<std::string> Split(const std::vector<std::pair<int, int>>& offsetsAndTags, int frames) {
    EventList list;
    for (auto [offset, tag] : offsetsAndTags) list.Add(At(offset, tag));
    std::vector<std::string> steps;
    // The result is the index of the first event that was not dispatched.
    const int rest = RenderSplitAtEvents(
        list, frames,
        [&](int offset, int n) { steps.push_back("r" + std::to_string(offset) + "+" + std::to_string(n)); },
        [&](const EngineEvent& e) { steps.push_back("d" + std::to_string(static_cast<int>(e.value))); });
    // Leftover events show up as "f" steps, so an event the split skips fails the comparison
    // instead of vanishing.
    for (int i = rest; i < list.Size(); ++i) steps.push_back("f" + std::to_string(static_cast<int>(list[i].value)));
    return steps;
}

TEST(SubBlockTest, EventsTakeEffectAfterExactlyTheirOffset) {
    using V = std::vector<std::string>;
    // Two events at offset 100 share one cut: 100 frames, both dispatches in order of adding, then
    // the remaining 156.
    EXPECT_EQ(Split({{100, 1}, {100, 2}}, 256), (V{"r0+100", "d1", "d2", "r100+156"}));
    EXPECT_EQ(Split({}, 64), (V{"r0+64"}));
    // Events at offset 0 come before any rendering, without an empty "r0+0" step, and offset 63
    // leaves a last piece of one frame.
    EXPECT_EQ(Split({{0, 1}, {0, 2}, {63, 3}}, 64), (V{"d1", "d2", "r0+63", "d3", "r63+1"}));
    EXPECT_EQ(Split({{10, 1}, {20, 2}, {30, 3}}, 32), (V{"r0+10", "d1", "r10+10", "d2", "r20+10", "d3", "r30+2"}));
    EXPECT_EQ(Split({{1, 1}}, 1), (V{"r0+1", "d1"}));  // an offset at the block end is dispatched after it
}

}  // namespace
}  // namespace zelk
