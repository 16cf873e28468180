// The controller's engine link hands the stored MIDI-learn mappings to the
// engine through a hooks table.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "library/midi_mappings.h"
#include "plugin/controller.h"
#include "plugin/process_block_adapter.h"
#include "tests/library/user_data_env.h"
#include "tests/plugin/controller_test_support.h"
#include "tests/plugin/stereo_block.h"

namespace zelk {
namespace {

using namespace Steinberg;

// Stores a mapping list in the user data, links a newly initialized controller to an engine by
// message and reads the mappings back from the engine's sampler. The block run after the link lets
// the engine take up what was handed over before the test looks.
void RunEmptyBlock(Engine& engine) {
    test::StereoBlock block;
    ProcessBlockAdapter adapter;
    engine.Process(adapter.Translate(block.Data()));
}

TEST(HooksController, LinkPushesTheStoredMappings) {
    test::TemporaryUserData userData;
    std::filesystem::create_directories(userData.UserData());
    MidiLearnList stored{};
    // Two entries far apart, with entry 1 left at 0, reveal a shifted or smeared copy.
    stored[0] = 20;
    stored[26] = 127;
    ASSERT_TRUE(SaveMidiMappings(stored));

    auto engine = std::make_unique<Engine>();
    engine->SetActive(true);
    auto* controller = new ZelkSampleController();
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    test::LinkMessage message("ZelkEngineHooks", true);
    // The message carries the bare address, so the engine must outlive the link; it is destroyed
    // after the controller has terminated.
    message.SetAddress(engine.get());
    EXPECT_EQ(controller->notify(&message), kResultOk);
    RunEmptyBlock(*engine);
    EXPECT_EQ(engine->GetSampler().Mappings()[0], 20);
    EXPECT_EQ(engine->GetSampler().Mappings()[26], 127);
    EXPECT_EQ(engine->GetSampler().Mappings()[1], 0);
    controller->terminate();
    // Gives up the reference that came with new.
    controller->release();
}

}  // namespace
}  // namespace zelk
