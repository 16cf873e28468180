// The slot commands through the control dispatch over fake window parts:
// selecting, copying (with the track), clearing, the solo and stepping
// chips, the record pads, the top bar's chips, the time-out of the modes
// that wait for a second click, and a finished take landing in its slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/user_folders.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/slot_views.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_timer.h"
#include "ui/editor/slot_commands.h"
#include "ui/editor/slot_recordings.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;
using vst3::DispatchControl;

// Drives the editor's slot commands as the window would, by dispatching control tags with values,
// and checks what comes out in four places: the document, the undo history, the pushes to the
// engine and the fake views and messages. The fixture's helpers prepare slots and tracks, and
// Click stands for a press followed by its release. Commands change shared state in the core, so a
// test that counts history steps or pushes takes its baseline after its set-up. Tests of timed
// modes step an EditorTimer by hand, and those that depend on step boundaries move the fake clock
// editor.nowMs.
class SlotCommandsTest : public EditorTest {
protected:
    // The base set-up has to run first, because it prepares the core whose services are then
    // pointed at this fixture's views.
    void SetUp() override {
        EditorTest::SetUp();
        core().Services().views = &views;
    }
    SlotRecord& Slot(int i) { return core().Document().samplerDocument.slots[static_cast<std::size_t>(i)]; }
    // A press and release of a momentary control.
    void Click(std::int32_t tag) {
        // Chips act on the 1.0 and ignore the 0.0. Mute, solo and record controls take the value
        // as their state, so a Click would switch them on and straight off again; their tests
        // dispatch the two values separately.
        DispatchControl(core(), tag, 1.0);
        DispatchControl(core(), tag, 0.0);
    }
    // A sampled slot that differs from a fresh one in sound and source.
    void FillSlot(int i, const std::string& name, std::int16_t level) {
        // The sample is 3200 equal values at 32000 Hz, a tenth of a second. Root key, channel and
        // key stay as they were, so a test can set them before or after. The sample and the
        // settings reach the engine by separate pushes, and both are made here.
        SlotRecord& slot = Slot(i);
        slot.sample_data = MonoWav(std::vector<std::int16_t>(3200, level), 32000);
        slot.sample_id = name + "-id";
        slot.display_file_name = name;
        slot.sample_length_smpl = 3200;
        slot.sample_end_smpl = 3200;
        slot.filter_lpf = 33;
        slot.loop_mode = 1;
        core().PushSlotSampleToEngine(i);
        core().PushSamplerState();
    }
    // Six tracks told apart by their first pattern's length, and two scenes
    // choosing pattern 3 for track 1 and nothing for track 4.
    void AttachSequencer() {
        // Pattern 0 of track t gets resolution 2 + t, so track 1 has 3 and track 4 has 6; the copy
        // test recognises a track by that number after copy, undo and redo. The history is reset
        // last, so that undo cannot go back behind this set-up.
        DocumentHolder& document = core().Document();
        document.sequencerAttached = true;
        document.sequencerDocument.tracks.assign(6, SequencerTrack{});
        for (int t = 0; t < 6; ++t) {
            SequencerTrack& track = document.sequencerDocument.tracks[static_cast<std::size_t>(t)];
            track.patterns.assign(8, SequencerPattern{});
            track.patterns[0].resolution = 2 + t;
            track.outputChord = {60 + t};
        }
        document.sequencerDocument.chordPresets.assign(2, SequencerScene{});
        for (SequencerScene& scene : document.sequencerDocument.chordPresets) scene.patterns[1] = 3;
        core().CompileSequencerImage();
        core().ResetUndoHistory();
    }
    const SequencerTrack& Track(int t) {
        return core().Document().sequencerDocument.tracks[static_cast<std::size_t>(t)];
    }

    SlotViews views;
};

TEST_F(SlotCommandsTest, ASlotPadSelectsTheSlotAndItsTrack) {
    // The order 3, 0, 5 moves both down and up, and leaves slot 5 selected for the range check
    // that follows.
    for (int slot : {3, 0, 5}) {
        Click(ControlTag::kSlotPad + slot);
        EXPECT_EQ(core().SelectedSlotIndex(), slot);
        EXPECT_EQ(core().State().selectedTrack, slot);
    }
    // Slots run from 0 to 5, so -1 and 6 lie just beyond either end. Both calls must leave the
    // selection alone.
    for (int outside : {-1, 6}) vst3::SelectSlot(core(), outside);
    EXPECT_EQ(core().SelectedSlotIndex(), 5);
    EXPECT_GT(views.samplerSyncs, 0);
    EXPECT_GT(views.sequencerRefreshes, 0);
}

