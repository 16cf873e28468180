// The editor view on a real controller linked to the test's engine, as a
// host connects them: the controller's parameter edits are recorded, and
// Block renders one 64-frame audio block carrying the host's changes.
#pragma once

#include <string>

#include "plugin/controller.h"
#include "plugin/process_block_adapter.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "tests/host/host_events.h"
#include "tests/plugin/controller_test_support.h"
#include "tests/plugin/stereo_block.h"

namespace zelk::test {

class LinkedEditorViewTest : public EditorViewTest {
protected:
    void SetUp() override {
        TheEngine().SetSampleRate(48000.0, 64);
        TheEngine().SetActive(true);
        ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
        controller->setComponentHandler(&handler);
        LinkMessage message("ZelkEngineHooks", true);
        message.SetAddress(&TheEngine());
        ASSERT_EQ(controller->notify(&message), Steinberg::kResultOk);
    }
    void TearDown() override {
        EditorViewTest::TearDown();
        controller->terminate();
        controller->release();
    }
    // The editor opened on the controller over a restored project.
    void OpenOnController(const std::string& project, bool useSequencer) {
        Restore(project, useSequencer);
        editor = new vst3::ZelkSampleEditorViewWin(controller, TheEngine());
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        zoom = Frame()->getZoom();
    }
    VSTGUI::CPoint Pixels(VSTGUI::CPoint units) const { return VSTGUI::CPoint(units.x * zoom, units.y * zoom); }
    void Block() {
        StereoBlock block;
        block.Data().inputParameterChanges = &changes;
        TheEngine().Process(adapter.Translate(block.Data()));
        changes.Clear();
    }

    ZelkSampleController* controller = new ZelkSampleController();
    RecordingHandler handler;
    ProcessBlockAdapter adapter;
    ParameterChanges changes;
    double zoom = 1.0;
};

}  // namespace zelk::test
