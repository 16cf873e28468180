// A real window on a private Xvfb server: the frame opens as a child of a
// parent window, draws, takes a synthetic click and wheel turn through
// XTest, follows the zoom, and closes cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "sdk/vstgui/vstgui.h"
#include "tests/support/private_x_server.h"
#include "tests/toolkit/toolkit_fixture.h"

// Last: Xlib defines macros (None, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace zelk::test {
namespace {

using namespace VSTGUI;

// Drives a frame in a real X window and checks it from outside, through a separate X connection
// that creates the parent, injects input and reads pixels back. ClickView counts what the frame
// delivers, and CloseButton closes the frame in the middle of a click. Input and drawing arrive
// asynchronously, so the first test queues events, flushes them and lets pump turn the run loop
// until the counters or the window show the result. The run loop must be set before open() and is
// set back to null afterwards, because it is global state shared between tests.
class ClickView : public CView {
public:
    explicit ClickView(const CRect& r) : CView(r) {}
    void draw(CDrawContext* c) override {
        ++draws;
        c->setFillColor({255, 0, 0});
        c->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState& b) override {
        ++downs;
        where = p;
        left = b.isLeftButton();
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        ++ups;
        return kMouseEventHandled;
    }
    void onMouseWheelEvent(MouseWheelEvent& e) override {
        wheel += e.deltaY;
        e.consumed = true;
    }
    int draws{0}, downs{0}, ups{0};
    double wheel{0};
    CPoint where;
    bool left{false};
};

// Closes its frame from inside the frame's own event handling.
class CloseButton : public CView {
public:
    explicit CloseButton(const CRect& r) : CView(r) {}
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        getFrame()->close();
        *closed = true;
        // The frame is closing, so this result asks it not to route the move or release of this
        // click here.
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Belongs to the test; set it before the view can be clicked, as onMouseDown writes through
    // it.
    bool* closed{nullptr};
};

class ToolkitX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One server serves both tests. A failed start is no error here: DISPLAY stays as it was
        // and the object still exists, so a test can ask for its display name and skip.
        server = new PrivateXServer();
        if (server->start()) setenv("DISPLAY", server->display().c_str(), 1);
    }
    static void TearDownTestSuite() {
        server->stop();
        delete server;
        server = nullptr;
    }
    // Runs the loop until done() holds, at most three seconds.
    bool pump(TestRunLoop& loop, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until) {
            // The condition is asked after a pass of the loop, so one that already holds still
            // costs a pass.
            loop.runOnce(10);
            if (done()) return true;
        }
        return false;
    }
    static PrivateXServer* server;
};
PrivateXServer* ToolkitX11::server = nullptr;

::Window OnlyChild(Display* d, ::Window parent) {
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, parent, &root, &up, &children, &count);
    // Zero stands for no child as well as for several, so a nonzero result proves there is exactly
    // one.
    const ::Window child = count == 1 ? children[0] : 0;
    if (children) XFree(children);
    return child;
}

unsigned long PixelAt(Display* d, ::Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    // A failed read gives 0, which is black and matches neither colour the test looks for.
    if (!image) return 0;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Keeps the 24 colour bits, so whatever a 32-bit pixel holds above them cannot spoil the
    // comparison.
    return p & 0xFFFFFF;
}

