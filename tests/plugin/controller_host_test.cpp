// The controller and the block path of the built module, through the host.
#include <gtest/gtest.h>

#include <string>

#include "document/records/slot_params.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tests/support/alloc_guard.h"
#include "tests/support/platform_skips.h"

namespace zelk::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The limit of 128 characters matches String128, the type of the title fields. The buffer is zero
// filled and longer than that, so the returned string ends at a terminator.
std::string Ascii(const TChar* text) {
    char buffer[256] = {};
    UString(const_cast<TChar*>(text), 128).toAscii(buffer, sizeof buffer);
    return buffer;
}

class ControllerHostTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module.Loaded()) << module.Error(); }
    PluginModule module{BuiltBundlePath()};
};

// The count is 6 slots x 19 published entries + 1 scene + 16 channels x 130 proxies = 2195.
TEST_F(ControllerHostTest, TheModuleControllerPublishesAndMaps) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    IEditController* controller = plugin.Controller();
    ASSERT_EQ(controller->getParameterCount(), 2195);
    struct Case {
        int32 index;
        ParamID id;
        const char* title;
        int32 flags;
    };
    // Spot checks at both ends of each block. A slot id is 100000 + slot x 32 + entry, so Slot 6
    // SOLO is 100000 + 160 + 26 = 100186. A proxy id is 1000 + channel x 130 + controller, so the
    // last one is 1000 + 1950 + 129 = 3079.
    const Case cases[] = {{0, 100000, "Slot 1 COARSE", ParameterInfo::kCanAutomate},
                          {18, 100026, "Slot 1 SOLO", ParameterInfo::kCanAutomate},
                          {113, 100186, "Slot 6 SOLO", ParameterInfo::kCanAutomate},
                          {114, 200000, "Scene", ParameterInfo::kCanAutomate},
                          {115, 1000, "MIDI ch1 #0", ParameterInfo::kIsHidden},
                          {2194, 3079, "MIDI ch16 #129", ParameterInfo::kIsHidden}};
    for (const Case& c : cases) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(c.index, info), kResultOk);
        EXPECT_EQ(info.id, c.id);
        EXPECT_EQ(Ascii(info.title), c.title);
        EXPECT_EQ(info.flags, c.flags);
    }
    IMidiMapping* mapping = nullptr;
    // A successful query hands over a reference, which the release below gives back.
    ASSERT_EQ(controller->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&mapping)), kResultOk);
    ParamID id = 0;
    // Channels count from 0 here: 1000 + 2 x 130 + 129 = 1389. The same request on bus 1 has no
    // mapping.
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 2, 129, id), kResultTrue);
    EXPECT_EQ(id, 1389u);
    EXPECT_EQ(mapping->getMidiControllerAssignment(1, 2, 129, id), kResultFalse);
    mapping->release();
    // Linked to its processor's engine, the controller offers the editor
    // (on Linux; Windows has no editor window yet).
    IPlugView* view = controller->createView("editor");
    if (kEditorViewBuilt) {
        ASSERT_NE(view, nullptr);
        ViewRect size;
        EXPECT_EQ(view->getSize(&size), kResultOk);
        EXPECT_EQ(size.getWidth(), 1126);
        EXPECT_EQ(size.getHeight(), 829);
        EXPECT_EQ(view->canResize(), kResultTrue);
        view->release();
    } else {
        EXPECT_EQ(view, nullptr);
    }
}

TEST_F(ControllerHostTest, AnUnconnectedControllerCreatesNoView) {
    HostedPlugin::Options options;
    options.connect = false;
    HostedPlugin plugin(module.Factory(), options);
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    EXPECT_EQ(plugin.Controller()->createView("editor"), nullptr);
    // Audio must still run when the two halves were never connected.
    EXPECT_EQ(plugin.Process(64), kResultOk);
}

TEST_F(ControllerHostTest, AFullBlockAllocatesNothingAndTakesNoLock) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    // Offsets stay in 0..511 but wrap, so they do not arrive sorted: event 102 is at 510 and event
    // 103 at 3.
    for (int i = 0; i < 2048; ++i) plugin.Events().AddNoteOn((i * 5) % 512, i % 16, i % 128, 0.8f);
    for (int s = 0; s < 6; ++s)
        for (int p = 0; p < kSlotParamCount; ++p)
            if (IsPublishedSlotParam(p)) plugin.Changes().Add(SlotParamId(s, p), 0, 0.7);
    plugin.Changes().Add(kSceneParamId, 0, 0.5);
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < kMidiProxyPerChannel; ++k) plugin.Changes().Add(MidiProxyParamId(c, k), k % 512, 0.5);
    // Created only after the queues are filled, so that the allocations made by the test's own
    // setup do not count against the block.
    AllocGuard guard;
    EXPECT_EQ(plugin.Process(512), kResultOk);
    EXPECT_EQ(guard.Allocations(), 0u);
    // The lock count means something only where the platform can count locks; the allocation check
    // applies everywhere.
    if (LockCountingAvailable()) {
        EXPECT_EQ(guard.Locks(), 0u);
    }
}

}  // namespace
}  // namespace zelk::test
