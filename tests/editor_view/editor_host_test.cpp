// The built module's editor in a host's X11 window on a private Xvfb
// server: created by the controller, attached through the test host's plug
// frame into the parent window, drawn, clicked through XTest, resized by
// the parent, closed; and opened and closed a hundred times in one
// instance with the project's document intact.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/little_endian.h"
#include "document/state_document.h"
#include "plugin/state_chunk.h"
#include "tests/host/host_plug_frame.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tests/host/x11_host_window.h"
#include "tests/support/private_x_server.h"

// Last: Xlib defines macros (None, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zelk::test {
namespace {

using Steinberg::IPlugView;
using Steinberg::kResultOk;

constexpr unsigned long kWindowBackground = 0x101113;
constexpr unsigned long kPanelFill = 0x141518;

// The state document inside a StateChunk.
std::string DocumentOf(const std::vector<std::uint8_t>& chunk) {
    if (chunk.size() < 12) return {};
    const std::uint32_t length = GetLe32(chunk.data() + 8);
    if (chunk.size() < 12 + static_cast<std::size_t>(length)) return {};
    return std::string(chunk.begin() + 12, chunk.begin() + 12 + length);
}

std::vector<std::uint8_t> ChunkWith(const std::string& document) {
    std::vector<std::uint8_t> chunk;
    PutLe32(chunk, kStateChunkCode);
    PutLe32(chunk, kStateChunkVersion);
    PutLe32(chunk, static_cast<std::uint32_t>(document.size()));
    chunk.insert(chunk.end(), document.begin(), document.end());
    for (int i = 0; i < 3; ++i) PutLe32(chunk, 0);  // no sequencer blob, no window size
    return chunk;
}

class EditorInAHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new PrivateXServer("1600x1200x24");
        if (server->start()) setenv("DISPLAY", server->display().c_str(), 1);
    }
    static void TearDownTestSuite() {
        server->stop();
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (server->display().empty()) GTEST_SKIP() << "Xvfb could not be started";
        ASSERT_TRUE(module.Loaded()) << module.Error();
        plugin = std::make_unique<HostedPlugin>(module.Factory());
        ASSERT_TRUE(plugin->Ok()) << plugin->Error();
        window = std::make_unique<X11HostWindow>(400, 300);
        ASSERT_TRUE(window->Ok());
        host.UseWindow(window.get());
    }

    IPlugView* CreateView() { return plugin->Controller()->createView("editor"); }
    bool RunUntil(const std::function<bool()>& done) { return host.Loop().RunUntil(done); }
    Display* X() const { return window->Connection(); }
    void Click(int x, int y) {
        XTestFakeMotionEvent(X(), DefaultScreen(X()), x, y, CurrentTime);
        XTestFakeButtonEvent(X(), 1, True, CurrentTime);
        XTestFakeButtonEvent(X(), 1, False, CurrentTime);
        XFlush(X());
    }

    static PrivateXServer* server;
    PluginModule module{BuiltBundlePath()};
    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<X11HostWindow> window;
    HostPlugFrame host;
};
PrivateXServer* EditorInAHost::server = nullptr;

TEST_F(EditorInAHost, TheEditorDrawsTakesAClickFollowsTheParentAndCloses) {
    IPlugView* view = CreateView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(host.Attach(view, window->Handle()), kResultOk);
    const std::size_t requests = host.ResizeRequests().size();
    const unsigned long plug = window->PlugWindow();
    ASSERT_NE(plug, 0u);
    int width = 0, height = 0;
    window->Size(window->Id(), width, height);
    EXPECT_EQ(width, 1126) << "the host was asked for the zoomed size while attaching";
    // The sampler panel's fill inside it, the window's background outside it.
    ASSERT_TRUE(RunUntil([&] { return window->PixelAt(plug, 550, 160) == kPanelFill; }));
    EXPECT_EQ(window->PixelAt(plug, 4, 4), kWindowBackground);
    EXPECT_GT(host.Loop().EventHandlerCount(), 0u);
    EXPECT_GT(host.Loop().TimerCount(), 0u);

    // The first tick asks once more for the zoomed size.
    ASSERT_TRUE(RunUntil([&] { return host.ResizeRequests().size() > requests; }));

    // A click in the window takes the keyboard from the host.
    ASSERT_NE(window->FocusWindow(), plug);
    Click(550, 160);
    ASSERT_TRUE(RunUntil([&] { return window->FocusWindow() == plug; }));

    // The host makes its window larger: the editor's window follows, and
    // what lies beyond the frame shows its background.
    window->Resize(1300, 1000);
    ASSERT_TRUE(RunUntil([&] { return window->PixelAt(plug, 1250, 950) == kWindowBackground; }))
        << std::hex << window->PixelAt(plug, 1250, 950);
    EXPECT_EQ(window->PixelAt(plug, 550, 160), kPanelFill);

    EXPECT_EQ(host.Remove(), kResultOk);
    EXPECT_EQ(host.Loop().EventHandlerCount(), 0u);
    EXPECT_EQ(host.Loop().TimerCount(), 0u);
    window->Sync();
    EXPECT_EQ(window->PlugWindow(), 0u);
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(EditorInAHost, AHundredOpeningsInOneInstanceKeepTheProjectsDocument) {
    const std::string project = StateDocumentToJsonText(
        R"({"preset_name":"Hundred","slots":[{"filter_lpf":33,"output_pan":20}]})", std::nullopt, true);
    ASSERT_EQ(plugin->SetState(ChunkWith(project)), kResultOk);
    std::string first;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        IPlugView* view = CreateView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(host.Attach(view, window->Handle()), kResultOk);
        host.Loop().FireTimers();
        // A save while the window is open asks the editor.
        const std::string whileOpen = DocumentOf(plugin->GetState());
        ASSERT_EQ(host.Remove(), kResultOk);
        ASSERT_EQ(view->release(), 0u);
        EXPECT_EQ(host.Loop().TimerCount(), 0u);
        EXPECT_EQ(host.Loop().EventHandlerCount(), 0u);
        const std::string closed = DocumentOf(plugin->GetState());
        EXPECT_EQ(closed, whileOpen);
        if (i == 0) {
            first = closed;
            EXPECT_NE(first.find("\"Hundred\""), std::string::npos);
            EXPECT_NE(first.find("\"filter_lpf\": 33"), std::string::npos);
        }
        ASSERT_EQ(closed, first);
    }
}

}  // namespace
}  // namespace zelk::test

// The module's text engine brings fontconfig, whose font data sits behind
// offsets the leak checker cannot follow (as the toolkit's own tests say).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
