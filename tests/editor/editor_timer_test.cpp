// The editor timer's tick over a fake engine: learned-controller words,
// restores, meters and activity, the channel follow and the current scene,
// and what the host is told afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/state_document.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/fake_engine.h"
#include "ui/editor/editor_timer.h"

namespace zelk::test {
namespace {

// Keeps the latest level, the whole run of activity masks, and plain counts for the rest. A test
// can therefore tell one refresh from two, which a flag would hide.
class TimerViews : public CountingViews {
public:
    void ShowInputLevel(double levelDb, bool inputOn) override {
        level = levelDb;
        inputShownOn = inputOn;
    }
    void ShowSlotActivity(std::int32_t bits) override { activity.push_back(bits); }
    void ApplySequencerVisibility() override { ++visibilityRuns; }
    void RefreshSequencerHeader() override { ++headerRefreshes; }
    double level = 0.0;
    bool inputShownOn = false;
    std::vector<std::int32_t> activity;
    int visibilityRuns = 0;
    int headerRefreshes = 0;
};

// Drives a real EditorCore over the fake engine. No timer runs by itself here: work happens when a
// test calls Tick, so the order of engine changes and ticks is fully in the test's hands.
class EditorTimerTest : public ::testing::Test {
protected:
    EditorTimerTest() {
        vst3::EditorServices services;
        services.messages = &messages;
        services.views = &views;
        // The clock reads the fixture's own nowMs through this, so the fixture has to outlive the
        // core that holds the callback.
        services.clock = [this] { return nowMs; };
        // The core gets the real engine, while the link gets the altered table. Pushes and
        // read-outs through the link therefore meet the fake, and stored documents still go to the
        // engine itself.
        core = std::make_unique<vst3::EditorCore>(*fake.engine, vst3::EngineLink(fake.engine.get(), fake.Hooks()),
                                                  services);
        core->OpenDocument();
        timer = std::make_unique<vst3::EditorTimer>(*core);
    }
    // The destructor body runs before any member is destroyed, so the document closes while the
    // views, the messages and the engine are still there to be called.
    ~EditorTimerTest() override { core->CloseDocument(); }

    // A reference into the live document. Writing through it changes the field and nothing else,
    // so a test that wants the host told calls PushSamplerState afterwards.
    SlotRecord& Slot(int i) { return core->Document().samplerDocument.slots[static_cast<std::size_t>(i)]; }
    // The host restores a state holding this preset part.
    void Restore(const std::string& presetText) {
        // The text is stored before the counter is raised, so a tick that sees the new count also
        // finds the new document.
        const std::string text = StateDocumentToJsonText(presetText, std::nullopt, true);
        fake.engine->Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               static_cast<std::int64_t>(text.size()));
        fake.engine->Documents().RaiseStateCounter();
    }

