/*
 * Checks how slot settings reach the sampler and which source wins when several write the same
 * value. Parameter blocks are built from a preset, published and taken over at a render, while
 * automation and learned controllers write directly and queue a packed change word for each value
 * that really changed. Such a direct change holds against later blocks for a limited time, and the
 * word is queued again when it does. The remaining tests cover sample installation, solo and mute,
 * transport stop and pitch bend, which act on the voices and live state around those settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sampler/slot_settings.h"
#include "tests/sampler/sampler_fixture.h"

namespace zelk {
namespace {

using test::kTestRate;
using test::SamplerHarness;
using test::TestPreset;

// The sampler takes parameters as plain integers, which also lets the tests pass indices such as
// -1 and 27 that no enumerator should name.
constexpr int P(SlotParam p) { return static_cast<int>(p); }

TEST(SamplerSettings, FirstActivationSpreadsChannelsAndKeysOnce) {
    // A sampler that was never prepared has all slots on channel 1. The harness one has channels 1
    // to 6 and keys 60 to 65.
    Sampler fresh;
    for (const SlotSettings& s : fresh.Settings().slots) EXPECT_EQ(s.channel, 1);
    SamplerHarness h;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(h.sampler.Settings().slots[i].channel, i + 1);
        EXPECT_EQ(h.sampler.Settings().slots[i].key, 60 + i);
    }
    PresetRecord p = TestPreset();
    p.slots[0].channel = 9;
    h.Apply(p);
    // Preparing again, as a host may do at any time, must not spread the channels a second time
    // and overwrite the loaded 9.
    h.sampler.Prepare(test::kTestRate);
    EXPECT_EQ(h.sampler.Settings().slots[0].channel, 9);
}

TEST(SamplerSettings, BlocksOfTheWrongLengthAreIgnored) {
    SamplerHarness h;
    PresetRecord p = TestPreset();
    p.slots[1].coarse = 5;
    const EngineParamBlock b = BuildEngineParamBlock(p);
    for (int count : {247, 249, 0}) {
        EXPECT_FALSE(h.sampler.PublishParamBlock(b.data(), count));
        // A published block is taken over at the start of a render, so a zero-length one is run
        // here. If a refused block had been queued after all, coarse would turn to 5.
        h.sampler.BeginRender(0);
        EXPECT_EQ(h.sampler.Settings().slots[1].coarse, 0) << count;
    }
    EXPECT_FALSE(h.sampler.PublishParamBlock(nullptr, 248));
    SamplerSettings untouched;
    // A marker value: a failed unpack must leave the target as it was, not half filled.
    untouched.mode = 7;
    EXPECT_FALSE(UnpackParamBlock(b.data(), 247, untouched));
    EXPECT_EQ(untouched.mode, 7);
}

// Two rules apply. Choices out of range, such as loop mode 3 or LFO target -1, fall back to 0,
// while quantities go to the nearest limit, so key 200 becomes 127 and channel 40 becomes 16.
// Sample points are limited to the length after the length itself is clamped: a length of -5
// becomes 0 and pulls the points at 10 down to 0.
TEST(SamplerSettings, StoredBlocksAreClamped) {
    SamplerHarness h;
    PresetRecord p = TestPreset();
    p.master_output_db = -60;
    SlotRecord& r = p.slots[3];
    r.loop_mode = 3;
    r.lfo_target = -1;
    r.channel = 0;
    r.key = 200;
    r.lfo_phase_mode = 5;
    r.voice_mode = 2;
    r.sample_length_smpl = -5;
    r.sample_start_smpl = 10;
    r.sample_end_smpl = 10;
    r.sample_gain_db = 40;
    r.output = 9;
    r.output_spread = -80;
    r.sample_start_offset_smpl = -123456;  // offsets stay as they are
    p.slots[4].sample_length_smpl = 100;
    p.slots[4].sample_start_smpl = 150;
    p.slots[4].sample_end_smpl = -3;
    p.slots[4].channel = 40;
    p.slots[5].mute = true;
    h.Apply(p);
    const SamplerSettings& s = h.sampler.Settings();
    EXPECT_EQ(s.master_output_db, -48);
    const SlotSettings& a = s.slots[3];
    EXPECT_EQ(a.loop_mode, 0);
    EXPECT_EQ(a.lfo_target, 0);
    EXPECT_EQ(a.channel, 1);
    EXPECT_EQ(a.key, 127);
    EXPECT_EQ(a.lfo_phase_mode, 0);
    EXPECT_EQ(a.voice_mode, 0);
    EXPECT_EQ(a.sample_length_smpl, 0);
    EXPECT_EQ(a.sample_start_smpl, 0);
    EXPECT_EQ(a.sample_end_smpl, 0);
    EXPECT_EQ(a.sample_gain_db, 12);
    EXPECT_EQ(a.output, 5);
    EXPECT_EQ(a.output_spread, -50);
    EXPECT_EQ(a.sample_start_offset_smpl, -123456);
    EXPECT_EQ(s.slots[4].sample_start_smpl, 100);
    // Start 100 and end 0 are kept in that order. An end before the start is a valid region that
    // plays in reverse, so clamping must not swap them.
    EXPECT_EQ(s.slots[4].sample_end_smpl, 0);
    EXPECT_EQ(s.slots[4].channel, 16);
    EXPECT_TRUE(s.slots[5].mute);
}

TEST(SamplerSettings, SetSlotSettingMapsEveryParameter) {
    for (int p = 0; p < kSlotParamCount; ++p) {
        SlotSettings s;
        const SlotParamRangePair r = SlotParamRange(p);
        // Picks a value that differs from the default, so that the first set has to report a
        // change and the second, with the same value, has to report none.
        const int v = r.maximum == SlotParamDefault(p) ? r.minimum : r.maximum;
        // Scene parameters are not stored in the slot settings: setting one is refused and leaves
        // the whole struct equal to a default one.
        if (IsSceneSlotParam(p)) {
            EXPECT_FALSE(SetSlotSetting(s, p, v)) << p;
            EXPECT_EQ(s, SlotSettings{}) << p;
            continue;
        }
        EXPECT_TRUE(SetSlotSetting(s, p, v)) << p;
        EXPECT_EQ(SlotSettingValue(s, p), v) << p;
        EXPECT_FALSE(SetSlotSetting(s, p, v)) << p;
    }
    SlotSettings s;
    // Any non-zero value means muted. Setting 1 after 7 is therefore no change.
    EXPECT_TRUE(SetSlotSetting(s, P(SlotParam::kMute), 7));
    EXPECT_TRUE(s.mute);
    EXPECT_FALSE(SetSlotSetting(s, P(SlotParam::kMute), 1));
    EXPECT_FALSE(SetSlotSetting(s, -1, 3));
    EXPECT_FALSE(SetSlotSetting(s, 27, 3));
    EXPECT_EQ(SlotParamField(s, P(SlotParam::kLpf)), &s.filter_lpf);
    // Start reaches sample_start_pm and not the sample_start_smpl field that the preset region
    // uses.
    EXPECT_EQ(SlotParamField(s, P(SlotParam::kStart)), &s.sample_start_pm);
    EXPECT_EQ(SlotParamField(s, P(SlotParam::kSpeed)), &s.lfo_rate);
}

TEST(SamplerSettings, AutomationOutlivesABlockForTwoSeconds) {
    SamplerHarness h;
    h.Apply(TestPreset());
    h.sampler.SetSlotParamFromAudio(2, P(SlotParam::kLpf), 40);
    // value 40 + 2048, LPF (5), slot 2
    EXPECT_EQ(h.DrainChanges(), std::vector<std::uint32_t>{0x00045828u});
    h.Wait(1.0);
    // One second after the automation the block's own 100 loses to 40, and the change word is
    // queued again so that the receiver learns which value is in force. Three seconds after it the
    // block wins and no word follows.
    h.Apply(TestPreset());
    EXPECT_EQ(h.sampler.Settings().slots[2].filter_lpf, 40);
    EXPECT_EQ(h.DrainChanges(), std::vector<std::uint32_t>{0x00045828u});
    h.Wait(2.0);
    h.Apply(TestPreset());
    EXPECT_EQ(h.sampler.Settings().slots[2].filter_lpf, 100);
    EXPECT_TRUE(h.DrainChanges().empty());
}

TEST(SamplerSettings, AutomationIsClampedAndRefusesBadTargets) {
    SamplerHarness h;
    h.sampler.SetSlotParamFromAudio(1, P(SlotParam::kPan), 33);
    // A word holds the value plus 2048 in the low 12 bits, the parameter from bit 12 and the slot
    // from bit 17. Here that is 33 + 2048 = 2081, parameter 13 and slot 1. The offset keeps
    // negative values positive.
    EXPECT_EQ(h.DrainChanges(), std::vector<std::uint32_t>{2081u + (13u << 12) + (1u << 17)});
    h.sampler.SetSlotParamFromAudio(0, P(SlotParam::kCoarse), -40);
    EXPECT_EQ(h.sampler.Settings().slots[0].coarse, -12);
    h.sampler.SetSlotParamFromAudio(0, P(SlotParam::kCoarse), -12);  // unchanged: no word
    h.sampler.SetSlotParamFromAudio(-1, P(SlotParam::kPan), 10);
    h.sampler.SetSlotParamFromAudio(6, P(SlotParam::kPan), 10);
    h.sampler.SetSlotParamFromAudio(0, P(SlotParam::kScene3), 1);
    h.sampler.SetSlotParamFromAudio(0, 27, 1);
    const auto words = h.DrainChanges();
    // Of the calls above just the first coarse one leaves a word, holding the clamped -12. The
    // repeat changes nothing, and a bad slot, a scene parameter and index 27 are refused.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], PackParameterChange(0, 0, -12));
}

TEST(SamplerSettings, LearnedControllerOutlivesABlockOnItsChannel) {
    SamplerHarness h;
    PresetRecord p = TestPreset();
    for (SlotRecord& r : p.slots) r.output_level = 50;
    p.slots[4].channel = 3;
    h.Apply(p);
    MidiMappings m{};
    m[P(SlotParam::kLevel)] = 20;
    h.MapControllers(m);
    // The message counts channels from 0 and the settings from 1, so channel 2 here is a slot's
    // channel 3. One controller moves both slots on that channel, and slot 3 keeps its 50.
    h.sampler.HandleMidi(test::ControlMessage(2, 20, 127), true);
    // LEVEL (12) to 100 on slots 2 and 4, the two on channel 3.
    EXPECT_EQ(h.DrainChanges(), (std::vector<std::uint32_t>{0x0004C864u, 0x0008C864u}));
    h.Wait(1.0);
    h.Apply(p);
    EXPECT_EQ(h.sampler.Settings().slots[2].output_level, 100);
    EXPECT_EQ(h.sampler.Settings().slots[4].output_level, 100);
    EXPECT_EQ(h.sampler.Settings().slots[3].output_level, 50);
    EXPECT_EQ(h.DrainChanges(), (std::vector<std::uint32_t>{0x0004C864u, 0x0008C864u}));
    // New mappings forget what was learned.
    h.MapControllers(m);
    h.Apply(p);
    EXPECT_EQ(h.sampler.Settings().slots[2].output_level, 50);
    EXPECT_TRUE(h.DrainChanges().empty());
}

TEST(SamplerSettings, LearnedCoarseValues) {
    SamplerHarness h;
    h.Apply(TestPreset());
    MidiMappings m{};
    m[P(SlotParam::kCoarse)] = 7;
    h.MapControllers(m);
    struct Case {
        int value;
        int coarse;
    };
    // The values fit -12 + 24 x value / 127, rounded to the nearest step: 1 gives -11.8 and so
    // -12, while 63 and 64 give about -0.09 and 0.09 and so 0.
    const Case cases[] = {{127, 12}, {64, 0}, {0, -12}, {1, -12}, {63, 0}};
    for (const Case& c : cases) {
        h.sampler.HandleMidi(test::ControlMessage(0, 7, c.value), false);
        EXPECT_EQ(h.sampler.Settings().slots[0].coarse, c.coarse) << c.value;
    }
    // Five messages leave four words, because 0 and 1 both map to -12 and the second of them
    // changes nothing.
    EXPECT_EQ(h.DrainChanges(),
              (std::vector<std::uint32_t>{PackParameterChange(0, 0, 12), PackParameterChange(0, 0, 0),
                                          PackParameterChange(0, 0, -12), PackParameterChange(0, 0, 0)}));
    // The low 16 bits carry the controller number, not its value, which was 63 in the last
    // message.
    EXPECT_EQ(h.sampler.LastControlChange() & 0xFFFFu, 7u);
}

// A level a learned controller or automation moves while a note sounds
// reaches the note at the next render.
TEST(SamplerSettings, ALevelMovedWhileANoteSoundsReachesItsSound) {
    for (const bool learned : {true, false}) {
        SCOPED_TRACE(learned);
        SamplerHarness h;
        PresetRecord p = TestPreset();
        h.Load(0, test::Dc(48000, 0.5f));
        // The block applied after the load carries a region as well, so the preset has to describe
        // the loaded sample.
        p.slots[0].sample_length_smpl = p.slots[0].sample_end_smpl = 48000;
        h.Apply(p);
        MidiMappings m{};
        m[P(SlotParam::kLevel)] = 20;
        h.MapControllers(m);
        h.sampler.HandleMidi(test::NoteOnMessage(0, 60, 100), true);
        const float before = h.Render(4800)[0].left.back();
        if (learned)
            h.sampler.HandleMidi(test::ControlMessage(0, 20, 0), true);
        else
            h.sampler.SetSlotParamFromAudio(0, P(SlotParam::kLevel), 0);
        ASSERT_EQ(h.sampler.Settings().slots[0].output_level, 0);
        // The last frame is compared, not the first, which leaves the voice 4800 frames to reach
        // the new level.
        const float after = h.Render(4800)[0].left.back();
        EXPECT_GT(before, 0.1f);
        EXPECT_LT(std::fabs(after), 1e-6f);
    }
}

TEST(SamplerSettings, InstallingASampleResetsItsRegionAndVoicesOnly) {
    SamplerHarness h;
    PresetRecord p = TestPreset();
    h.Apply(p);
    const auto dc = test::Dc(4800, 0.5f);
    h.Load(0, dc);
    h.Load(1, dc);
    p.slots[1].sample_length_smpl = p.slots[1].sample_end_smpl = 4800;
    p.slots[0].sample_length_smpl = 4800;
    p.slots[0].sample_start_smpl = 100;
    p.slots[0].sample_end_smpl = 200;
    // The block narrows slot 0 to 100..200. Installing a sample below has to widen that to the new
    // sample's 0..300, as the old points have no meaning in it.
    h.Apply(p);
    EXPECT_EQ(h.sampler.Settings().slots[0].sample_start_smpl, 100);
    h.sampler.HandleMidi(test::NoteOnMessage(0, 60, 100), true);
    h.sampler.HandleMidi(test::NoteOnMessage(1, 60, 100), true);
    EXPECT_EQ(h.ActiveVoices(0), 1);
    EXPECT_EQ(h.ActiveVoices(1), 1);
    const auto other = test::Dc(300, 0.25f);
    h.Load(0, other);
    const SlotSettings& s = h.sampler.Settings().slots[0];
    EXPECT_EQ(s.sample_length_smpl, 300);
    EXPECT_EQ(s.sample_start_smpl, 0);
    EXPECT_EQ(s.sample_end_smpl, 300);
    EXPECT_EQ(h.sampler.CurrentSample(0).count, 300);
    // The sounding voice and its entry in the voice table have to go together; an entry left
    // behind would stand for a note that no longer plays. Slot 1 plays on.
    EXPECT_EQ(h.ActiveVoices(0), 0);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kFree);
    EXPECT_EQ(h.ActiveVoices(1), 1);
    // Each refused call has one bad argument: the slot twice, then the count, the rate and the
    // pointer.
    EXPECT_FALSE(h.sampler.PublishSlotSample(6, other.data(), 300, kTestRate));
    EXPECT_FALSE(h.sampler.PublishSlotSample(-1, other.data(), 300, kTestRate));
    EXPECT_FALSE(h.sampler.PublishSlotSample(0, other.data(), 0, kTestRate));
    EXPECT_FALSE(h.sampler.PublishSlotSample(0, other.data(), 300, 0.0));
    EXPECT_FALSE(h.sampler.PublishSlotSample(0, nullptr, 300, kTestRate));
}

TEST(SamplerSettings, SoloAndMuteDecideWhatIsAudible) {
    SamplerHarness h;
    PresetRecord p = TestPreset();
    p.slots[1].solo = true;
    p.slots[2].mute = true;
    p.slots[2].solo = true;
    h.Apply(p);
    // Slot 2 is both muted and soloed and still audible, so solo beats mute. While some slot is
    // soloed the others are silent; once none is, mute alone decides.
    for (int s = 0; s < 6; ++s) EXPECT_EQ(h.sampler.IsSlotAudible(s), s == 1 || s == 2) << s;
    p.slots[1].solo = p.slots[2].solo = false;
    h.Apply(p);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(h.sampler.IsSlotAudible(s), s != 2) << s;
    EXPECT_FALSE(h.sampler.IsSlotAudible(-1));
    EXPECT_FALSE(h.sampler.IsSlotAudible(6));
}

TEST(SamplerSettings, TransportStopSilencesEverythingButKeepsThePedal) {
    SamplerHarness h;
    h.Apply(TestPreset());
    const auto dc = test::Dc(48000, 0.5f);
    h.Load(0, dc);
    h.sampler.TransportCell().store(1);
    // The stop is found by comparing with the previous state at a render, so one render has to see
    // the transport running first.
    h.Render(16);
    h.sampler.HandleMidi(test::ControlMessage(0, 64, 127), true);
    h.sampler.HandleMidi(test::NoteOnMessage(0, 60, 100), true);
    // A second note from the pads, so that the stop is tested on voices from both sources.
    h.sampler.StartSlotNote(0, 62, 100, kPadChannel);
    h.sampler.SetModulation(0, 5, 30);
    EXPECT_EQ(h.ActiveVoices(0), 2);
    h.sampler.TransportCell().store(0);
    auto& out = h.Render(16);
    // Silence from the very first frame: the voices are cut and not released. Held notes and slot
    // modulation are cleared too, while the sustain pedal keeps its state.
    EXPECT_EQ(out[0].left[0], 0.0f);
    EXPECT_EQ(h.ActiveVoices(0), 0);
    EXPECT_TRUE(h.sampler.Sustain(0));
    EXPECT_EQ(h.sampler.HeldMask(60), 0);
    EXPECT_EQ(h.sampler.SlotModulation(0, 5), 0);
}

TEST(SamplerSettings, PitchBendResetClearsEveryBend) {
    SamplerHarness h;
    h.Apply(TestPreset());
    h.sampler.HandleMidi(test::BendMessage(0, 0xFFFFFFFFu), true);
    // The extremes of the 32-bit bend range are 7 semitones up and down. Slot 2 has its own
    // channel and stays at exactly 1.
    EXPECT_NEAR(h.sampler.SlotBendRatio(0), std::exp2(7.0 / 12.0), 1e-6);
    h.sampler.HandleMidi(test::BendMessage(1, 0u), true);
    EXPECT_NEAR(h.sampler.SlotBendRatio(1), std::exp2(-7.0 / 12.0), 1e-12);
    EXPECT_EQ(h.sampler.SlotBendRatio(2), 1.0);
    h.sampler.RequestPitchBendReset();
    h.sampler.BeginRender(0);
    EXPECT_EQ(h.sampler.SlotBendRatio(0), 1.0);
    EXPECT_EQ(h.sampler.SlotBendRatio(1), 1.0);
}

}  // namespace
}  // namespace zelk
