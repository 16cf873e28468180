// A host's autosave and session reload running while the audio thread
// plays: getState, setState, the controller's restore and its engine link
// (connect, notify) against process. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "document/records/slot_params.h"
#include "public.sdk/source/common/memorystream.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"

namespace zelk::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int kBlock = 128;

TEST(StateThreads, SavesRestoresAndLinksWhileProcessing) {
    PluginModule module{BuiltBundlePath()};
    ASSERT_TRUE(module.Loaded()) << module.Error();
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    plugin.Context().state =
        ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
    plugin.Context().tempo = 120.0;

    // Two projects to switch between: the fresh one and one with host values.
    const std::vector<std::uint8_t> fresh = plugin.GetState();
    plugin.Changes().Add(SlotParamId(0, static_cast<int>(SlotParam::kLevel)), 0, 0.3);
    plugin.Process(kBlock);
    const std::vector<std::uint8_t> edited = plugin.GetState();
    ASSERT_NE(edited, fresh);

    IConnectionPoint* component = nullptr;
    IConnectionPoint* controller = nullptr;
    ASSERT_EQ(plugin.Component()->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&component)),
              kResultOk);
    ASSERT_EQ(plugin.Controller()->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&controller)),
              kResultOk);

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        int n = 0;
        while (!done.load(std::memory_order_acquire)) {
            plugin.Context().projectTimeMusic = n * kBlock / 48000.0 * 2.0;
            if (n % 4 == 0) plugin.Events().AddNoteOn(0, n % 6, 60 + n % 6, 0.7f);
            plugin.Changes().Add(SlotParamId(n % 6, static_cast<int>(SlotParam::kPan)), 0, (n % 10) / 10.0);
            plugin.Process(kBlock);
            for (int f = 0; f < kBlock; ++f) ASSERT_TRUE(std::isfinite(plugin.Out(0, 0, f)));
            blocks.store(++n, std::memory_order_release);
        }
    });
    for (int round = 0; round < 60; ++round) {
        const std::vector<std::uint8_t>& chunk = round % 2 ? edited : fresh;
        EXPECT_EQ(plugin.SetState(chunk), kResultOk);
        MemoryStream stream(const_cast<std::uint8_t*>(chunk.data()), static_cast<TSize>(chunk.size()));
        EXPECT_EQ(plugin.Controller()->setComponentState(&stream), kResultOk);
        EXPECT_FALSE(plugin.GetState().empty());
        if (round % 10 == 0) {
            component->disconnect(controller);
            component->connect(controller);  // sends the engine link again
        }
    }
    // Let the audio side run over the last restore before stopping it.
    const int seen = blocks.load(std::memory_order_acquire);
    while (blocks.load(std::memory_order_acquire) < seen + 4) std::this_thread::yield();
    done.store(true, std::memory_order_release);
    audio.join();
    component->release();
    controller->release();
    EXPECT_FALSE(plugin.GetState().empty());
}

}  // namespace
}  // namespace zelk::test