TEST_F(ToolkitX11, ChildWindowDrawsTakesAClickAndCloses) {
    if (server->display().empty() || !std::getenv("DISPLAY")) GTEST_SKIP() << "Xvfb could not be started";
    Display* control = XOpenDisplay(server->display().c_str());
    ASSERT_NE(control, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(control, &event, &error, &major, &minor));
    const ::Window parent = XCreateSimpleWindow(control, DefaultRootWindow(control), 0, 0, 500, 300, 0, 0, 0);
    XMapWindow(control, parent);
    // The frame gets just the window ID, not this connection, so the server must have created the
    // parent before open() runs.
    XSync(control, False);

    auto loop = makeOwned<TestRunLoop>();
    X11::RunLoop::set(loop);
    CFrame* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    frame->setBackgroundColor({0, 0, 255});
    auto* view = new ClickView(CRect(20, 20, 120, 80));
    frame->addView(view);
    EXPECT_FALSE(frame->open(nullptr)) << "no parent, no window";
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent), PlatformType::kX11EmbedWindowID));
    EXPECT_FALSE(loop->watches.empty()) << "the X connection is watched by the run loop";

    const ::Window child = OnlyChild(control, parent);
    ASSERT_NE(child, 0u);
    {
        const Atom xembedInfo = XInternAtom(control, "_XEMBED_INFO", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Asks for two 32-bit items, which XEmbed defines as version and flags; an absent property
        // gives a count of 0.
        XGetWindowProperty(control, child, xembedInfo, 0, 2, False, xembedInfo, &type, &format, &count, &after, &data);
        EXPECT_EQ(count, 2u) << "XEmbed information for embedding hosts";
        if (data) XFree(data);
    }
    ASSERT_TRUE(pump(*loop, [&] { return view->draws > 0; }));
    // A counted draw does not prove that the pixels have reached the window, so this polls for
    // them. The result is ignored because the next check reports the actual colour.
    pump(*loop, [&] { return PixelAt(control, child, 70, 50) == 0xFF0000; });
    EXPECT_EQ(PixelAt(control, child, 70, 50), 0xFF0000u);
    EXPECT_EQ(PixelAt(control, child, 5, 5), 0x0000FFu);

    // The zoom resizes the window and scales the click.
    frame->setZoom(2.0);
    XWindowAttributes attributes;
    // The resize also takes effect later: 200 x 100 units at zoom 2 become 400 x 200 pixels, which
    // still fit in the 500 x 300 parent.
    pump(*loop, [&] {
        XGetWindowAttributes(control, child, &attributes);
        return attributes.width == 400;
    });
    EXPECT_EQ(attributes.width, 400);
    EXPECT_EQ(attributes.height, 200);
    // XTest takes screen coordinates, which match the child's because both windows start at the
    // corner. Pixel (140, 100) at zoom 2 is unit (70, 50), the centre of the view.
    XTestFakeMotionEvent(control, DefaultScreen(control), 140, 100, CurrentTime);
    XTestFakeButtonEvent(control, 1, True, CurrentTime);
    XTestFakeButtonEvent(control, 1, False, CurrentTime);
    XTestFakeButtonEvent(control, 4, True, CurrentTime);
    XTestFakeButtonEvent(control, 4, False, CurrentTime);
    // Xlib buffers requests, and the wait below makes no call on this connection that would send
    // them.
    XFlush(control);
    ASSERT_TRUE(pump(*loop, [&] { return view->ups == 1 && view->wheel > 0; }));
    EXPECT_EQ(view->downs, 1);
    EXPECT_TRUE(view->left);
    EXPECT_EQ(view->where, CPoint(70, 50));
    EXPECT_EQ(view->wheel, 1.0);

    // A click that closes the frame while its window dispatches the click.
    bool closed = false;
    auto* closer = new CloseButton(CRect(150, 10, 190, 40));
    closer->closed = &closed;
    frame->addView(closer);
    // Pixel (340, 40) is unit (170, 20), inside the closer and outside the first view.
    XTestFakeMotionEvent(control, DefaultScreen(control), 340, 40, CurrentTime);
    XTestFakeButtonEvent(control, 1, True, CurrentTime);
    XTestFakeButtonEvent(control, 1, False, CurrentTime);
    XFlush(control);
    ASSERT_TRUE(pump(*loop, [&] { return closed; }));
    EXPECT_TRUE(loop->watches.empty());
    EXPECT_TRUE(loop->timers.empty());
    XSync(control, False);
    EXPECT_EQ(OnlyChild(control, parent), 0u) << "the child window is gone";
    XDestroyWindow(control, parent);
    XCloseDisplay(control);
    X11::RunLoop::set(nullptr);
}

TEST_F(ToolkitX11, MissingParentWindowFailsToOpen) {
    if (server->display().empty() || !std::getenv("DISPLAY")) GTEST_SKIP() << "Xvfb could not be started";
    auto loop = makeOwned<TestRunLoop>();
    X11::RunLoop::set(loop);
    CFrame* frame = new CFrame(CRect(0, 0, 50, 50), nullptr);
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(0x7FFFFFF0)));
    EXPECT_TRUE(loop->watches.empty());
    // A frame that failed to open is still ended with close().
    frame->close();
    X11::RunLoop::set(nullptr);
    CFrame* noLoop = new CFrame(CRect(0, 0, 50, 50), nullptr);
    EXPECT_FALSE(noLoop->open(reinterpret_cast<void*>(1))) << "no run loop, no window";
    noLoop->close();
}

}  // namespace
}  // namespace zelk::test
