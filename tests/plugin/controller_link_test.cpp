// The engine link: accepted only for a live engine, the callbacks it
// installs turning engine-side edits into host edits, and the view.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "plugin/controller.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "tests/plugin/controller_test_support.h"
#include "tests/support/platform_skips.h"

namespace zelk {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using Edit = test::RecordingHandler::Edit;

// TearDown runs before the members are destroyed, so terminate() can still reach the handler and,
// if it exists, the engine. One test terminates the controller itself, so terminate() has to
// accept a second call.
class ControllerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        controller->setComponentHandler(&handler);
    }
    void TearDown() override {
        controller->terminate();
        controller->release();
    }
    // A null address leaves the "enginePtr" attribute unset. notify() is expected to answer
    // kResultOk even when the link is refused, so a test has to ask LinkedEngine() whether it was
    // accepted.
    void Link(const void* address, bool withAttributes = true) {
        test::LinkMessage message("ZelkEngineHooks", withAttributes);
        if (address) message.SetAddress(address);
        EXPECT_EQ(controller->notify(&message), kResultOk);
    }

    // Reference counted: it starts with one reference, which TearDown gives up through release(),
    // not delete.
    ZelkSampleController* controller = new ZelkSampleController();
    test::RecordingHandler handler;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

TEST_F(ControllerLinkTest, RefusesAnyAddressThatIsNotALiveEngine) {
    EXPECT_EQ(controller->createView("editor"), nullptr);
    Link(nullptr, false);  // no attribute list
    Link(nullptr, true);   // no "enginePtr"
    // A readable address with the wrong contents. The next one, 0x10, is not mapped in an ordinary
    // process, so it has to be refused without being read through.
    int notAnEngine = 0;
    Link(&notAnEngine);
    Link(reinterpret_cast<const void*>(0x10));
    EXPECT_EQ(controller->LinkedEngine(), nullptr);
    // The real engine was never linked, so its notifications must find no callback and leave the
    // handler empty.
    engine->NotifySlotParam(0, 12, 50);
    engine->NotifyScene(3);
    EXPECT_TRUE(handler.edits.empty());
    EXPECT_EQ(controller->createView("editor"), nullptr);
}

TEST_F(ControllerLinkTest, LinkInstallsCallbacksThatReportToTheHost) {
    Link(engine.get());
    ASSERT_EQ(controller->LinkedEngine(), engine.get());
    // A linked controller creates the editor, and only for its name (on
    // Linux; Windows has no editor window yet).
    IPlugView* view = controller->createView("editor");
    if (test::kEditorViewBuilt) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        IPlugViewContentScaleSupport* scale = nullptr;
        ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&scale)), kResultOk);
        EXPECT_EQ(scale->setContentScaleFactor(0.0f), kInvalidArgument);
        scale->release();
        // Zero shows that the scale reference was balanced and that this was the last one on the
        // view.
        EXPECT_EQ(view->release(), 0u);
    } else {
        EXPECT_EQ(view, nullptr);
    }
    EXPECT_EQ(controller->createView("other"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);

    engine->NotifySlotParam(0, 12, 100);  // Slot 1 LEVEL already at 100
    EXPECT_TRUE(handler.edits.empty());
    engine->NotifySlotParam(0, 12, 50);
    // Entry 12 of slot 0 has id 100000 + 12, and 50 in a range of 0..100 is 0.5. The handler
    // stores 0.0 for begin and end, which carry no value.
    const std::vector<Edit> level{{'b', 100012, 0.0}, {'p', 100012, 0.5}, {'e', 100012, 0.0}};
    EXPECT_EQ(handler.edits, level);
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(100012), 0.5);

    handler.edits.clear();
    // None of these may reach the host: slots run 0..5, entries 0..26 and scenes 0..7, and a scene
    // entry has no published parameter.
    engine->NotifySlotParam(0, 20, 1);  // a SCENE entry
    engine->NotifySlotParam(6, 0, 0);   // no slot 6
    engine->NotifySlotParam(-1, 0, 0);
    engine->NotifySlotParam(0, 27, 0);
    engine->NotifyScene(8);
    engine->NotifyScene(-1);
    EXPECT_TRUE(handler.edits.empty());

    engine->NotifySlotParam(1, 10, 1);  // Slot 2 MUTE on
    engine->NotifyScene(3);
    // Slot index 1, entry 10 gives 100000 + 32 + 10 = 100042. Eight scenes span seven steps, so
    // scene index 3 is 3/7.
    const std::vector<Edit> muteAndScene{{'b', 100042, 0.0}, {'p', 100042, 1.0},       {'e', 100042, 0.0},
                                         {'b', 200000, 0.0}, {'p', 200000, 3.0 / 7.0}, {'e', 200000, 0.0}};
    EXPECT_EQ(handler.edits, muteAndScene);
    handler.edits.clear();
    // Repeating the current scene is not a change, so no edit follows.
    engine->NotifyScene(3);
    EXPECT_TRUE(handler.edits.empty());
}

TEST_F(ControllerLinkTest, OutOfRangeValuesReachTheHostInsideZeroToOne) {
    Link(engine.get());
    engine->NotifySlotParam(0, 15, 5000);  // END above its maximum
    ASSERT_EQ(handler.edits.size(), 0u);   // END is already at 1000: clamped, nothing changes
    engine->NotifySlotParam(0, 0, -40);    // COARSE below -12
    ASSERT_EQ(handler.edits.size(), 3u);
    // Clamped to -12, which normalises to (-12 + 12) / 24 = 0. Index 1 is the perform between
    // begin and end.
    EXPECT_DOUBLE_EQ(handler.edits[1].value, 0.0);
}

TEST_F(ControllerLinkTest, NoticesTheEngineIsGoneAndLeavesNoCallbackBehind) {
    Link(engine.get());
    // The controller is not told about this; LinkedEngine() has to find out by itself that the
    // engine it was given no longer exists.
    engine.reset();
    EXPECT_EQ(controller->LinkedEngine(), nullptr);
    EXPECT_EQ(controller->createView("editor"), nullptr);

    // A terminated controller takes its callbacks out of a live engine.
    engine = std::make_unique<Engine>();
    Link(engine.get());
    ASSERT_EQ(controller->LinkedEngine(), engine.get());
    controller->terminate();
    engine->NotifySlotParam(0, 12, 10);
    EXPECT_TRUE(handler.edits.empty());
}

TEST_F(ControllerLinkTest, ASecondLinkMovesTheCallbacks) {
    Link(engine.get());
    auto second = std::make_unique<Engine>();
    Link(second.get());
    EXPECT_EQ(controller->LinkedEngine(), second.get());
    // The first engine is still alive, so silence here shows that the second link removed its
    // callbacks and did not merely add new ones.
    engine->NotifySlotParam(0, 12, 10);
    EXPECT_TRUE(handler.edits.empty());
    second->NotifySlotParam(0, 12, 10);
    EXPECT_EQ(handler.edits.size(), 3u);
}

}  // namespace
}  // namespace zelk
