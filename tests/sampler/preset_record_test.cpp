/*
 * Checks a preset's records and the flat array of integers that BuildEngineParamBlock makes of
 * one. The array holds the mode and the master level, then 41 values for each of six slots, so
 * value k of slot s sits at 2 + 41 * s + k. The checks spell these positions out as numbers, so a
 * field that moves in the layout shows as a failure. Each test builds its own records and shares
 * no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "document/engine_param_block.h"
#include "document/preset_record.h"

namespace zelk {
namespace {

TEST(PresetRecord, DefaultsMatchTheTable) {
    const PresetRecord p;
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.master_output_db, 0);
    EXPECT_EQ(p.preset_name, "New Preset");
    EXPECT_EQ(p.version, "v1");
    EXPECT_TRUE(p.saved_by.empty());
    EXPECT_EQ(p.rec_input_mode, 0);
    EXPECT_EQ(p.rec_input_level, 0);
    EXPECT_EQ(p.rec_monitor_level, 0);
    for (const SlotRecord& s : p.slots) {
        EXPECT_EQ(s.channel, 1);
        EXPECT_EQ(s.key, 60);
        EXPECT_EQ(s.root_key, 60);
        EXPECT_EQ(s.sample_end_pm, 1000);
        EXPECT_EQ(s.lfo_rate, 18);
        EXPECT_EQ(s.lfo_phase_mode, 1);
        EXPECT_EQ(s.filter_lpf, 100);
        EXPECT_EQ(s.env_release, 18);
        EXPECT_EQ(s.output_pan, 50);
        EXPECT_EQ(s.output_level, 100);
        EXPECT_EQ(s.vel_to_level, 100);
        EXPECT_FALSE(s.mute);
        EXPECT_TRUE(s.sample_data.empty());
    }
}

// Channel is index + 1 held to 1..16 and key is 60 + index held to 0..127: index 40 gives 41, cut
// to 16, and key 100; index -100 gives -40, raised to 0. INT_MAX and INT_MIN catch a sum that
// overflows before the limit is applied.
TEST(PresetRecord, DefaultChannelsAndKeys) {
    struct Case {
        int index;
        int channel;
        int key;
    };
    const Case cases[] = {{0, 1, 60},     {5, 6, 65},  {15, 16, 75}, {40, 16, 100},      {67, 16, 127},
                          {500, 16, 127}, {-1, 1, 59}, {-100, 1, 0}, {INT_MAX, 16, 127}, {INT_MIN, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultSlotChannel(c.index), c.channel) << c.index;
        EXPECT_EQ(DefaultSlotKey(c.index), c.key) << c.index;
    }
}

TEST(PresetRecord, CopyOwnsItsBytesAndMoveEmptiesTheSource) {
    PresetRecord a;
    a.preset_name = "A rather long preset name that does not fit in place";
    a.slots[2].sample_data = {1, 2, 3};
    a.slots[2].sample_id = "id";
    a.slots[2].coarse = 7;
    PresetRecord b = a;
    b.slots[2].sample_data[0] = 9;
    EXPECT_EQ(a.slots[2].sample_data[0], 1);

    PresetRecord c = std::move(a);
    // The emptied strings include one too long for in-place storage and the short "v1". A number
    // has nothing to give up, so coarse stays 7 on both sides.
    EXPECT_TRUE(a.preset_name.empty());
    EXPECT_TRUE(a.slots[2].sample_data.empty());
    EXPECT_TRUE(a.slots[2].sample_id.empty());
    EXPECT_TRUE(a.version.empty());
    EXPECT_EQ(a.slots[2].coarse, 7);
    EXPECT_EQ(c.slots[2].sample_data.size(), 3u);
    EXPECT_EQ(c.slots[2].coarse, 7);

    PresetRecord d;
    d = std::move(b);
    EXPECT_TRUE(b.slots[2].sample_data.empty());
    EXPECT_EQ(d.slots[2].sample_data[0], 9);

    // Only the slots cross over; the target keeps its own preset name.
    PresetRecord e;
    CopySlotRecords(d, e);
    EXPECT_EQ(e.slots[2].sample_data[0], 9);
    EXPECT_EQ(e.preset_name, "New Preset");
}

TEST(EngineParamBlock, DefaultPresetLayout) {
    // A plain PresetRecord has channel 1 and key 60 in every slot, not the values of
    // DefaultSlotChannel and DefaultSlotKey, so one table serves all six slots.
    const EngineParamBlock b = BuildEngineParamBlock(PresetRecord{});
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0);
    struct NonZero {
        int k;
        int value;
    };
    const NonZero nonZero[] = {{4, 1000}, {15, 60},  {19, 18}, {23, 1},  {26, 100}, {31, 18},
                               {33, 50},  {34, 100}, {35, 1},  {36, 60}, {37, 100}};
    for (int s = 0; s < 6; ++s) {
        for (int k = 0; k < 41; ++k) {
            int expected = 0;
            for (const NonZero& n : nonZero)
                if (n.k == k) expected = n.value;
            EXPECT_EQ(b[2 + 41 * s + k], expected) << "slot " << s << " k " << k;
        }
    }
}

TEST(EngineParamBlock, EveryFieldLandsAtItsPosition) {
    PresetRecord p;
    p.mode = 1;
    p.master_output_db = -60;  // travels unclamped
    SlotRecord& r = p.slots[2];
    // Each field gets 101 plus its position k, so two swapped fields show up; this run covers k 0
    // to 12.
    int n = 1;
    for (std::int32_t* f :
         {&r.sample_length_smpl, &r.sample_start_smpl, &r.sample_end_smpl, &r.sample_start_pm, &r.sample_end_pm,
          &r.sample_loop_pm, &r.sample_start_offset_smpl, &r.sample_end_offset_smpl, &r.sample_loop_offset_smpl,
          &r.sample_gain_db, &r.loop_mode, &r.loop_crossfade_perc, &r.random_start_perc})
        *f = 100 + n++;
    r.mute = true;
    r.solo = false;
    // Positions 13 and 14 belong to the two flags, so the count resumes at 16 and root_key gets
    // 116 at k 15.
    n = 16;
    for (std::int32_t* f :
         {&r.root_key,          &r.octave,          &r.coarse,          &r.fine,       &r.lfo_rate,    &r.lfo_depth,
          &r.lfo_delay,         &r.lfo_target,      &r.lfo_phase_mode,  &r.filter_hpf, &r.filter_gain, &r.filter_lpf,
          &r.filter_vel_to_lpf, &r.filter_hpf_reso, &r.filter_lpf_reso, &r.env_attack, &r.env_release, &r.output_spread,
          &r.output_pan,        &r.output_level})
        *f = 100 + n++;
    r.channel = 200;
    r.key = 201;
    r.vel_to_level = 202;
    r.voice_mode = 203;
    r.portamento_time = 204;
    r.output = 205;
    std::int32_t b[kEngineParamBlockSize];
    BuildEngineParamBlock(p, b);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], -60);
    // Slot 2 starts after the two leading values and two slots of 41, at 84; its channel is then
    // at 84 + 35 = 119.
    const int base = 2 + 82;
    for (int k = 0; k < 13; ++k) EXPECT_EQ(b[base + k], 101 + k) << k;
    EXPECT_EQ(b[base + 13], 1);
    EXPECT_EQ(b[base + 14], 0);
    for (int k = 15; k < 35; ++k) EXPECT_EQ(b[base + k], 101 + k) << k;
    EXPECT_EQ(b[119], 200);  // channel of slot 2
    EXPECT_EQ(b[120], 201);  // key
    EXPECT_EQ(b[121], 202);
    EXPECT_EQ(b[122], 203);
    EXPECT_EQ(b[123], 204);
    EXPECT_EQ(b[124], 205);  // output
    // The neighbours' channels, at 78 and 160, keep their default, so slot 2 has not spilled over.
    EXPECT_EQ(b[ParamBlockPosition(1, kPbChannel)], 1);
    EXPECT_EQ(b[ParamBlockPosition(3, kPbChannel)], 1);
}

}  // namespace
}  // namespace zelk