TEST_F(SlotCommandsTest, SelectingAnotherSlotStopsTheAuditionTheSameSlotKeepsIt) {
    FillSlot(2, "Kick", 1000);
    vst3::SelectSlot(core(), 2);
    core().StartAudition();
    ASSERT_TRUE(core().AuditionActive());
    // Selecting the slot that is already selected must not count as a change, or a second click on
    // its pad would cut the sound off.
    vst3::SelectSlot(core(), 2);
    EXPECT_TRUE(core().AuditionActive());
    vst3::SelectSlot(core(), 3);
    EXPECT_FALSE(core().AuditionActive());
}

TEST_F(SlotCommandsTest, CopySlotCopiesTheSourceAndItsTrackOntoThePressedPad) {
    AttachSequencer();
    FillSlot(1, "Kick", 1000);
    // These five values tell the two kinds of field apart: channel, key, mute and solo belong to
    // the target and survive the copy, while the root key goes with the sample and is overwritten,
    // 50 becoming the source's 60.
    SlotRecord& target = Slot(4);
    target.channel = 9;
    target.key = 70;
    target.mute = true;
    target.solo = true;
    target.root_key = 50;
    core().PushSamplerState();
    // Edits close together in time can share a history step. Without this gap the copy could join
    // the set-up's step, and the undo below would take back more than the copy.
    editor.nowMs += 1000.0;  // a step apart from the set-up
    const std::size_t stepsBefore = core().History().Size();
    // FillSlot has already pushed slot 1's sample; the list is emptied so that the single entry
    // expected later is the copy's.
    PushedSamples().clear();

    Click(ControlTag::kSlotPad + 1);
    // The source is the slot selected when the chip is pressed, here 1. From then on a press on
    // another pad names the target instead of merely selecting.
    Click(ControlTag::kCopySlot);
    EXPECT_EQ(core().State().copySlotSource, 1);
    EXPECT_TRUE(views.copyChipOn);
    EXPECT_EQ(editor.messages.statusName, "COPY SLOT");
    EXPECT_EQ(editor.messages.statusValue, "pick a target");
    Click(ControlTag::kSlotPad + 4);

    EXPECT_EQ(core().State().copySlotSource, -1);
    EXPECT_FALSE(views.copyChipOn);
    EXPECT_EQ(core().SelectedSlotIndex(), 4);
    EXPECT_EQ(core().State().selectedTrack, 4);
    EXPECT_EQ(target.display_file_name, "Kick");
    EXPECT_EQ(target.sample_data, Slot(1).sample_data);
    EXPECT_EQ(target.filter_lpf, 33);
    EXPECT_EQ(target.root_key, 60) << "the source's root key";
    EXPECT_EQ(target.channel, 9);
    EXPECT_EQ(target.key, 70);
    EXPECT_TRUE(target.mute);
    EXPECT_TRUE(target.solo);
    ASSERT_EQ(PushedSamples().size(), 1u);
    EXPECT_EQ(PushedSamples()[0].slot, 4);
    EXPECT_EQ(Track(4).patterns, Track(1).patterns);
    EXPECT_EQ(Track(4).outputChord, Track(1).outputChord);
    for (const SequencerScene& scene : core().Document().sequencerDocument.chordPresets)
        EXPECT_EQ(scene.patterns[4], 3) << "the source track's choice in every scene";
    EXPECT_EQ(core().History().Size(), stepsBefore + 1) << "slot and track are one step";

    // One undo must bring back both halves: the empty slot with its own root key 50, and track 4
    // with resolution 6 and no pattern chosen in the scene. Redo then gives the track the source's
    // 3. Slots are fetched anew through Slot(4) here, not through the earlier reference.
    core().Undo();
    EXPECT_TRUE(Slot(4).sample_data.empty());
    EXPECT_EQ(Slot(4).filter_lpf, 100);
    EXPECT_EQ(Slot(4).root_key, 50);
    EXPECT_EQ(Track(4).patterns[0].resolution, 6);
    EXPECT_FALSE(core().Document().sequencerDocument.chordPresets[0].patterns[4].has_value());
    core().Redo();
    EXPECT_EQ(Slot(4).display_file_name, "Kick");
    EXPECT_EQ(Track(4).patterns[0].resolution, 3);
}

