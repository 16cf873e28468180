// A view attached the way a Linux host attaches it, on a private Xvfb
// server: through the test host's plug frame and run loop into the host's
// X11 window, drawn, clicked and typed into through XTest, resized by the
// host, told about focus by an XEmbed embedder, and removed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/host_plug_frame.h"
#include "tests/host/x11_host_window.h"
#include "tests/support/private_x_server.h"
#include "tests/toolkit/small_editor.h"

// Last: Xlib defines macros (None, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zelk::test {
namespace {

using Steinberg::kResultOk;
using Log = std::vector<std::string>;

constexpr unsigned long kBlue = 0x0000FF, kRed = 0xFF0000;

class ToolkitHostView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new PrivateXServer();
        if (server->start()) setenv("DISPLAY", server->display().c_str(), 1);
    }
    static void TearDownTestSuite() {
        server->stop();
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (server->display().empty()) GTEST_SKIP() << "Xvfb could not be started";
        window = std::make_unique<X11HostWindow>(300, 150);
        ASSERT_TRUE(window->Ok());
        host.UseWindow(window.get());
        editor = new SmallEditor(2.0, &destroyed);
    }
    void TearDown() override {
        if (!editor) return;
        host.Remove();
        editor->release();
        EXPECT_TRUE(destroyed) << "the host's release is the last reference";
    }

    bool attach() {
        if (host.Attach(editor, window->Handle()) != kResultOk) return false;
        plug = window->PlugWindow();
        return plug != 0 && host.Loop().RunUntil([&] { return window->PixelAt(plug, 140, 100) == kRed; });
    }
    bool runUntil(const std::function<bool()>& done) { return host.Loop().RunUntil(done); }
    Display* x() const { return window->Connection(); }
    void moveTo(int px, int py) { XTestFakeMotionEvent(x(), DefaultScreen(x()), px, py, CurrentTime); }
    void button(bool down) {
        XTestFakeButtonEvent(x(), 1, down ? True : False, CurrentTime);
        XFlush(x());
    }
    void key(KeySym sym) {
        XTestFakeKeyEvent(x(), XKeysymToKeycode(x(), sym), True, CurrentTime);
        XTestFakeKeyEvent(x(), XKeysymToKeycode(x(), sym), False, CurrentTime);
        XFlush(x());
    }
    bool logEnds(const std::string& event) { return !editor->log.empty() && editor->log.back() == event; }
    bool sawKey(VirtualKey k) { return std::count(editor->keys.begin(), editor->keys.end(), k) > 0; }

    static PrivateXServer* server;
    std::unique_ptr<X11HostWindow> window;
    HostPlugFrame host;
    SmallEditor* editor{nullptr};
    bool destroyed{false};
    unsigned long plug{0};
};
PrivateXServer* ToolkitHostView::server = nullptr;

