// MIDI learn over the core: choosing a target, the timer's last controller
// assigning it, clearing, what is saved and sent, and two instances
// sharing the mappings file without losing each other's assignments.
#include <string>
#include <vector>

#include "library/midi_mappings.h"
#include "tests/editor/fake_engine.h"
#include "tests/editor/scene_fixture.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_timer.h"
#include "ui/editor/midi_learn_commands.h"

namespace zelk::test {
namespace {

// Drives MIDI learn from a controller word in a fake engine to the stored, saved and sent
// mappings. Controller() writes the word and ticks the timer, which passes a new word on to the
// learn commands; these change the core's list, the mappings file, the engine's copy and the
// status line. An assignment needs learn mode on first, then a target, and then a controller that
// moves. The mappings file lies in a temporary folder, and the list last sent to the engine is
// kept in a static that the fixture empties for each test.
constexpr int kLpf = static_cast<int>(SlotParam::kLpf);
constexpr int kHpf = static_cast<int>(SlotParam::kHpf);
constexpr int kScene3 = static_cast<int>(SlotParam::kScene3);

// What the editor last handed the engine.
std::vector<std::int32_t>& SentMappings() {
    // The hook lambda captures nothing and so cannot reach the fixture; it finds the list through
    // this function. The list outlives a single test.
    static std::vector<std::int32_t> sent;
    return sent;
}

// The engine's last-controller word: a counter above the channel and number.
std::int32_t ControlWord(int count, int channel, int controller) { return (count << 16) | (channel << 8) | controller; }

// Runs a real core and a real timer over fakes. Only the mappings hook is replaced, so that what
// is sent can be read back.
class MidiLearnTest : public ::testing::Test {
protected:
    MidiLearnTest() {
        vst3::EditorServices services;
        services.messages = &messages;
        services.views = &views;
        EngineHooks hooks = fake.Hooks();
        // Has to be set before the hooks are handed to the EngineLink below.
        hooks.setMidiMappings = [](Engine*, const std::int32_t* numbers, std::int32_t count) {
            // Copies the numbers during the call, so nothing here depends on how long the caller's
            // array lives.
            SentMappings().assign(numbers, numbers + count);
        };
        // Emptied before the core exists, so whatever is in the list later came from this test's
        // core.
        SentMappings().clear();
        core = std::make_unique<vst3::EditorCore>(*fake.engine, vst3::EngineLink(fake.engine.get(), hooks), services);
        timer = std::make_unique<vst3::EditorTimer>(*core);
    }
    void Controller(int count, int channel, int controller) {
        // Count 3, channel 3, controller 74 gives 196608 + 768 + 74 = 197450. The count has to
        // change from call to call, or a repeated controller would give the same word and look
        // like no movement.
        fake.lastControlChange = ControlWord(count, channel, controller);
        timer->Tick();
    }
    // Reads the core's list in memory, not the file; 0 means the target has no controller.
    std::int32_t Mapped(int target) const { return core->MidiMappings()[static_cast<std::size_t>(target)]; }

