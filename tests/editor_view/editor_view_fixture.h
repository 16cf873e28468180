// The editor view attached as a host attaches it, with no X server: the
// test host's plug frame and run loop, off-screen windows, the bundle's
// fonts in a temporary resource folder, a temporary user data folder, and
// an engine of the test's own (real, or behind a fake hooks table).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/state_document.h"
#include "engine/engine.h"
#include "sdk/vstgui/offscreen_window.h"
#include "tests/editor/fake_engine.h"
#include "tests/host/host_plug_frame.h"
#include "tests/library/user_data_env.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "ui/editor/editor_view.h"

namespace zelk::test {

class EditorViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new TempFolder();
        ASSERT_TRUE(CopyBundleFonts(fonts->path())) << "run scripts/setup.sh for the bundle fonts";
        VSTGUI::setResourceBasePath(fonts->path().string());
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void TearDown() override {
        Release();
        EXPECT_EQ(host.Loop().TimerCount(), 0u);
    }

    // On the real engine, or on the fake engine's table.
    vst3::ZelkSampleEditorViewWin* Make() {
        editor = new vst3::ZelkSampleEditorViewWin(nullptr, *fake.engine);
        return editor;
    }
    vst3::ZelkSampleEditorViewWin* MakeOnFakeTable() {
        editor =
            new vst3::ZelkSampleEditorViewWin(nullptr, *fake.engine, vst3::EngineLink(fake.engine.get(), fake.Hooks()));
        return editor;
    }
    bool Attach() { return host.Attach(editor, reinterpret_cast<void*>(0x1234)) == Steinberg::kResultOk; }
    void Release() {
        if (editor == nullptr) return;
        host.Remove();
        editor->release();
        editor = nullptr;
    }
    VSTGUI::CFrame* Frame() const { return editor->getFrame(); }
    VSTGUI::OffscreenWindow* Window() const { return VSTGUI::OffscreenWindow::of(Frame()); }
    Engine& TheEngine() { return *fake.engine; }

    // What the host's setState leaves in the engine.
    void Restore(const std::string& presetText, bool useSequencer) {
        const std::string text = StateDocumentToJsonText(presetText, std::nullopt, useSequencer);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().GetSequencer().SetUseSequencer(useSequencer);
        TheEngine().Documents().RaiseStateCounter();
    }
    std::string Stored() {
        std::string text(static_cast<std::size_t>(TheEngine().Documents().GetDocumentSize()), '\0');
        text.resize(static_cast<std::size_t>(TheEngine().Documents().CopyDocument(
            reinterpret_cast<std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()))));
        return text;
    }

    static TempFolder* fonts;
    TemporaryUserData userData;
    FakeEngine fake;
    VSTGUI::ScopedOffscreenWindows offscreen;
    HostPlugFrame host;
    vst3::ZelkSampleEditorViewWin* editor = nullptr;
};
inline TempFolder* EditorViewTest::fonts = nullptr;

}  // namespace zelk::test
