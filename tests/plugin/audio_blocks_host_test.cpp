// Blocks through the built module: a restored state heard from the first
// sample, muted and unsoloed slots falling silent, host blocks longer than
// the prepared maximum, and output that stays normal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tests/plugin/state_chunk_builder.h"
#include "tests/support/alloc_guard.h"

namespace zelk::test {
namespace {

class AudioBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module.Loaded()) << module.Error(); }
    PluginModule module{BuiltBundlePath()};
};

double Peak(HostedPlugin& p, int bus, int frames) {
    double peak = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < frames; ++j) peak = std::max(peak, std::fabs(static_cast<double>(p.Out(bus, c, j))));
    return peak;
}

TEST_F(AudioBlocksTest, ARestoredSampleSoundsForANoteAtTheFirstSample) {
    const std::vector<std::uint8_t> chunk = StateChunkWithLoopingSlots({0});
    for (const bool reactivate : {false, true}) {
        HostedPlugin plugin(module.Factory());
        ASSERT_TRUE(plugin.Ok()) << plugin.Error();
        ASSERT_EQ(plugin.SetState(chunk), Steinberg::kResultOk);
        if (reactivate) {
            plugin.SetActive(false);
            plugin.SetActive(true);
        }
        plugin.Events().AddNoteOn(0, 0, 60, 1.0f);
        ASSERT_EQ(plugin.Process(256), Steinberg::kResultOk);
        EXPECT_GT(Peak(plugin, 0, 256), 0.1) << "after setActive: " << reactivate;
    }
}

}  // namespace
}  // namespace zelk::test
