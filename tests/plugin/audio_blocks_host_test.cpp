// Blocks through the built module: a restored state heard from the first
// sample, muted and unsoloed slots falling silent, host blocks longer than
// the prepared maximum, and output that stays normal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/records/slot_params.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tests/plugin/state_chunk_builder.h"
#include "tests/support/alloc_guard.h"

namespace zelk::test {
namespace {

// The module is a member of the fixture and the plug-ins are locals of the tests, so each plug-in
// is destroyed while the module's code is still loaded. A failed assertion in SetUp keeps the test
// body from running.
class AudioBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module.Loaded()) << module.Error(); }
    PluginModule module{BuiltBundlePath()};
};

// Takes the largest absolute value over both channels of one bus. It reads the output of the
// latest Process call, so frames should not exceed that block's length.
double Peak(HostedPlugin& p, int bus, int frames) {
    double peak = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < frames; ++j) peak = std::max(peak, std::fabs(static_cast<double>(p.Out(bus, c, j))));
    return peak;
}

TEST_F(AudioBlocksTest, ARestoredSampleSoundsForANoteAtTheFirstSample) {
    const std::vector<std::uint8_t> chunk = StateChunkWithLoopingSlots({0});
    // The second round switches the plug-in off and on between restoring the state and playing the
    // note, so the restored sample has to survive that too.
    for (const bool reactivate : {false, true}) {
        HostedPlugin plugin(module.Factory());
        ASSERT_TRUE(plugin.Ok()) << plugin.Error();
        ASSERT_EQ(plugin.SetState(chunk), Steinberg::kResultOk);
        if (reactivate) {
            plugin.SetActive(false);
            plugin.SetActive(true);
        }
        // The note sits at offset 0 of the first block after the restore. No earlier block gives
        // the sample time to arrive.
        plugin.Events().AddNoteOn(0, 0, 60, 1.0f);
        ASSERT_EQ(plugin.Process(256), Steinberg::kResultOk);
        EXPECT_GT(Peak(plugin, 0, 256), 0.1) << "after setActive: " << reactivate;
    }
}

// The function shares its name with the enum. SlotParam::kMute still finds the enum because lookup
// before :: ignores functions.
int SlotParam(int slot, SlotParam p) { return SlotParamId(slot, static_cast<int>(p)); }

// Slot 0 plays on the main bus and slot 1 on "Out 1", both held; then the
// change lands at the start of a block.
TEST_F(AudioBlocksTest, AMutedOrUnsoloedSlotFadesOutWhileItsNoteIsHeld) {
    PresetRecord preset = LoopingSlotsPreset({0, 1});
    // Separate buses let the test measure one slot's silence while the other goes on sounding.
    preset.slots[1].output = 1;
    const std::vector<std::uint8_t> chunk = StateChunkOf(PresetToJsonText(preset));
    struct Case {
        const char* name;
        int param;
    };
    for (const Case c :
         {Case{"mute slot 0", SlotParam(0, SlotParam::kMute)}, Case{"solo slot 1", SlotParam(1, SlotParam::kSolo)}}) {
        SCOPED_TRACE(c.name);
        HostedPlugin plugin(module.Factory());
        ASSERT_TRUE(plugin.Ok()) << plugin.Error();
        ASSERT_EQ(plugin.SetState(chunk), Steinberg::kResultOk);
        plugin.Events().AddNoteOn(0, 0, 60, 1.0f);
        plugin.Events().AddNoteOn(0, 1, 61, 1.0f);
        // Two blocks let the notes get under way; the checks below see the second one only.
        plugin.Process(1024);
        plugin.Process(1024);
        ASSERT_GT(Peak(plugin, 0, 1024), 0.1);
        ASSERT_GT(Peak(plugin, 1, 1024), 0.1);

        plugin.Changes().Add(static_cast<Steinberg::Vst::ParamID>(c.param), 0, 1.0);
        plugin.Process(1024);
        // The first 24 frames must still be audible and the frames from 480 on exactly zero, so
        // the fade has to end in between. The largest difference between neighbouring frames
        // catches a jump that both of those checks would miss.
        double first = 0.0, late = 0.0, step = 0.0;
        for (int ch = 0; ch < 2; ++ch) {
            for (int j = 0; j < 1024; ++j) {
                const double v = std::fabs(static_cast<double>(plugin.Out(0, ch, j)));
                if (j < 24) first = std::max(first, v);
                if (j >= 480) late = std::max(late, v);
                if (j > 0)
                    step =
                        std::max(step, std::fabs(static_cast<double>(plugin.Out(0, ch, j) - plugin.Out(0, ch, j - 1))));
            }
        }
        EXPECT_GT(first, 0.05) << "fades, not cut";
        EXPECT_EQ(late, 0.0) << "silent after a few milliseconds";
        EXPECT_LT(step, 0.1) << "no click";
        EXPECT_GT(Peak(plugin, 1, 1024), 0.1) << "the other slot plays on";
        // The change was sent for the previous block only, so this block shows that its effect
        // lasts.
        plugin.Process(1024);
        EXPECT_EQ(Peak(plugin, 0, 1024), 0.0) << "and stays silent";
    }
}