TEST_F(SlotCommandsTest, CopySlotModeEndsWithoutACopy) {
    struct Case {
        const char* what;
        std::int32_t tag;
        bool ends;
    };
    // The first four are complete clicks that end the waiting mode. The last, with tag -1, stands
    // for a lone release of the COPY chip, which must not pass for its second press.
    const Case cases[] = {
        {"the source pad", ControlTag::kSlotPad + 1, true}, {"the COPY chip again", ControlTag::kCopySlot, true},
        {"another chip", ControlTag::kVoiceMode, true},     {"a top-bar chip", ControlTag::kFollowSlot, true},
        {"a release of the COPY chip", -1, false},
    };
    FillSlot(1, "Kick", 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vst3::SelectSlot(core(), 1);
        Click(ControlTag::kCopySlot);
        ASSERT_EQ(core().State().copySlotSource, 1);
        const std::size_t steps = core().History().Size();
        if (c.tag < 0) {
            DispatchControl(core(), ControlTag::kCopySlot, 0.0);
        } else {
            Click(c.tag);
        }
        EXPECT_EQ(core().State().copySlotSource >= 0, !c.ends);
        EXPECT_EQ(views.copyChipOn, !c.ends);
        EXPECT_TRUE(Slot(3).sample_data.empty());
        // The history is compared for the source pad alone, since other controls may add a step of
        // their own: the voice mode chip, for one, changes the slot.
        if (c.tag == ControlTag::kSlotPad + 1) {
            EXPECT_EQ(core().History().Size(), steps);
        }
        // The COPY chip toggles. A mode left on would make the next case's opening click end it
        // instead of starting it.
        if (!c.ends) Click(ControlTag::kCopySlot);
    }
}

