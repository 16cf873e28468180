// The built plug-in, loaded by the test host, plays a slot's sample from a
// host MIDI note and from a pad, and records "Sampling In" into a slot. The
// module's engine is reached, as the controller reaches it, by the address
// its processor announces in the link message and an EngineHooks table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/control/engine_hooks.h"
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
        // The address travels as a 64-bit integer and has a meaning only because both sides share
        // a process. A message with another ID, no attributes or no address leaves engine as it
        // was.
        if (message && std::strcmp(message->getMessageID(), "ZelkEngineHooks") == 0 && message->getAttributes() &&
            message->getAttributes()->getInt("enginePtr", address) == kResultOk)
            engine = reinterpret_cast<Engine*>(static_cast<std::intptr_t>(address));
        return kResultOk;
    }
    Engine* engine = nullptr;
};

class SamplerThroughTheModule : public ::testing::Test {
protected:
    // Each step needs the one before. An ASSERT that fails returns early, so TearDown may find
    // component or plugin still null.
    void SetUp() override {
        ASSERT_TRUE(module.Loaded()) << module.Error();
        // The fixture makes the connection itself below, with EngineLink on the controller's side.
        options.connect = false;
        plugin = std::make_unique<HostedPlugin>(module.Factory(), options);
        ASSERT_TRUE(plugin->Ok()) << plugin->Error();
        ASSERT_EQ(plugin->Component()->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&component)),
                  kResultOk);
        // The processor announces its engine during connect, so the address is there as soon as
        // the call returns.
        ASSERT_EQ(component->connect(&link), kResultOk);
        ASSERT_NE(link.engine, nullptr);
        hooks = MakeEngineHooks(link.engine);
    }
    void TearDown() override {
        // queryInterface added a reference, which is given back after the disconnect and before
        // the plug-in goes.
        if (component) {
            component->disconnect(&link);
            component->release();
        }
        plugin.reset();
    }
    float Out(int bus, int channel, int frame) const { return plugin->Out(bus, channel, frame); }

    // Declared before plugin so that it is destroyed after it: the plug-in's code lives in this
    // module.
    PluginModule module{BuiltBundlePath()};
    HostedPlugin::Options options;
    std::unique_ptr<HostedPlugin> plugin;
    IConnectionPoint* component = nullptr;
    EngineLink link;
    EngineHooks hooks{};
};

TEST_F(SamplerThroughTheModule, AHostNotePlaysTheSlotsSampleFromItsOffset) {
    const std::vector<float> dc(48000, 0.5f);
    hooks.setSlotSample(hooks.engine, 1, dc.data(), 48000, 48000.0);
    // A block has to run before the note, so that the engine has taken the sample.
    plugin->Process(64);
    plugin->Events().AddNoteOn(40, 1, 72, 1.0f);  // slot 1 listens on channel 2
    ASSERT_EQ(plugin->Process(256), kResultOk);
    EXPECT_EQ(Out(0, 0, 39), 0.0f);
    // A constant sample sounds the same at any pitch, so note 72 still gives 0.5 times the centre
    // gain on both sides.
    for (int f : {40, 41, 255}) {
        EXPECT_FLOAT_EQ(Out(0, 0, f), 0.5f * 0.70710677f) << f;
        EXPECT_FLOAT_EQ(Out(0, 1, f), 0.5f * 0.70710677f) << f;
    }
    EXPECT_EQ(Out(1, 0, 100), 0.0f);
    // Bit n stands for slot n, so slot 1 alone reads as 2.
    EXPECT_EQ(hooks.takeSlotActivity(hooks.engine), 1 << 1);
}

TEST_F(SamplerThroughTheModule, APadAndAnAuditionSoundOnTheMainBus) {
    const std::vector<float> dc(4800, 1.0f);
    hooks.setSlotSample(hooks.engine, 0, dc.data(), 4800, 48000.0);
    plugin->Process(16);
    ASSERT_TRUE(hooks.noteOn(hooks.engine, 0, 60));
    plugin->Process(64);
    // The velocity curve is 10^(-0.9 * (1 - v / 127)^1.2): velocity 100 gives about 0.724, and
    // with the centre gain about 0.512.
    const float pad = 0.70710677f * std::pow(10.0f, -0.9f * std::pow(1.0f - 100.0f / 127.0f, 1.2f));
    EXPECT_NEAR(Out(0, 0, 0), pad, 1e-6) << "velocity 100";
    ASSERT_TRUE(hooks.noteOff(hooks.engine, 0, 60));
    hooks.startAudition(hooks.engine, 0, 0, 4800, 0);
    plugin->Process(64);
    EXPECT_GT(Out(0, 0, 63), 0.70710677f) << "the audition adds to the releasing pad";
}

TEST_F(SamplerThroughTheModule, SamplingInIsRecordedIntoASlotThatThenPlaysIt) {
    // Input level 50 leaves the signal as it is; monitor level 0 keeps it out of the main bus.
    hooks.setRecordingInput(hooks.engine, 1, 50, 0);
    ASSERT_TRUE(hooks.startRecording(hooks.engine, 3));
    std::vector<float>& in = plugin->InChannel(0, 0);
    std::fill(in.begin(), in.end(), 0.5f);
    plugin->Process(480);
    EXPECT_NEAR(hooks.getInputLevel(hooks.engine), 20.0 * std::log10(0.5), 1e-3);
    ASSERT_TRUE(hooks.stopRecording(hooks.engine, 3));
    // The input falls silent before the stop is taken up, so a take that ran on would end in zeros
    // and fail the check of its last value.
    std::fill(in.begin(), in.end(), 0.0f);
    plugin->Process(16);
    ASSERT_EQ(hooks.takeRecording(hooks.engine), 3);
    const int length = hooks.getRecordingLength(hooks.engine);
    EXPECT_NEAR(length, 320, 1) << "480 frames at 48 kHz";
    std::vector<std::int16_t> take(static_cast<std::size_t>(length));
    ASSERT_EQ(hooks.copyRecording(hooks.engine, take.data(), length), length);
    // Half of the 16-bit full scale: 0.5 * 32768 = 16384.
    EXPECT_EQ(take.front(), 1024 * 16);
    EXPECT_EQ(take.back(), 1024 * 16);
    hooks.releaseRecording(hooks.engine);

    // Slot 3 plays its own take without a call to setSlotSample, and still does after
    // releaseRecording.
    plugin->Events().AddNoteOn(0, 3, 60, 1.0f);  // slot 3 listens on channel 4
    plugin->Process(64);
    EXPECT_NEAR(Out(0, 0, 10), 0.5f * 0.70710677f, 1e-6);
}

}  // namespace
}  // namespace zelk::test