    // Declaration order matters, since members are destroyed in reverse: the timer goes before the
    // core it refers to, and the core before the views, messages and engine it was given.
    TemporaryUserData userData;
    FakeEngine fake;
    FakeMessages messages;
    TimerViews views;
    double nowMs = 5000.0;
    std::unique_ptr<vst3::EditorCore> core;
    std::unique_ptr<vst3::EditorTimer> timer;
};

TEST_F(EditorTimerTest, LearnedControllerWordsReachTheDocumentAndTheStatusLineOnly) {
    const std::size_t steps = core->History().Size();
    struct Case {
        std::uint32_t word;
        const char* name;  // status name; null when the word is skipped
        const char* value;
    };
    // The words and their notes fit one layout: slot from bit 17 up, parameter in bits 12 to 16,
    // value plus 2048 in the low 12 bits. 0x45828 gives slot 2, parameter 5 and 0x828 - 0x800 =
    // 40; 0x207F4 gives slot 1, parameter 0 and 0x7F4 - 0x800 = -12.
    const Case cases[] = {
        {0x45828, "LPF", "40"},          // slot 2, LPF, 40
        {0x0A801, "MUTE", "ON"},         // slot 0, MUTE, 1
        {0x207F4, "COARSE", "-12"},      // slot 1, COARSE, -12
        {0xC0000, nullptr, nullptr},     // a slot above 5
        {0x1B000, nullptr, nullptr},     // parameter 27
        {0x12000, nullptr, nullptr},     // a scene entry has no field
        {0x80000000, nullptr, nullptr},  // negative as a signed word, yet no end of the queue
        {0x45828, nullptr, nullptr},     // the value the field holds already
    };
    // The cases share one document and their order counts: the last word repeats the first, and is
    // skipped because slot 2 already holds 40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Cleared for each case, so a name left by the case before cannot pass for a new one.
        messages.statusName.clear();
        fake.parameterChanges = {c.word};
        fake.parameterPops = 0;
        timer->Tick();
        // The fake counts a pop before it looks at the queue, so the pop that returns the sentinel
        // is counted too.
        EXPECT_EQ(fake.parameterPops, 2) << "one word, then the empty sentinel";
        EXPECT_EQ(messages.statusName, c.name ? c.name : "");
        if (c.value) {
            EXPECT_EQ(messages.statusValue, c.value);
        }
    }
    EXPECT_EQ(Slot(2).filter_lpf, 40);
    EXPECT_TRUE(Slot(0).mute);
    EXPECT_EQ(Slot(1).coarse, -12);
    // The engine made these changes itself: nothing goes back, no undo step.
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(fake.reports.empty());
    EXPECT_EQ(core->History().Size(), steps);
}

TEST_F(EditorTimerTest, EveryWordOfATickIsTakenAndTheDrainEndsAtTheSentinelOnly) {
    // A word that reads negative must not end the queue early.
    fake.parameterChanges = {0x0A801, 0x80000000, 0xFFFFFFFE, 0x45828, 0x207F4};
    timer->Tick();
    // Five words and the sentinel. Stopping at 0x80000000 would give 2 pops and leave slots 1 and
    // 2 unchanged.
    EXPECT_EQ(fake.parameterPops, 6);
    EXPECT_TRUE(Slot(0).mute);
    EXPECT_EQ(Slot(2).filter_lpf, 40);
    EXPECT_EQ(Slot(1).coarse, -12);
    // Three words change a field, one each in slots 0, 2 and 1, so with a single slot selected
    // just one of them concerns the panel.
    EXPECT_EQ(views.samplerSyncs, 1) << "only the selected slot's change refreshes the panel";
}

TEST_F(EditorTimerTest, AfterLearnedMovesTheNextEditIsStillReported) {
    fake.parameterChanges = {0x45828, 0x0A801};  // slot 2 LPF 40, slot 0 MUTE on
    timer->Tick();
    Slot(0).filter_hpf = 30;
    core->PushSamplerState();
    // The list holds the edit alone: slot 0, parameter 4, value 30. The two learned moves must
    // already count as known to the host when PushSamplerState looks for changes, or they would
    // turn up here as well.
    EXPECT_EQ(fake.reports, (std::vector<SlotParamReport>{{0, 4, 30}}));
}

TEST_F(EditorTimerTest, ARestoreIsPulledOnTheNextTickAndTheNextEditIsStillReported) {
    // A tick without a restore comes first. It shows that the counter's value at opening is not
    // itself taken for a restore.
    timer->Tick();
    EXPECT_EQ(views.samplerSyncs, 0);
    Restore(R"({"preset_name":"Restored","slots":[{"filter_lpf":10,"output_level":20,"coarse":3,"fine":7}]})");
    EXPECT_NE(core->Document().samplerDocument.preset_name, "Restored") << "nothing before the tick";
    timer->Tick();
    EXPECT_EQ(core->Document().samplerDocument.preset_name, "Restored");
    EXPECT_EQ(Slot(0).filter_lpf, 10);
    EXPECT_EQ(views.samplerSyncs, 1);
    EXPECT_EQ(views.sequencerRefreshes, 1);
    EXPECT_EQ(views.visibilityRuns, 1);
    EXPECT_GE(views.topBarRefreshes, 2);
    // The restore reached the host by itself; a single edit afterwards is reported alone.
    Slot(0).env_attack = 12;
    core->PushSamplerState();
    EXPECT_EQ(fake.reports, (std::vector<SlotParamReport>{{0, 1, 12}}));
    // The counter has not moved since the last pull, so this tick leaves the document and the
    // panel alone.
    timer->Tick();
    EXPECT_EQ(views.samplerSyncs, 1) << "pulled once";
}