TEST_F(SlotCommandsTest, TheWaitingModesEndOnThe304thTickAndCopySlotCountsFromItsStart) {
    vst3::EditorTimer timer(core());
    vst3::EditorState& state = core().State();
    struct Case {
        const char* what;
        // Four of the modes are plain flags in the editor state. Copy-slot mode has no flag: it is
        // on while copySlotSource holds a slot number, and -1 means off.
        bool vst3::EditorState::*mode;  // null: copy-slot mode
    };
    const Case cases[] = {
        {"copy slot", nullptr},
        {"scene copy", &vst3::EditorState::sceneCopyMode},
        {"scene swap", &vst3::EditorState::sceneSwapMode},
        {"pattern copy", &vst3::EditorState::patternCopyMode},
        {"pattern swap", &vst3::EditorState::patternSwapMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto waiting = [&] { return c.mode ? state.*c.mode : state.copySlotSource >= 0; };
        // A flag mode is switched on directly, so its count is zeroed by hand. Copy-slot mode goes
        // through its chip, which has to start the count itself.
        if (c.mode) {
            state.*c.mode = true;
            state.modeTicks = 0;
        } else {
            Click(ControlTag::kCopySlot);
        }
        // After exactly kModeTimeoutTicks ticks the count equals the limit and the mode still
        // waits; it takes one tick more to end the mode and zero the count.
        for (int tick = 1; tick <= vst3::kModeTimeoutTicks; ++tick) timer.Tick();
        EXPECT_TRUE(waiting());
        EXPECT_EQ(state.modeTicks, vst3::kModeTimeoutTicks);
        timer.Tick();
        EXPECT_FALSE(waiting());
        EXPECT_EQ(state.modeTicks, 0);
        EXPECT_FALSE(views.copyChipOn);
        EXPECT_FALSE(views.padsDimmed);
        timer.Tick();
        EXPECT_EQ(state.modeTicks, 0) << "no mode waits: nothing is counted";
    }

    // Another mode used up most of the count: copy-slot mode still waits
    // its full time.
    state.sceneSwapMode = true;
    // The flag is dropped between two ticks, so no idle tick gets to clear the count. If the chip
    // did not restart it, the 100 ticks after the click would bring it to 400, past the limit, and
    // the mode would be over.
    for (int tick = 0; tick < 300; ++tick) timer.Tick();
    state.sceneSwapMode = false;
    Click(ControlTag::kCopySlot);
    for (int tick = 0; tick < 100; ++tick) timer.Tick();
    // Slot 0, selected from the start of the test, is still the source, which shows that the mode
    // is waiting.
    EXPECT_EQ(state.copySlotSource, 0);
}

TEST_F(SlotCommandsTest, TheSlotPadsBlinkEveryFifteenTicksWhileCopySlotWaits) {
    vst3::EditorTimer timer(core());
    Click(ControlTag::kCopySlot);
    EXPECT_TRUE(views.padsDimmed);
    // The pads swap between dim and lit at each multiple of 15: dim for ticks 0 to 14, lit for 15
    // to 29, dim again at 30. Both sides of the two edges are checked.
    const std::pair<int, bool> phases[] = {{14, true}, {15, false}, {29, false}, {30, true}};
    int ticks = 0;
    for (const auto& [at, dimmed] : phases) {
        // The count carries on from one phase to the next, so going from 15 to 29 takes 14 ticks,
        // not 29.
        while (ticks < at) {
            timer.Tick();
            ++ticks;
        }
        EXPECT_EQ(views.padsDimmed, dimmed) << at;
    }
    // The mode is left while the pads are dim, at tick 30, so ending it has to light them again
    // and cannot rely on the blink.
    Click(ControlTag::kCopySlot);
    EXPECT_FALSE(views.padsDimmed);
}

TEST_F(SlotCommandsTest, ClearAsksThenResetsTheSlotKeepingHowItIsPlayed) {
    FillSlot(1, "Kick", 1000);
    SlotRecord& slot = Slot(1);
    slot.channel = 5;
    slot.key = 62;
    slot.mute = true;
    slot.solo = true;
    slot.root_key = 48;
    core().PushSamplerState();
    vst3::SelectSlot(core(), 1);
    editor.nowMs += 1000.0;  // a step apart from the set-up
    PushedSamples().clear();

    Click(ControlTag::kClearSlot);
    EXPECT_EQ(editor.messages.confirmTitle, "Clear slot");
    // The question counts slots from one, so index 1 reads "slot 2", and it does not use the
    // sample's name.
    EXPECT_EQ(editor.messages.confirmMessage, "Clear \"slot 2\" ?");
    EXPECT_EQ(editor.messages.confirmLabelText, "Clear");
    EXPECT_EQ(slot.display_file_name, "Kick") << "nothing before the answer";
    editor.messages.Confirm();

    // Comparing with a default record that has just the four kept fields set covers the rest of
    // the slot at once. The root key is not among them: 48 must return to its default.
    SlotRecord fresh;
    fresh.channel = 5;
    fresh.key = 62;
    fresh.mute = true;
    fresh.solo = true;
    EXPECT_TRUE(SameSlotRecord(slot, fresh));
    // Clearing sends no sample to the engine; the change travels in the settings block.
    EXPECT_TRUE(PushedSamples().empty());
    ASSERT_FALSE(PushedBlocks().empty());
    core().Undo();
    EXPECT_EQ(Slot(1).display_file_name, "Kick");
    EXPECT_EQ(Slot(1).root_key, 48);
    EXPECT_FALSE(Slot(1).sample_data.empty());
}

TEST_F(SlotCommandsTest, AllSoloOffActsOnlyWhenASlotIsSoloed) {
    struct Case {
        std::vector<int> soloed;
        bool acts;
    };
    // The order matters little, since the first case ends with no slot soloed, which is just what
    // the second one needs.
    const Case cases[] = {{{0, 2, 5}, true}, {{}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soloed.size());
        for (int s : c.soloed) Slot(s).solo = true;
        core().PushSamplerState();
        editor.nowMs += 1000.0;
        // The status is emptied so that an empty name afterwards proves that no message was shown.
        editor.messages.statusName.clear();
        views.soloShown = !c.soloed.empty();
        const std::size_t steps = core().History().Size();
        // Both counts are taken after the set-up's own push. Three soloed slots must then cost one
        // block and one history step together, not three.
        const std::size_t blocks = PushedBlocks().size();
        Click(ControlTag::kAllSoloOff);
        for (int s = 0; s < 6; ++s) EXPECT_FALSE(Slot(s).solo);
        EXPECT_EQ(PushedBlocks().size(), blocks + (c.acts ? 1 : 0));
        EXPECT_EQ(core().History().Size(), steps + (c.acts ? 1 : 0));
        EXPECT_EQ(editor.messages.statusName, c.acts ? "SOLO" : "");
        if (c.acts) {
            EXPECT_EQ(editor.messages.statusValue, "ALL OFF");
        }
        EXPECT_FALSE(views.soloShown);
    }
}

TEST_F(SlotCommandsTest, TheSelectedSlotsChipsStepTheirFieldOnAPress) {
    struct Case {
        std::int32_t tag;
        // A pointer to the field lets one loop run chips of different kinds; it is applied to the
        // slot record with the .* operator.
        std::int32_t SlotSettings::*field;
        std::int32_t before, after;
        const char* name;
        const char* value;
    };
    // Rows cover a normal step and the wrap from the last value, such as output 5 to 0. The LFO
    // phase row starting at 7 shows a stray value: it steps to 1 as 0 would, and from 1 the chip
    // returns to 0.
    const Case cases[] = {
        {ControlTag::kOutput, &SlotSettings::output, 5, 0, "OUTPUT", "MASTER"},
        {ControlTag::kOutput, &SlotSettings::output, 0, 1, "OUTPUT", "OUT 1"},
        {ControlTag::kVoiceMode, &SlotSettings::voice_mode, 0, 1, "VOICE MODE", "MONO"},
        {ControlTag::kVoiceMode, &SlotSettings::voice_mode, 1, 0, "VOICE MODE", "POLY"},
        {ControlTag::kLfoPhase, &SlotSettings::lfo_phase_mode, 7, 1, "LFO PHASE", "FREE"},
        {ControlTag::kLfoPhase, &SlotSettings::lfo_phase_mode, 1, 0, "LFO PHASE", "TRIG"},
        {ControlTag::kLfoTarget, &SlotSettings::lfo_target, 2, 0, "LFO TARGET", "PITCH"},
        {ControlTag::kLfoTarget, &SlotSettings::lfo_target, 0, 1, "LFO TARGET", "LPF"},
        {ControlTag::kLoopMode, &SlotSettings::loop_mode, 2, 0, "LOOP MODE", "OFF"},
        {ControlTag::kLoopMode, &SlotSettings::loop_mode, 1, 2, "LOOP MODE", "ALT"},
    };
    vst3::SelectSlot(core(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        // The start value is written into the document without a push, so the block counted below
        // comes from the press.
        Slot(3).*c.field = c.before;
        DispatchControl(core(), c.tag, 0.0);
        EXPECT_EQ(Slot(3).*c.field, c.before) << "a release does nothing";
        const std::size_t blocks = PushedBlocks().size();
        DispatchControl(core(), c.tag, 1.0);
        EXPECT_EQ(Slot(3).*c.field, c.after);
        EXPECT_EQ(editor.messages.statusName, c.name);
        EXPECT_EQ(editor.messages.statusValue, c.value);
        EXPECT_EQ(PushedBlocks().size(), blocks + 1);
    }
}

TEST_F(SlotCommandsTest, MuteAndSoloChipsAndTheMuteChipsFollowTheirValue) {
    vst3::SelectSlot(core(), 2);
    // These controls are not toggles: 1.0 means on and 0.0 means off, whatever the field held
    // before.
    DispatchControl(core(), ControlTag::kSlotMute, 1.0);
    EXPECT_TRUE(Slot(2).mute);
    EXPECT_EQ(editor.messages.statusValue, "ON");
    DispatchControl(core(), ControlTag::kSlotSolo, 1.0);
    EXPECT_TRUE(Slot(2).solo);
    EXPECT_EQ(editor.messages.statusName, "SOLO");
    DispatchControl(core(), ControlTag::kSlotMute, 0.0);
    EXPECT_FALSE(Slot(2).mute);
    EXPECT_EQ(editor.messages.statusValue, "OFF");
    // A mute chip belongs to a fixed slot. Slot 4 changes here although slot 2 is the selected
    // one.
    DispatchControl(core(), ControlTag::kMuteChip + 4, 1.0);
    EXPECT_TRUE(Slot(4).mute);
    DispatchControl(core(), ControlTag::kMuteChip + 4, 0.0);
    EXPECT_FALSE(Slot(4).mute);
}

TEST_F(SlotCommandsTest, RecordPadsFollowPressAndReleaseAndLightTheirLamp) {
    DispatchControl(core(), ControlTag::kRecordPad + 2, 1.0);
    // Each recording slot has its own bit in the mask, so slot 2 gives 4.
    EXPECT_EQ(core().RecordingSlotsMask(), 1 << 2);
    EXPECT_TRUE(views.recordLeds[2]);
    DispatchControl(core(), ControlTag::kRecordPad + 2, 0.0);
    EXPECT_EQ(core().RecordingSlotsMask(), 0);
    EXPECT_FALSE(views.recordLeds[2]);
}

TEST_F(SlotCommandsTest, TheInputSwitchStepsThroughItsThreeModesOnAPress) {
    PresetRecord& preset = core().Document().samplerDocument;
    // Starting from 0, three presses pass through 1 and 2 and wrap back to 0.
    for (int expected : {1, 2, 0}) {
        DispatchControl(core(), ControlTag::kInputMode, 1.0);
        EXPECT_EQ(preset.rec_input_mode, expected);
        DispatchControl(core(), ControlTag::kInputMode, 0.0);
        EXPECT_EQ(preset.rec_input_mode, expected) << "a release changes nothing";
    }
}

TEST_F(SlotCommandsTest, TopBarChipsToggleTheSequencerTheFollowChipAndTheHistory) {
    // Set explicitly so that the first click is known to switch the sequencer off.
    core().Document().useSequencer = true;
    Click(ControlTag::kSequencer);
    EXPECT_FALSE(core().Document().useSequencer);
    EXPECT_EQ(editor.messages.statusName, "SEQUENCER");
    EXPECT_EQ(editor.messages.statusValue, "OFF");
    Click(ControlTag::kSequencer);
    EXPECT_TRUE(core().Document().useSequencer);
    EXPECT_EQ(editor.messages.statusValue, "ON");

    Click(ControlTag::kFollowSlot);
    EXPECT_TRUE(core().FollowSelectedSlot());
    EXPECT_TRUE(views.followOn);
    Click(ControlTag::kFollowSlot);
    EXPECT_FALSE(views.followOn);

    // A knob sends the field's own value, here 40, rather than a press. Undo goes back to 100, the
    // value of a fresh slot.
    DispatchControl(core(), ControlTag::kSlotKnob + 8, 40.0);  // LPF
    ASSERT_EQ(core().SelectedSlotRecord().filter_lpf, 40);
    Click(ControlTag::kUndo);
    EXPECT_EQ(core().SelectedSlotRecord().filter_lpf, 100);
    Click(ControlTag::kRedo);
    EXPECT_EQ(core().SelectedSlotRecord().filter_lpf, 40);
}

TEST_F(SlotCommandsTest, TheBypassOfTheIndividualOutputsToggles) {
    vst3::ToggleBypassIndividualOuts(core());
    EXPECT_TRUE(core().State().bypassIndividualOuts);
    EXPECT_EQ(editor.messages.statusName, "BYPASS INDIVIDUAL OUTS");
    EXPECT_EQ(editor.messages.statusValue, "ON");
    vst3::ToggleBypassIndividualOuts(core());
    EXPECT_FALSE(core().State().bypassIndividualOuts);
    EXPECT_EQ(editor.messages.statusValue, "OFF");
}

TEST_F(SlotCommandsTest, AuditionVolumeIsClampedAndShownOnlyWhenItChanges) {
    // 150 is limited to 100 before it is stored, and -4 to 0 further down. A change keeps the
    // volume display up for 3000 ms from the current time.
    core().SetAuditionVolume(150);
    EXPECT_EQ(core().AuditionVolume(), 100);
    EXPECT_EQ(core().VolumeDisplayExpiryMs(), editor.nowMs + 3000.0);
    editor.nowMs += 500.0;
    core().SetAuditionVolume(100);
    // Taking the 500 ms off again gives the expiry set by the first call: repeating the same
    // volume must not prolong the display.
    EXPECT_EQ(core().VolumeDisplayExpiryMs(), editor.nowMs - 500.0 + 3000.0) << "unchanged";
    core().SetAuditionVolume(-4);
    EXPECT_EQ(core().AuditionVolume(), 0);
}

TEST_F(SlotCommandsTest, AFinishedTakeLandsInItsSlotAsAFileAndAStepOfItsOwn) {
    // Loop mode and channel describe how the slot is played and must survive the take. The path,
    // gain and start belong to the old sample and must be reset, so they get values that would
    // show if left over.
    Slot(2).loop_mode = 2;
    Slot(2).channel = 7;
    Slot(2).sample_path = "/old/place.wav";
    Slot(2).sample_gain_db = 6;
    Slot(2).sample_start_pm = 300;
    // The clock is not moved after this edit, so the take must open its own history step even with
    // no time in between.
    DispatchControl(core(), ControlTag::kSlotKnob + 8, 40.0);  // an edit just before
    const std::size_t steps = core().History().Size();
    std::vector<std::int16_t> take(1000);
    // A ramp makes a shifted or reordered sample visible. Its top, 999 * 20 = 19980, fits in 16
    // bits.
    for (std::size_t i = 0; i < take.size(); ++i) take[i] = static_cast<std::int16_t>(i * 20);

    vst3::FinishRecording(core(), 2, take, false);

    const SlotRecord& slot = Slot(2);
    // "REC S3 " + date + "-" + time + "-" + milliseconds + ".wav"
    const std::string& name = slot.source_file_name;
    // The time in the name is not fixed by this test, so the length and the constant parts are
    // checked: the prefix fills positions 0 to 6, the hyphens sit at 15 and 22, and the extension
    // starts at 26.
    ASSERT_EQ(name.size(), std::string("REC S3 20240305-070809-042.wav").size()) << name;
    EXPECT_EQ(name.substr(0, 7), "REC S3 ");
    EXPECT_EQ(name.substr(15, 1) + name.substr(22, 1), "--");
    EXPECT_EQ(name.substr(26), ".wav");
    EXPECT_EQ(slot.display_file_name + ".wav", slot.source_file_name);
    EXPECT_EQ(slot.sample_data, MonoWav(take, 32000));
    // A 44-byte WAV header and 1000 samples of two bytes each.
    EXPECT_EQ(slot.sample_data.size(), 2044u);
    EXPECT_EQ(slot.sample_length_smpl, 1000);
    EXPECT_EQ(slot.sample_end_smpl, 1000);
    EXPECT_EQ(slot.sample_start_pm, 0);
    EXPECT_EQ(slot.sample_end_pm, 1000);
    EXPECT_EQ(slot.sample_gain_db, 0);
    EXPECT_TRUE(slot.sample_path.empty());
    EXPECT_FALSE(slot.sample_id.empty());
    EXPECT_EQ(slot.loop_mode, 2);
    EXPECT_EQ(slot.channel, 7);
    // The file in the recordings folder holds the same bytes as the slot, yet sample_path stays
    // empty: the slot carries the audio itself.
    EXPECT_EQ(ReadText(RecordingsFolderPath() / slot.source_file_name), AsText(slot.sample_data));
    EXPECT_EQ(editor.messages.statusName, "REC SLOT 3");
    EXPECT_EQ(editor.messages.statusValue, slot.display_file_name);
    EXPECT_TRUE(editor.messages.alerts.empty());
    EXPECT_EQ(core().History().Size(), steps + 1) << "not merged into the knob's step";
    core().Undo();
    EXPECT_TRUE(Slot(2).sample_data.empty());

    struct Case {
        int slot;
        std::size_t samples;
    };
    // No slot of that number, or no samples: nothing lands.
    for (const Case& c : {Case{6, 10}, Case{-1, 10}, Case{1, 0}}) {
        SCOPED_TRACE(c.slot);
        vst3::FinishRecording(core(), c.slot, std::vector<std::int16_t>(c.samples, 5), false);
        EXPECT_TRUE(Slot(1).sample_data.empty());
    }
    // The last argument reports that the recording hit its length limit. That adds an alert but
    // does not discard the take.
    vst3::FinishRecording(core(), 4, std::vector<std::int16_t>(50, 5), true);
    ASSERT_EQ(editor.messages.alerts.size(), 1u);
    EXPECT_EQ(editor.messages.alerts[0].title, "Recording stopped");
    EXPECT_EQ(editor.messages.alerts[0].message, "Slots are limited to 30 seconds each.");
    EXPECT_EQ(Slot(4).sample_length_smpl, 50) << "the slot has the take all the same";
}

TEST(RecordingFileName, SlotAndLocalTimeToTheMillisecond) {
    std::tm local{};
    // std::tm counts years from 1900 and months from zero, so month 2 is March and appears as 03.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    // The slot number is shown from one, and short numbers are padded with zeros: slot 2 becomes
    // S3 and 42 ms becomes 042.
    EXPECT_EQ(vst3::RecordingFileName(2, local, 42), "REC S3 20240305-070809-042.wav");
    EXPECT_EQ(vst3::RecordingFileName(0, local, 999), "REC S1 20240305-070809-999.wav");
}

}  // namespace
}  // namespace zelk::test
