// The built plug-in, loaded by the test host, plays a slot's sample from a
// host MIDI note. The sample reaches the module's engine through the
// address its processor announces in the link message.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"

namespace zelk::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Stands in for the controller: keeps the engine address of the link message.
class EngineLink : public HostObject<IConnectionPoint> {
public:
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override {
        int64 address = 0;
        if (message && std::strcmp(message->getMessageID(), "ZelkEngineHooks") == 0 && message->getAttributes() &&
            message->getAttributes()->getInt("enginePtr", address) == kResultOk)
            engine = reinterpret_cast<Engine*>(static_cast<std::intptr_t>(address));
        return kResultOk;
    }
    Engine* engine = nullptr;
};

TEST(SamplerThroughTheModule, AHostNotePlaysTheSlotsSampleFromItsOffset) {
    PluginModule module{BuiltBundlePath()};
    ASSERT_TRUE(module.Loaded()) << module.Error();
    HostedPlugin::Options options;
    options.connect = false;
    HostedPlugin plugin(module.Factory(), options);
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    IConnectionPoint* component = nullptr;
    ASSERT_EQ(plugin.Component()->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&component)),
              kResultOk);
    EngineLink link;
    ASSERT_EQ(component->connect(&link), kResultOk);
    ASSERT_NE(link.engine, nullptr);

    const std::vector<float> dc(48000, 0.5f);
    ASSERT_TRUE(link.engine->GetSampler().PublishSlotSample(1, dc.data(), 48000, 48000.0));
    plugin.Process(64);
    plugin.Events().AddNoteOn(40, 1, 72, 1.0f);  // slot 1 listens on channel 2
    ASSERT_EQ(plugin.Process(256), kResultOk);
    EXPECT_EQ(plugin.Out(0, 0, 39), 0.0f);
    for (int f : {40, 41, 255}) {
        EXPECT_FLOAT_EQ(plugin.Out(0, 0, f), 0.5f * 0.70710677f) << f;
        EXPECT_FLOAT_EQ(plugin.Out(0, 1, f), 0.5f * 0.70710677f) << f;
    }
    EXPECT_EQ(plugin.Out(1, 0, 100), 0.0f);

    component->disconnect(&link);
    component->release();
}

}  // namespace
}  // namespace zelk::test