TEST_F(EditorTimerTest, MeterActivityAndModulationFollowTheEngine) {
    fake.inputLevel = -12.5f;
    // Bits 0 and 2 are set, and the mask reaches the views unchanged as 5.
    fake.activity = 0b101;
    timer->Tick();
    // -12.5 is exact in both float and double, so widening the engine's float adds no rounding
    // error.
    EXPECT_DOUBLE_EQ(views.level, -12.5);
    EXPECT_FALSE(views.inputShownOn);
    EXPECT_EQ(views.activity, (std::vector<std::int32_t>{5}));
    // The input is shown as on because of the record input mode in the document; the level plays
    // no part in it.
    core->Document().samplerDocument.rec_input_mode = 2;
    fake.activity = 0;
    // Index 4 here is target 5 at the hook, which counts targets from 1. ModulationOffsets counts
    // from 0 again, so the same index is checked below.
    fake.modulation[4] = -30;
    timer->Tick();
    EXPECT_TRUE(views.inputShownOn);
    EXPECT_EQ(views.activity.back(), 0);
    EXPECT_EQ(timer->ModulationOffsets()[4], -30);
    // A total of 1 also proves that the first tick, with all offsets at zero, refreshed no header.
    EXPECT_EQ(views.headerRefreshes, 1);
    timer->Tick();
    EXPECT_EQ(views.headerRefreshes, 1) << "unchanged offsets refresh nothing";
}

TEST_F(EditorTimerTest, TheChannelFollowAndTheCurrentSceneAreSentOncePerChange) {
    core->Document().sequencerDocument.current_scene_index = 3;
    timer->Tick();
    timer->Tick();
    EXPECT_EQ(fake.scenes, (std::vector<int>{3}));
    EXPECT_TRUE(fake.overrides.empty()) << "no override until the follow mode is on";
    core->SelectSlot(2);
    Slot(2).channel = 16;
    core->SetFollowSelectedSlot(true);
    timer->Tick();
    timer->Tick();
    core->SetFollowSelectedSlot(false);
    timer->Tick();
    // Five ticks lead to two calls. Channel 16 in the document goes out as 15, the second tick
    // with the same channel sends nothing, and leaving the follow mode sends -1 once.
    EXPECT_EQ(fake.overrides, (std::vector<int>{15, -1}));
}

TEST_F(EditorTimerTest, HeldInputsAreLetGoTogether) {
    // Data, length and end agree on 64 frames, so the audition has a region to play.
    Slot(0).sample_data = MonoWav(std::vector<std::int16_t>(64, 1000), 32000);
    Slot(0).sample_length_smpl = 64;
    Slot(0).sample_end_smpl = 64;
    core->HoldSlotNote(0, 60);
    Slot(0).root_key = 72;  // the release ends the note that sounds, not the new key
    core->StartRecordPad(3);
    core->RestartAudition();
    // Drops the calls that started the three inputs, leaving the log to the releases.
    fake.calls.clear();
    core->ReleaseHeldInputs();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"noteOff 0 60", "stopAudition", "stopRecording 3"}));
    fake.calls.clear();
    // The first release also forgets what was held, so a second one has nothing left to stop.
    core->ReleaseHeldInputs();
    EXPECT_TRUE(fake.calls.empty());
}

}  // namespace
}  // namespace zelk::test