TEST_F(ToolkitHostView, AttachedViewDrawsTakesClicksAndKeysFollowsTheHostAndCloses) {
    ASSERT_TRUE(attach());
    // The view asked for its zoomed size while attaching; the host answered
    // with onSize from inside resizeView.
    ASSERT_EQ(host.ResizeRequests().size(), 1u);
    EXPECT_EQ(host.ResizeRequests()[0].getWidth(), 400);
    EXPECT_EQ(host.DeepestResize(), 1);
    ASSERT_EQ(editor->sizes.size(), 1u);
    int width = 0, height = 0;
    window->Size(plug, width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(window->PixelAt(plug, 10, 10), kBlue);
    EXPECT_GT(host.Loop().EventHandlerCount(), 0u) << "the X connection is watched by the host's loop";
    EXPECT_GT(host.Loop().TimerCount(), 0u);

    // A click reaches the pad in units and takes the keyboard focus from the host.
    ASSERT_NE(window->FocusWindow(), plug);
    moveTo(100, 100);
    button(true);
    button(false);
    ASSERT_TRUE(runUntil([&] { return logEnds("up"); }));
    EXPECT_EQ(editor->log, (Log{"down", "up"}));
    EXPECT_EQ(editor->pad->where, CPoint(50, 50));
    ASSERT_TRUE(runUntil([&] { return window->FocusWindow() == plug; }));

    // Keys through the window's own focus and through the host's onKeyDown
    // both reach the keyboard hook.
    key(XK_Escape);
    key(XK_Up);
    ASSERT_TRUE(runUntil([&] { return sawKey(VirtualKey::Escape) && sawKey(VirtualKey::Up); }));
    EXPECT_EQ(editor->onKeyDown(0, 14 /* KEY_DOWN */, 0), Steinberg::kResultFalse) << "the hook takes only Escape";
    EXPECT_EQ(editor->onKeyDown(0, 6 /* KEY_ESCAPE */, 0), Steinberg::kResultTrue);
    EXPECT_EQ(std::count(editor->keys.begin(), editor->keys.end(), VirtualKey::Escape), 2);
    EXPECT_TRUE(sawKey(VirtualKey::Down));

    // The host resizes the window to its own bounds: the window is drawn
    // whole at that size, beyond the frame in the frame's background.
    window->Resize(500, 250);
    ASSERT_TRUE(runUntil([&] { return window->PixelAt(plug, 450, 225) == kBlue; }));
    EXPECT_EQ(window->PixelAt(plug, 140, 100), kRed);
    EXPECT_EQ(window->PixelAt(plug, 10, 10), kBlue);
    window->Resize(400, 200);
    editor->pad->invalid();
    ASSERT_TRUE(runUntil([&] { return window->PixelAt(plug, 140, 100) == kRed; }));

    // Removing the view takes its window and everything it registered away.
    EXPECT_EQ(host.Remove(), kResultOk);
    EXPECT_EQ(host.Loop().EventHandlerCount(), 0u);
    EXPECT_EQ(host.Loop().TimerCount(), 0u);
    window->Sync();
    EXPECT_EQ(window->PlugWindow(), 0u);
}

TEST_F(ToolkitHostView, PressEndsWithCancelWhenTheWindowLosesTheKeyboardIsUnmappedOrCloses) {
    ASSERT_TRUE(attach());
    struct Case {
        const char* name;
        std::function<void(X11HostWindow&, unsigned long)> lose;
        std::function<void(X11HostWindow&, unsigned long)> restore;
    };
    const Case cases[] = {
        {"the host takes the focus back", [](X11HostWindow& w, unsigned long) { w.FocusHost(); }, nullptr},
        {"the host grabs the keyboard",
         [](X11HostWindow& w, unsigned long) {
             XGrabKeyboard(w.Connection(), w.KeyWindow(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
             w.Sync();
         },
         [](X11HostWindow& w, unsigned long) {
             XUngrabKeyboard(w.Connection(), CurrentTime);
             w.Sync();
         }},
        {"the host unmaps the window",
         [](X11HostWindow& w, unsigned long p) {
             XUnmapWindow(w.Connection(), p);
             w.Sync();
         },
         [](X11HostWindow& w, unsigned long p) {
             XMapWindow(w.Connection(), p);
             w.Sync();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->log.clear();
        moveTo(100, 100);
        button(true);
        ASSERT_TRUE(runUntil([&] { return logEnds("down") && window->FocusWindow() == plug; }));
        c.lose(*window, plug);
        ASSERT_TRUE(runUntil([&] { return logEnds("cancel"); }));
        button(false);
        host.Loop().RunUntil([] { return false; }, 100);
        EXPECT_EQ(editor->log, (Log{"down", "cancel"}));
        if (c.restore) c.restore(*window, plug);
    }
    // The editor closes in the middle of a press.
    editor->log.clear();
    ASSERT_TRUE(runUntil([&] { return window->PixelAt(plug, 140, 100) == kRed; }));
    moveTo(100, 100);
    button(true);
    ASSERT_TRUE(runUntil([&] { return logEnds("down"); }));
    LoggingPad* pad = editor->pad;
    pad->remember();  // to read its log after the frame let it go
    host.Remove();
    EXPECT_EQ(pad->events, (Log{"down", "cancel"}));
    pad->forget();
    button(false);
}

TEST_F(ToolkitHostView, XEmbedFocusMessagesMoveTheKeyboardAndClicksAskTheEmbedder) {
    ASSERT_TRUE(attach());
    window->SendXEmbed(X11HostWindow::kEmbeddedNotify);
    window->FocusHost();
    window->SendXEmbed(X11HostWindow::kFocusIn);
    ASSERT_TRUE(runUntil([&] { return window->FocusWindow() == plug; }));
    key(XK_Return);
    ASSERT_TRUE(runUntil([&] { return sawKey(VirtualKey::Return); }));
    // The embedder's focus moved on: the keys go back to it.
    window->SendXEmbed(X11HostWindow::kFocusOut);
    ASSERT_TRUE(runUntil([&] { return window->FocusWindow() == window->Id(); }));
    // A click asks the embedder for the focus as well as taking it.
    window->TakeFocusRequests();
    moveTo(100, 100);
    button(true);
    button(false);
    ASSERT_TRUE(runUntil([&] { return logEnds("up") && window->FocusWindow() == plug; }));
    EXPECT_EQ(window->TakeFocusRequests(), 1);
    // Taken back by the host after that click, and handed over again.
    window->FocusHost();
    window->SendXEmbed(X11HostWindow::kFocusIn);
    EXPECT_TRUE(runUntil([&] { return window->FocusWindow() == plug; }));
}

}  // namespace
}  // namespace zelk::test
