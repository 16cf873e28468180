/*
 * Drives a Sampler with MIDI messages and published settings and checks what a note becomes: its
 * voice, gain, position, pitch and release. The fixture publishes a preset and a constant sample
 * for six slots; a test that changes the preset has to apply it again before the change counts.
 * Messages act at once on the voice table and the held notes, so many checks need no render, while
 * envelopes, positions and glides advance with rendered frames. With the fixture's preset, mode 0
 * sends channel n, counted from 0, to slot n, and mode 1 picks the slot by key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/sampler/sound_math.h"
#include "tests/sampler/sampler_fixture.h"

namespace zelk {
namespace {

using test::SamplerHarness;
using test::TestPreset;

constexpr int P(SlotParam p) { return static_cast<int>(p); }
constexpr double kRateForLfo = test::kTestRate;

class SamplerNotes : public ::testing::Test {
protected:
    void SetUp() override {
        preset = TestPreset();
        for (SlotRecord& r : preset.slots) {
            // With release 0 a released note is gone after the next render, so voices can be
            // counted without waiting.
            r.env_release = 0;
            r.sample_length_smpl = r.sample_end_smpl = 48000;  // the loaded DC's region
        }
        h.Apply(preset);
        for (int s = 0; s < 6; ++s) h.Load(s, dc);
    }
    void Play(int channel, int note, int velocity = 127) {
        h.sampler.HandleMidi(test::NoteOnMessage(channel, note, velocity), true);
    }
    void Stop(int channel, int note) { h.sampler.HandleMidi(test::NoteOffMessage(channel, note), true); }
    void Cc(int channel, int k, int v, bool fromHost = true) {
        h.sampler.HandleMidi(test::ControlMessage(channel, k, v), fromHost);
    }

    SamplerHarness h;
    PresetRecord preset;
    std::vector<float> dc = test::Dc(48000, 0.5f);
};

TEST_F(SamplerNotes, GainChainOfSampleGainSpreadPanLevelAndVelocity) {
    struct Case {
        int gainDb, pan, level, spread, velocity, velToLevel;
        float left, right;
    };
    const float g6 = static_cast<float>(std::pow(10.0, 0.3));
    const float c = static_cast<float>(std::cos(std::numbers::pi / 4));
    // Each side is sample * gain * spread * pan * level * velocity. Spread is an equal-power
    // position (0.707 a side at the centre, 1 and 0 at hard left), while pan only turns the far
    // side down: 75 halves the left and leaves the right. The second row gives 0.5 * 1.995 * 0.707
    // * 0.5, about 0.353.
    const Case cases[] = {
        {0, 50, 100, 0, 127, 100, 0.5f * c, 0.5f * c},
        {6, 50, 50, 0, 127, 100, 0.5f * g6 * c * 0.5f, 0.5f * g6 * c * 0.5f},
        {0, 0, 100, 0, 127, 100, 0.5f * c, 0.0f},
        {0, 75, 100, 0, 127, 100, 0.5f * c * 0.5f, 0.5f * c},
        {0, 50, 100, 0, 64, 100, 0.5f * c * 0.40921f, 0.5f * c * 0.40921f},
        {0, 50, 100, 0, 64, 0, 0.5f * c, 0.5f * c},
        {-12, 50, 100, 0, 127, 100, 0.5f * 0.25119f * c, 0.5f * 0.25119f * c},
        // The first note of a slot takes -spread: -50 puts it hard left.
        {0, 50, 100, 50, 127, 100, 0.5f, 0.0f},
    };
    for (const Case& k : cases) {
        SlotRecord& r = preset.slots[0];
        r.sample_gain_db = k.gainDb;
        r.output_pan = k.pan;
        r.output_level = k.level;
        r.output_spread = k.spread;
        r.vel_to_level = k.velToLevel;
        h.Apply(preset);
        // Makes the next note the slot's first again, which the negative spread of the last case
        // depends on.
        h.sampler.ResetAllVoices();
        Play(0, 60, k.velocity);
        auto& out = h.Render(8);
        EXPECT_NEAR(out[0].left[0], k.left, 2e-5) << k.gainDb << " " << k.pan << " " << k.spread;
        EXPECT_NEAR(out[0].right[0], k.right, 2e-5) << k.gainDb << " " << k.pan << " " << k.spread;
        EXPECT_NEAR(out[0].left[7], k.left, 2e-5);
    }
}

TEST_F(SamplerNotes, SpreadAlternatesBetweenNotes) {
    preset.slots[0].output_spread = 50;
    h.Apply(preset);
    Play(0, 60);
    Play(0, 62);
    EXPECT_EQ(h.sampler.NoteValues(0, 0).spreadOffset, -50);
    EXPECT_EQ(h.sampler.NoteValues(0, 1).spreadOffset, 50);
    auto& out = h.Render(4);
    EXPECT_NEAR(out[0].left[0], 0.5f, 1e-6);
    EXPECT_NEAR(out[0].right[0], 0.5f, 1e-6);
}

TEST_F(SamplerNotes, ForwardLoopWithCrossfadeThroughTheSlot) {
    const auto ramp = test::Ramp(1000);
    h.Load(0, ramp);
    SlotRecord& r = preset.slots[0];
    r.sample_length_smpl = 1000;
    r.sample_end_smpl = 1000;
    // The points count thousandths of the sample length, so with 1000 samples the loop runs from
    // 400 to 500.
    r.sample_end_pm = 500;
    r.sample_loop_pm = 400;
    r.loop_mode = 1;
    r.loop_crossfade_perc = 10;  // 50 samples, also half the loop
    r.output_pan = 0;
    h.Apply(preset);
    Play(0, 60);
    auto& out = h.Render(600);
    const float k = 1.0f / std::cos(static_cast<float>(std::numbers::pi) / 4);  // undo the centre spread
    // The fade runs from 450 to 500: frame 300 is still plain, and at 490 the fade is 40 / 50 =
    // 0.8 done, which mixes to 98 + 312 = 410.
    EXPECT_NEAR(out[0].left[300] * k, 300.0f, 1e-3);
    // 10 samples before the loop end: 0.2 x current + 0.8 x one loop earlier.
    EXPECT_NEAR(out[0].left[490] * k, 0.2f * 490.0f + 0.8f * 390.0f, 1e-2);
    EXPECT_NEAR(out[0].left[500] * k, 400.0f, 1e-2);
    EXPECT_EQ(h.sampler.Voice(0, 0).Playback(), PlaybackState::kInLoop);
}

TEST_F(SamplerNotes, ReverseRegionPlaysBackward) {
    const auto ramp = test::Ramp(1000);
    h.Load(0, ramp);
    SlotRecord& r = preset.slots[0];
    r.sample_length_smpl = 1000;
    r.sample_end_smpl = 1000;
    // A start after the end means backward play: 800 down to 201 makes 600 frames, and the end
    // point 200 is not played.
    r.sample_start_pm = 800;
    r.sample_end_pm = 200;
    r.output_pan = 0;
    h.Apply(preset);
    Play(0, 60);
    auto& out = h.Render(700);
    const float k = 1.0f / std::cos(static_cast<float>(std::numbers::pi) / 4);
    EXPECT_NEAR(out[0].left[0] * k, 800.0f, 1e-2);
    EXPECT_NEAR(out[0].left[599] * k, 201.0f, 1e-2);
    EXPECT_EQ(out[0].left[600], 0.0f);
    EXPECT_EQ(h.ActiveVoices(0), 0);
    // A voice that runs out of sample frees its table entry too, with no note off.
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kFree);
}

TEST_F(SamplerNotes, AttackAndReleaseZero) {
    Play(0, 60);
    auto& first = h.Render(4);
    EXPECT_GT(first[0].left[0], 0.3f);
    EXPECT_EQ(h.sampler.Voice(0, 0).EnvelopeLevel(), 1.0);
    Stop(0, 60);
    // This fills the same buffers that first refers to. A zero release leaves not even one frame
    // of tail.
    auto& after = h.Render(4);
    for (float x : after[0].left) EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(h.ActiveVoices(0), 0);
}

TEST_F(SamplerNotes, ReleaseFollowsTheSettingsWhileSounding) {
    preset.slots[0].env_release = 50;  // 1 s at 48 kHz
    h.Apply(preset);
    Play(0, 60);
    Stop(0, 60);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kReleased);
    // Half of the one-second release leaves a level of 0.5, as a straight-line fall does.
    h.Render(24000);
    EXPECT_NEAR(h.sampler.Voice(0, 0).EnvelopeLevel(), 0.5, 1e-6);
    // The release time is read while the voice fades, so a new value of 0 ends it within one
    // frame.
    preset.slots[0].env_release = 0;
    h.Apply(preset);
    h.Render(1);
    EXPECT_EQ(h.ActiveVoices(0), 0);
}

TEST_F(SamplerNotes, SustainPedalHoldsReleasesUntilItGoesUp) {
    Cc(0, 64, 127);
    Play(0, 60);
    // The pedal holds the note off back: the entry stays kHeld until controller 64 drops.
    Stop(0, 60);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kHeld);
    h.Render(8);
    EXPECT_EQ(h.ActiveVoices(0), 1);
    Cc(0, 64, 0);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kReleased);
    h.Render(8);
    EXPECT_EQ(h.ActiveVoices(0), 0);

    // Pedal up while the key is still down keeps the note.
    Cc(0, 64, 100);
    // The first 62 hangs on the pedal and the second on its key. Pedal up releases just the first;
    // both still count as active because nothing has been rendered since.
    Play(0, 62);
    Stop(0, 62);
    Play(0, 62);
    Cc(0, 64, 10);
    EXPECT_EQ(h.ActiveVoices(0), 2);
    EXPECT_EQ(h.sampler.HeldCount(0), 1);
}

TEST_F(SamplerNotes, AllSoundOffSilencesTheChannelAndKeyModeVoicesButNotPads) {
    Play(2, 60);  // slot 2
    Play(0, 60);  // slot 0
    h.sampler.StartSlotNote(2, 64, 100, kPadChannel);
    EXPECT_EQ(h.ActiveVoices(2), 2);
    // Controller 120 cuts voices at once, without a release or a render. It goes by the channel
    // stored with the voice, so the pad note in the same slot survives.
    Cc(2, 120, 0);
    EXPECT_EQ(h.ActiveVoices(2), 1);
    EXPECT_EQ(h.sampler.VoiceTable(2).entries[1].channel, kPadChannel);
    EXPECT_EQ(h.ActiveVoices(0), 1);
    EXPECT_EQ(h.sampler.HeldMask(60), 1u);
    EXPECT_EQ(h.sampler.HeldCount(2), 0);

    preset.mode = 1;
    h.Apply(preset);
    // Key mode stores kAnyChannel with the voice, so controller 120 on channel 5 silences a note
    // played on channel 9.
    Play(9, 61);  // slot 1 by its key, any channel
    EXPECT_EQ(h.sampler.VoiceTable(1).entries[0].channel, kAnyChannel);
    Cc(5, 120, 0);
    EXPECT_EQ(h.ActiveVoices(1), 0);
    EXPECT_EQ(h.ActiveVoices(2), 1);
}

TEST_F(SamplerNotes, AllNotesOffReleasesHeldNotesOfTheChannel) {
    Play(0, 60);
    Play(0, 64);
    Play(1, 60);
    Cc(0, 123, 0);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kReleased);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[1].state, VoiceSlotState::kReleased);
    EXPECT_EQ(h.sampler.VoiceTable(1).entries[0].state, VoiceSlotState::kHeld);

    // With the pedal down the notes become sustained instead.
    Play(1, 62);
    Cc(1, 64, 127);
    // Controller 123 takes the keys off the held count but, unlike 120, obeys the pedal: both
    // voices wait for controller 64 to drop.
    Cc(1, 123, 0);
    EXPECT_EQ(h.sampler.VoiceTable(1).entries[1].state, VoiceSlotState::kHeld);
    EXPECT_EQ(h.sampler.HeldCount(1), 0);
    Cc(1, 64, 0);
    EXPECT_EQ(h.sampler.VoiceTable(1).entries[0].state, VoiceSlotState::kReleased);
    EXPECT_EQ(h.sampler.VoiceTable(1).entries[1].state, VoiceSlotState::kReleased);
}

TEST_F(SamplerNotes, KeyModePlaysTheSlotOfTheKeyAtItsOwnPitch) {
    preset.mode = 1;
    preset.slots[2].coarse = 0;
    h.Apply(preset);
    Play(9, 62);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(h.ActiveVoices(s), s == 2 ? 1 : 0) << s;
    // Note 62 is two semitones above root key 60 and still plays at rate 1, because key mode
    // ignores that distance.
    EXPECT_DOUBLE_EQ(h.sampler.Voice(2, 0).Rate(), 1.0);

    preset.mode = 0;
    h.Apply(preset);
    Play(2, 72);  // channel 3 is slot 2: an octave above its root
    EXPECT_DOUBLE_EQ(h.sampler.Voice(2, 1).Rate(), 2.0);
    const auto slow = test::Dc(4800, 0.5f);
    h.Load(3, slow);
    h.sampler.PublishSlotSample(3, slow.data(), 4800, 24000.0);
    h.sampler.BeginRender(0);
    Play(3, 60);
    // A 24000 Hz sample at a 48000 Hz output advances half a sample a frame.
    EXPECT_DOUBLE_EQ(h.sampler.Voice(3, 0).Rate(), 0.5);
}

TEST_F(SamplerNotes, StealingTakesTheOldestReleasedThenTheOldestHeld) {
    // Fills the six voices in order; with none released, the next two notes take voices 0 and 1,
    // the oldest held.
    for (int n = 0; n < 6; ++n) Play(0, 60 + n);
    Play(0, 70);
    const SlotVoiceTable& t = h.sampler.VoiceTable(0);
    EXPECT_EQ(t.entries[0].note, 70);
    Play(0, 71);
    EXPECT_EQ(t.entries[1].note, 71);
    // 64 is released before 63, which tells age by start from age by release: voice 3 is taken
    // first, then 4, and after them the oldest held, voice 2.
    Stop(0, 64);
    Stop(0, 63);
    Play(0, 72);  // the released voices: 63 (voice 3) is older than 64
    EXPECT_EQ(t.entries[3].note, 72);
    Play(0, 73);
    EXPECT_EQ(t.entries[4].note, 73);
    Play(0, 74);
    EXPECT_EQ(t.entries[2].note, 74);
    EXPECT_EQ(h.ActiveVoices(0), 6);
}

TEST_F(SamplerNotes, MonoLegatoGlidesWithoutRestarting) {
    preset.slots[0].voice_mode = 1;
    preset.slots[0].portamento_time = 50;
    h.Apply(preset);
    Play(0, 60);
    h.Render(100);
    const double position = h.sampler.Voice(0, 0).Position();
    // The first key is still down, so the voice plays on from its position. The glide offset
    // starts at 60 - 64 = -4 semitones and fades towards 0, while Rate already gives the target
    // pitch without it.
    Play(0, 64);
    const SamplerVoice& v = h.sampler.Voice(0, 0);
    EXPECT_DOUBLE_EQ(v.Position(), position);
    EXPECT_NEAR(v.GlideOffset(), -4.0, 1e-12);
    EXPECT_NEAR(v.Rate(), std::exp2(4.0 / 12.0), 1e-12);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].note, 64);
    // Time constant 2500 / 15000 s: after that long the offset is down to 1/e.
    h.Render(8000);
    EXPECT_NEAR(v.GlideOffset(), -4.0 * std::exp(-1.0), 0.05);
    EXPECT_EQ(h.ActiveVoices(0), 1);

    // Released first: the next note restarts without glide.
    Stop(0, 64);
    // Nothing has been rendered since the note off, so the voice has not faded yet; it restarts
    // because no key is held.
    Play(0, 67);
    EXPECT_EQ(v.GlideOffset(), 0.0);
    EXPECT_EQ(v.Position(), 0.0);
}

TEST_F(SamplerNotes, MonoSilencesTheOtherVoices) {
    Play(0, 60);
    Play(0, 62);
    EXPECT_EQ(h.ActiveVoices(0), 2);
    preset.slots[0].voice_mode = 1;
    h.Apply(preset);
    Play(0, 64);
    // The new note takes voice 0, and the other voice is freed at once instead of being released.
    EXPECT_EQ(h.ActiveVoices(0), 1);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].note, 64);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[1].state, VoiceSlotState::kFree);
}

TEST_F(SamplerNotes, RandomStartFollowsTheGenerator) {
    preset.slots[0].random_start_perc = 50;
    preset.slots[0].sample_length_smpl = 48000;
    preset.slots[0].sample_end_smpl = 48000;
    h.Apply(preset);
    Play(0, 60);
    // The generator is a 32-bit xorshift that starts from 1, and its first draw is 270369. The
    // start is that share of 2^32 within 50% of 48000 samples: 24000 * 0.000063, about 1.51. An
    // earlier draw would shift the result.
    std::uint32_t x = 1;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EXPECT_DOUBLE_EQ(h.sampler.Voice(0, 0).Position(), 50 * (x / 4294967296.0) * 48000 * 0.01);
}

TEST_F(SamplerNotes, NotesNeedAnAudibleSlotWithARegion) {
    preset.slots[1].mute = true;
    preset.slots[2].sample_end_smpl = 0;
    h.Apply(preset);
    Play(1, 60);
    Play(2, 60);
    EXPECT_EQ(h.ActiveVoices(1), 0);
    EXPECT_EQ(h.ActiveVoices(2), 0);
    // A mute or an empty region stops the voice but not the count of held keys: bits 1 and 2 are
    // set. The same key pressed twice counts once.
    EXPECT_EQ(h.sampler.HeldMask(60), 0b110u);  // still held for activity
    EXPECT_EQ(h.sampler.HeldCount(1), 1);
    Play(1, 60);
    EXPECT_EQ(h.sampler.HeldCount(1), 1);
}

TEST_F(SamplerNotes, VelocityIsTakenFromTheSixteenBitValue) {
    struct Case {
        std::uint16_t raw;
        float curve;
    };
    // 32768 comes to 64 on the seven-bit scale. 1 would come to 0 there but is raised to 1, since
    // a non-zero velocity is still a note.
    const Case cases[] = {{65535, VelocityCurve(127)}, {1, VelocityCurve(1)}, {32768, VelocityCurve(64)}};
    for (const Case& c : cases) {
        h.sampler.ResetAllVoices();
        MidiVoiceMessage m = test::NoteOnMessage(0, 60, 1);
        m.velocity = c.raw;
        h.sampler.HandleMidi(m, true);
        EXPECT_FLOAT_EQ(h.sampler.NoteValues(0, 0).velocityCurve, c.curve) << c.raw;
    }
    MidiVoiceMessage zero = test::NoteOnMessage(0, 60, 1);
    // Velocity 0 acts as a note off and releases the note 60 left by the last case.
    zero.velocity = 0;
    h.sampler.HandleMidi(zero, true);
    EXPECT_EQ(h.sampler.VoiceTable(0).entries[0].state, VoiceSlotState::kReleased);
}

TEST_F(SamplerNotes, LaneModulationDecodesAndLivesWhileDriven) {
    struct Case {
        int controller, value;
        bool valid;
        int decoded;
    };
    // Bit 0x40 of the controller adds 128 to the value, and 100 is taken off: 128 + 10 - 100 = 38.
    // A result outside -100..100 is refused, so 73, which gives 101, fails where 72 passes.
    const Case cases[] = {{0x45, 10, true, 38}, {0x05, 0, true, -100}, {0x45, 72, true, 100},
                          {0x45, 73, false, 0}, {0x41, 127, false, 0}, {0x01, 100, true, 0}};
    for (const Case& c : cases) {
        const auto d = DecodeModulationValue(c.controller, c.value);
        EXPECT_EQ(d.has_value(), c.valid) << c.controller << " " << c.value;
        if (c.valid) {
            EXPECT_EQ(*d, c.decoded);
        }
    }
    h.sampler.SetModulation(1, 5, 38);
    EXPECT_EQ(h.sampler.SlotModulation(1, 5), 38);
    EXPECT_EQ(h.sampler.SlotModulation(0, 5), 0);
    h.sampler.SetModulation(1, 12, 10);
    // Offsets are cut to 100. Reads of slot -1 or target 0 give 0 instead of reaching outside the
    // table.
    h.sampler.SetModulation(1, 9, 500);
    EXPECT_EQ(h.sampler.SlotModulation(1, 9), 100);
    EXPECT_EQ(h.sampler.SlotModulation(-1, 9), 0);
    EXPECT_EQ(h.sampler.SlotModulation(1, 0), 0);
    std::array<std::uint16_t, 16> masks{};
    // Bit n of a channel's mask is target n + 1: target 5 keeps its offset, while target 9 has no
    // bit and falls back to 0.
    masks[1] = 1u << 4;  // channel 2 still drives lpf
    h.sampler.ApplySequencerTargetMasks(masks.data());
    EXPECT_EQ(h.sampler.SlotModulation(1, 5), 38);
    EXPECT_EQ(h.sampler.SlotModulation(1, 9), 0);
    masks[1] = 0;
    h.sampler.ApplySequencerTargetMasks(masks.data());
    EXPECT_EQ(h.sampler.SlotModulation(1, 5), 0);

    preset.mode = 1;
    h.Apply(preset);
    // In key mode the channel no longer picks a slot, so the offset reaches all six.
    h.sampler.SetModulation(7, 3, -20);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(h.sampler.SlotModulation(s, 3), -20);
}

TEST_F(SamplerNotes, ModulationMovesTheEffectiveSettings) {
    const ModulationOffsets none{};
    SlotSettings s;
    s.loop_mode = 0;
    struct Case {
        int target;
        int offset;
        int SlotSettings::*field;
        int base;
        int expected;
    };
    // Sample points take ten times the offset, since they run to 1000: 30 gives 300. Loop mode
    // moves one step at an offset of 13 and none at 12. Results are cut to the field's range: -10
    // + 80 = 70 becomes 50.
    const Case cases[] = {
        {1, 30, &SlotSettings::sample_start_pm, 0, 300}, {2, 30, &SlotSettings::sample_end_pm, 1000, 1000},
        {3, -10, &SlotSettings::sample_loop_pm, 50, 0},  {4, 20, &SlotSettings::filter_hpf, 90, 100},
        {5, -38, &SlotSettings::filter_lpf, 100, 62},    {6, 5, &SlotSettings::env_attack, 0, 5},
        {7, -5, &SlotSettings::env_release, 18, 13},     {8, -60, &SlotSettings::output_pan, 50, 0},
        {9, -100, &SlotSettings::output_level, 100, 0},  {10, 13, &SlotSettings::loop_mode, 0, 1},
        {10, 12, &SlotSettings::loop_mode, 0, 0},        {10, -13, &SlotSettings::loop_mode, 2, 1},
        {10, 100, &SlotSettings::loop_mode, 1, 2},       {11, 80, &SlotSettings::fine, -10, 50},
    };
    for (const Case& c : cases) {
        SlotSettings base;
        base.*(c.field) = c.base;
        ModulationOffsets m = none;
        m[c.target - 1] = c.offset;
        EXPECT_EQ(ModulatedSettings(base, m).*(c.field), c.expected) << c.target << " " << c.offset;
    }
}

TEST_F(SamplerNotes, LearnedScenesQueueTheFirstMatchFromTheHostOnly) {
    MidiMappings m{};
    // Two scenes share controller 30; just the first, index 2, is queued, and value 63 is still
    // too low to do it.
    m[P(SlotParam::kScene3)] = 30;
    m[P(SlotParam::kScene5)] = 30;
    h.MapControllers(m);
    Cc(0, 30, 63);
    EXPECT_EQ(h.sampler.PopSceneCommand(), -1);
    Cc(0, 30, 64);
    EXPECT_EQ(h.sampler.PopSceneCommand(), 2);
    EXPECT_EQ(h.sampler.PopSceneCommand(), -1);
    Cc(0, 30, 127, false);
    EXPECT_EQ(h.sampler.PopSceneCommand(), -1);
    EXPECT_TRUE(h.DrainChanges().empty());  // scenes have no slot field
}

TEST_F(SamplerNotes, PitchBendFollowsTheSlotChannelOrTheLastBend) {
    Play(0, 60);
    // Full bend is 7 semitones, so +0.5 is 3.5. It moves a voice that already sounds: 10 frames
    // advance it by 10 * 1.224 = 12.24 samples.
    h.sampler.HandleMidi(test::BendMessage(0, 0xC0000000u), true);  // +0.5
    h.Render(10);
    EXPECT_NEAR(h.sampler.Voice(0, 0).Position(), 10 * std::exp2(3.5 / 12.0), 1e-9);
    preset.mode = 1;
    h.Apply(preset);
    h.sampler.HandleMidi(test::BendMessage(9, 0x40000000u), true);  // -0.5 on any channel
    EXPECT_NEAR(h.sampler.SlotBendRatio(4), std::exp2(-3.5 / 12.0), 1e-12);
}

TEST_F(SamplerNotes, SlotAndVoiceLfosSwingThePitch) {
    struct Case {
        int phaseMode;
        int delay;
    };
    for (const Case c : {Case{1, 0}, Case{0, 0}, Case{0, 1}}) {
        preset.slots[0].lfo_phase_mode = c.phaseMode;
        preset.slots[0].lfo_target = 0;
        preset.slots[0].lfo_depth = 100;
        preset.slots[0].lfo_rate = 100;       // 25 Hz
        preset.slots[0].lfo_delay = c.delay;  // 0.02 s = 960 samples
        h.Apply(preset);
        h.sampler.ResetAllVoices();
        Play(0, 60);
        h.Render(64);
        // Position is the sum of the per-frame rates, so the expected value adds up 2^(swing / 12)
        // over 64 frames, with the phase at 0 when the note starts.
        double expected = 0.0;
        for (int i = 0; i < 64; ++i) {
            // The delay fades the swing in over its length: at frame 48 it is 48 / 960 = 0.05 of
            // the full depth.
            const double fade = c.delay > 0 ? i / 960.0 : 1.0;
            // Depth 100: a semitone either way, from the slot's LFO or the voice's own.
            expected += std::exp2(std::sin(2.0 * std::numbers::pi * i * 25.0 / kRateForLfo) * fade / 12.0);
        }
        EXPECT_NEAR(h.sampler.Voice(0, 0).Position(), expected, 1e-9) << c.phaseMode << " " << c.delay;
    }
}

}  // namespace
}  // namespace zelk