    // Declared first, so the temporary folder is there before the core is built and goes away
    // after it.
    TemporaryUserData userData;
    FakeEngine fake;
    FakeMessages messages;
    SceneViews views;
    std::unique_ptr<vst3::EditorCore> core;
    // Declared after the core it refers to, so it is destroyed before it.
    std::unique_ptr<vst3::EditorTimer> timer;
};

TEST_F(MidiLearnTest, AControllerMovedForAChosenTargetIsAssignedSavedAndShown) {
    Controller(1, 0, 30);  // outside the mode: remembered, never assigned
    vst3::ToggleMidiLearn(*core);
    EXPECT_TRUE(core->State().midiLearnMode);
    // A tick without a new word. The controller moved before the mode was entered must not be
    // assigned late.
    timer->Tick();
    EXPECT_EQ(Mapped(kLpf), 0);
    Controller(2, 3, 74);  // no target chosen yet
    EXPECT_EQ(Mapped(kLpf), 0);
    vst3::SelectLearnTarget(*core, kLpf);
    // Same channel and number as the move before; the higher count alone makes it a new movement.
    Controller(3, 3, 74);
    EXPECT_EQ(Mapped(kLpf), 74);
    // Read back from the file, so the assignment was saved at once and not only held in memory.
    EXPECT_EQ(LoadMidiMappings()[static_cast<std::size_t>(kLpf)], 74);
    EXPECT_EQ(messages.statusName, "MIDI LEARN");
    EXPECT_EQ(messages.statusValue, "LPF = CC 74");
    // The engine gets the whole list, one number for each slot parameter, and not just the changed
    // entry.
    ASSERT_EQ(SentMappings().size(), static_cast<std::size_t>(kSlotParamCount));
    EXPECT_EQ(SentMappings()[static_cast<std::size_t>(kLpf)], 74);
    // The same number again changes nothing; CC 0 is no controller.
    messages.statusValue.clear();
    // The channel differs from the first assignment but the number does not, and that counts as
    // the same mapping. The status text was emptied before, so it would show any new message.
    Controller(4, 0, 74);
    EXPECT_EQ(messages.statusValue, "");
    Controller(5, 0, 0);
    EXPECT_EQ(Mapped(kLpf), 74);
    // The target stays chosen; one number may serve several targets.
    vst3::SelectLearnTarget(*core, kHpf);
    Controller(6, 0, 74);
    EXPECT_EQ(Mapped(kHpf), 74);
    EXPECT_EQ(Mapped(kLpf), 74);
    // A lower bound only, so extra refreshes do not fail the test.
    EXPECT_GE(views.learnRefreshes, 4);
}

// Clears one target that has no controller and one that has, and tells them apart by the status
// text.
TEST_F(MidiLearnTest, ADoubleClickClearsAnAssignedTargetOnly) {
    vst3::ToggleMidiLearn(*core);
    vst3::SelectLearnTarget(*core, kScene3);
    Controller(1, 0, 20);
    ASSERT_EQ(Mapped(kScene3), 20);
    // The assignment has just written a status text, which would hide whether the next call writes
    // one.
    messages.statusValue.clear();
    vst3::ClearMidiMapping(*core, kLpf);
    EXPECT_EQ(messages.statusValue, "") << "nothing to clear";
    vst3::ClearMidiMapping(*core, kScene3);
    EXPECT_EQ(Mapped(kScene3), 0);
    // Clearing is saved as well: the file holds 0 again, the value for no controller.
    EXPECT_EQ(LoadMidiMappings()[static_cast<std::size_t>(kScene3)], 0);
    EXPECT_EQ(messages.statusValue, "SCENE 3 CLEARED");
    EXPECT_EQ(core->State().learnTarget, kScene3) << "the target stays chosen";
}

// Calls the same commands before, during and after learn mode, and checks that only those in the
// middle take effect.
TEST_F(MidiLearnTest, OutsideTheModeNothingIsChosenOrClearedAndLeavingEndsTheTarget) {
    // Refused because the mode is off; -1 stands for no target.
    vst3::SelectLearnTarget(*core, kLpf);
    EXPECT_EQ(core->State().learnTarget, -1);
    core->State().copySlotSource = 2;
    vst3::ToggleMidiLearn(*core);
    EXPECT_EQ(core->State().copySlotSource, -1) << "entering ends a waiting slot copy";
    vst3::SelectLearnTarget(*core, kLpf);
    // Assigns 21, so that the refused clear and the refused controller 22 further down have a
    // value they could damage.
    Controller(1, 0, 21);
    vst3::DispatchControl(*core, vst3::ControlTag::kExitMidiLearn, 0);
    EXPECT_TRUE(core->State().midiLearnMode) << "only a press leaves";
    vst3::DispatchControl(*core, vst3::ControlTag::kExitMidiLearn, 1);
    EXPECT_FALSE(core->State().midiLearnMode);
    EXPECT_EQ(core->State().learnTarget, -1);
    vst3::ClearMidiMapping(*core, kLpf);
    EXPECT_EQ(Mapped(kLpf), 21);
    Controller(2, 0, 22);
    EXPECT_EQ(Mapped(kLpf), 21);
}

// Two cores share one mappings file. Each change has to be laid over what the file holds at that
// moment, or the later writer would wipe out the earlier one's entry.
TEST_F(MidiLearnTest, TwoInstancesKeepEachOthersAssignments) {
    FakeEngine otherEngine;
    // Built with empty services, so learning here also has to work without a message line or
    // views.
    vst3::EditorCore other(*otherEngine.engine, vst3::EngineLink(otherEngine.engine.get(), otherEngine.Hooks()),
                           vst3::EditorServices{});
    // Both read the file before either learned anything.
    core->MidiMappings() = LoadMidiMappings();
    other.MidiMappings() = LoadMidiMappings();
    vst3::ToggleMidiLearn(*core);
    vst3::SelectLearnTarget(*core, kLpf);
    // Called directly, since the second core has no timer to bring it a controller.
    vst3::AssignMidiLearnCc(*core, 74, 0);
    vst3::ToggleMidiLearn(other);
    vst3::SelectLearnTarget(other, kHpf);
    // This core's list was read before 74 was saved. Writing that list as it stands would lose the
    // other's entry.
    vst3::AssignMidiLearnCc(other, 71, 0);
    const MidiLearnList saved = LoadMidiMappings();
    EXPECT_EQ(saved[static_cast<std::size_t>(kLpf)], 74);
    EXPECT_EQ(saved[static_cast<std::size_t>(kHpf)], 71);
    EXPECT_EQ(other.MidiMappings()[static_cast<std::size_t>(kLpf)], 74) << "the second took the file's list";
    // Clearing also goes onto what the file holds.
    vst3::ClearMidiMapping(*core, kLpf);
    EXPECT_EQ(LoadMidiMappings()[static_cast<std::size_t>(kHpf)], 71);
    EXPECT_EQ(LoadMidiMappings()[static_cast<std::size_t>(kLpf)], 0);
}

}  // namespace
}  // namespace zelk::test
