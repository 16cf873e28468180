/*
 * Checks that the link between editor and engine forwards each call to the matching table entry,
 * and does nothing when the entry, the engine or the engine's life is gone. Pushes go through a
 * table whose entries write their names to one shared log, and the tests compare that log with the
 * expected order. Reads go to a real engine, where an empty optional stands for no answer. The log
 * outlives a single test, so the fixture clears it before each one.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "engine/sequencer/snapshot_codec.h"
#include "ui/editor/engine_link.h"

namespace zelk::test {
namespace {

using vst3::EngineLink;

// Every call that reaches a table entry, by the entry's name.
std::vector<std::string>& Calls() {
    // The table entries are lambdas that capture nothing, so they need a log they can reach
    // without a pointer to the test.
    static std::vector<std::string> calls;
    return calls;
}

// A table whose pushes only record that they were called.
EngineHooks RecordingHooks(Engine* engine) {
    // Starts from the engine's own table and replaces just the pushes, so entries not set below
    // still work on the engine.
    EngineHooks h = MakeEngineHooks(engine);
    h.setSamplerParams = [](Engine*, const std::int32_t*, std::int32_t) { Calls().push_back("setSamplerParams"); };
    h.setSlotSample = [](Engine*, std::int32_t, const float*, std::int32_t, double) {
        Calls().push_back("setSlotSample");
    };
    h.setRecordingInput = [](Engine*, std::int32_t, std::int32_t, std::int32_t) {
        Calls().push_back("setRecordingInput");
    };
    h.setInputChannelOverride = [](Engine*, std::int32_t) { Calls().push_back("setInputChannelOverride"); };
    h.startAudition = [](Engine*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        Calls().push_back("startAudition");
    };
    h.stopAudition = [](Engine*) { Calls().push_back("stopAudition"); };
    h.setMidiMappings = [](Engine*, const std::int32_t*, std::int32_t) { Calls().push_back("setMidiMappings"); };
    h.setSequencerSnapshot = [](Engine*, const std::int32_t*, std::int32_t) {
        Calls().push_back("setSequencerSnapshot");
    };
    h.setUseSequencer = [](Engine*, bool) { Calls().push_back("setUseSequencer"); };
    h.setSlotParam = [](Engine*, std::int32_t, std::int32_t, std::int32_t) { Calls().push_back("setSlotParam"); };
    h.setCurrentScene = [](Engine*, std::int32_t) { Calls().push_back("setCurrentScene"); };
    return h;
}

// Every push once, in the order of RecordingHooks.
void PushEverything(const EngineLink& link) {
    link.PushSamplerBlock(EngineParamBlock{});
    link.PushSlotSample(0, std::vector<float>(16, 0.0f), 32000.0);
    link.SetRecordingInput(1, 50, 50);
    link.SetInputChannelOverride(3);
    link.StartAudition(0, 0, 16, 0);
    link.StopAudition();
    link.PushMidiMappings(std::vector<std::int32_t>(27, 0));
    link.PushSequencerImage(SequencerImage{});
    link.SetUseSequencer(true);
    link.ReportSlotParam(0, 0, 1);
    link.ReportCurrentScene(2);
    // Adds no name to the log: none of the recording entries stands for it, so twelve calls here
    // give the eleven names of kEveryPush.
    link.WriteSceneSnapshots(SequencerDocument{});
}

// The order is that of the calls in PushEverything. The vectors are compared element by element,
// so a new push has to be added at the same place in both.
const std::vector<std::string> kEveryPush{
    "setSamplerParams", "setSlotSample", "setRecordingInput", "setInputChannelOverride",
    "startAudition",    "stopAudition",  "setMidiMappings",   "setSequencerSnapshot",
    "setUseSequencer",  "setSlotParam",  "setCurrentScene"};

class EngineLinkTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
};

TEST_F(EngineLinkTest, EveryPushReachesItsEntry) {
    Engine engine;
    const EngineLink link(&engine, RecordingHooks(&engine));
    EXPECT_TRUE(link.IsLinked());
    PushEverything(link);
    EXPECT_EQ(Calls(), kEveryPush);
    // Runs after the log was compared, because it adds a second startAudition to it. The result is
    // true once the entry was there to call.
    EXPECT_TRUE(link.StartAudition(0, 0, 16, 0));
}

TEST_F(EngineLinkTest, MissingEntriesAndAMissingEngineAreSkipped) {
    Engine engine;
    EngineHooks empty{};
    // Three ways to have nothing to call: no engine given, a null engine, and a live engine whose
    // table has no entries.
    const std::vector<EngineLink> links{EngineLink(), EngineLink(nullptr), EngineLink(&engine, empty)};
    for (const EngineLink& link : links) {
        PushEverything(link);
        EXPECT_FALSE(link.StartAudition(0, 0, 16, 0));
        // For an optional this asks whether there is an answer, not whether it is zero. A counter
        // that stands at 0 would count as present and fail the check.
        EXPECT_FALSE(link.StateCounter());
        EXPECT_FALSE(link.StoredDocument());
        EXPECT_FALSE(link.CurrentStepPosition());
        EXPECT_FALSE(link.InputLevel());
        EXPECT_FALSE(link.TakeSlotActivity());
        EXPECT_FALSE(link.PopParameterChange());
        EXPECT_FALSE(link.LastControlChange());
        EXPECT_FALSE(link.SlotModulation(0, 1));
        EXPECT_FALSE(link.NoteOn(0, 60));
        EXPECT_FALSE(link.StopRecording(0));
        EXPECT_FALSE(link.StoredWindowSize());
        // The snapshot is a plain vector, so no answer shows as an empty list.
        EXPECT_TRUE(link.LastSequencerSnapshot().empty());
    }
    EXPECT_TRUE(Calls().empty());
    // An empty table still names a live engine.
    EXPECT_FALSE(links[0].IsLinked());
    EXPECT_FALSE(links[1].IsLinked());
    // Being linked depends on the engine alone, so a caller still has to expect single calls to do
    // nothing on a linked engine.
    EXPECT_TRUE(links[2].IsLinked());
}

TEST_F(EngineLinkTest, ALinkOutlivingItsEngineCallsNothing) {
    auto engine = std::make_unique<Engine>();
    const EngineLink link(engine.get(), RecordingHooks(engine.get()));
    // From here on the link holds the address of a destroyed engine. It must learn of that without
    // reading through the pointer.
    engine.reset();
    EXPECT_FALSE(link.IsLinked());
    PushEverything(link);  // under ASan, a call through the dead engine would be caught
    link.SetWindowSize(1024, 754);
    // The callback is offered to a dead engine too, so registering it has to be skipped like any
    // push.
    link.SetResizeCallback([](double, double) {});
    EXPECT_FALSE(link.StoredWindowSize());
    EXPECT_TRUE(link.LastSequencerSnapshot().empty());
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(link.StateCounter());
    EXPECT_FALSE(link.StoredDocument());

    // A new engine, even at the same address, is not the one linked.
    auto next = std::make_unique<Engine>();
    EXPECT_FALSE(link.IsLinked());
}

TEST_F(EngineLinkTest, PullsReadTheEngine) {
    Engine engine;
    const EngineLink link(&engine);
    EXPECT_FALSE(link.StoredDocument());  // nothing stored yet
    const std::string text = R"({"zelk_sample":{}})";
    engine.Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                     static_cast<std::int64_t>(text.size()));
    // The text comes back byte for byte as it was stored, without being parsed and written anew.
    EXPECT_EQ(link.StoredDocument(), text);

    // The fallback just unwraps the optional. With no counter, before would be 99 and the check
    // below would still fail, as an empty optional does not equal 100.
    const std::uint64_t before = link.StateCounter().value_or(99);
    engine.Documents().RaiseStateCounter();
    EXPECT_EQ(link.StateCounter(), before + 1);

    EXPECT_FALSE(link.CurrentStepPosition());  // the transport has not played

    // The window's own entries: the size kept once both values are set,
    // the last snapshot the sequencer was given.
    EXPECT_FALSE(link.StoredWindowSize());
    link.SetWindowSize(1536, 1131);
    EXPECT_EQ(link.StoredWindowSize(), std::make_pair(1536.0, 1131.0));
    const std::vector<std::int32_t> snapshot = EncodeSequencerSnapshot(SequencerImage{});
    // The snapshot goes in through the engine's table and not through the link, so reading it back
    // shows that the link asks the engine and keeps no copy of its own.
    MakeEngineHooks(&engine).setSequencerSnapshot(&engine, snapshot.data(), static_cast<std::int32_t>(snapshot.size()));
    EXPECT_EQ(link.LastSequencerSnapshot(), snapshot);
    // The engine answers an empty queue with a sentinel word, and the link turns that into an
    // empty optional.
    EXPECT_EQ(link.PopParameterChange(), std::nullopt) << "nothing queued: the sentinel";
}

TEST_F(EngineLinkTest, AnEmptyMappingListIsNotSent) {
    Engine engine;
    const EngineLink link(&engine, RecordingHooks(&engine));
    link.PushMidiMappings({});
    EXPECT_TRUE(Calls().empty());
    // The same call with 27 values goes through once, so it was the empty list that held the first
    // one back.
    link.PushMidiMappings(std::vector<std::int32_t>(27, 7));
    EXPECT_EQ(Calls(), std::vector<std::string>{"setMidiMappings"});
}

}  // namespace
}  // namespace zelk::test