// A host that sends longer blocks than it announced in setupProcessing.
TEST_F(AudioBlocksTest, ABlockLongerThanThePreparedMaximumAllocatesNothing) {
    HostedPlugin::Options options;
    // The blocks sent below are 4096 frames, 16 times the announced maximum, so buffers sized for
    // 256 frames cannot take them in one piece. The host's own buffers are made large enough
    // beforehand.
    options.maxBlock = 256;
    options.bufferFrames = 4096;
    HostedPlugin plugin(module.Factory(), options);
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    PresetRecord preset = LoopingSlotsPreset({0, 1, 2, 3, 4, 5});
    for (int i = 0; i < kSlotCount; ++i) {
        // All slots go to the same bus with their LFO on, so the long blocks have modulation and
        // mixing to do.
        preset.slots[static_cast<std::size_t>(i)].output = 5;
        preset.slots[static_cast<std::size_t>(i)].lfo_depth = 50;
    }
    ASSERT_EQ(plugin.SetState(StateChunkOf(PresetToJsonText(preset))), Steinberg::kResultOk);
    // This block runs before the guard exists, so whatever the first block after a restore
    // allocates is not counted.
    plugin.Process(256);
    // The notes are queued before the guard starts, which keeps the event list's own allocations
    // out of the count.
    for (int i = 0; i < kSlotCount; ++i) plugin.Events().AddNoteOn(0, i, 60 + i, 1.0f);
    AllocGuard guard;
    for (int round = 0; round < 4; ++round) ASSERT_EQ(plugin.Process(4096), Steinberg::kResultOk);
    EXPECT_EQ(guard.Allocations(), 0u);
    // Shows that the long blocks really rendered sound; a plug-in that skipped them would also
    // allocate nothing.
    EXPECT_GT(Peak(plugin, 5, 4096), 0.1);
}

// The monitored input times a master gain below 0 dB: a tiny input would
// come out denormal if the gain were applied outside flush-to-zero.
TEST_F(AudioBlocksTest, EveryOutputSampleIsNormalOrZero) {
    PresetRecord preset = LoopingSlotsPreset({0});
    // -20 dB is a factor of 0.1. The input of 3e-38 is still a normal float, but a tenth of it,
    // 3e-39, lies below the smallest normal float of about 1.18e-38.
    preset.master_output_db = -20;
    preset.rec_input_mode = 1;
    preset.rec_input_level = 50;
    preset.rec_monitor_level = 100;
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    ASSERT_EQ(plugin.SetState(StateChunkOf(PresetToJsonText(preset))), Steinberg::kResultOk);
    for (int ch = 0; ch < 2; ++ch)
        for (float& x : plugin.InChannel(0, ch)) x = 3e-38f;
    // The very low velocity makes the note itself quiet too, so the voice path also works with
    // small values.
    plugin.Events().AddNoteOn(0, 0, 60, 0.001f);
    int denormals = 0;
    for (int block = 0; block < 8; ++block) {
        plugin.Process(512);
        // All six buses are scanned, not just the main one, and each subnormal value adds one to
        // the count.
        for (int bus = 0; bus < 6; ++bus)
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < 512; ++j) denormals += std::fpclassify(plugin.Out(bus, ch, j)) == FP_SUBNORMAL;
    }
    EXPECT_EQ(denormals, 0);
}

}  // namespace
}  // namespace zelk::test
