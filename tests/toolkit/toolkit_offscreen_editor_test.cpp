// The off-screen seam: an editor attached through the test host's plug
// frame with no X server at all, its frame shown in an off-screen window,
// driven with synthetic mouse, wheel and key events and written to PNG;
// and resize requests and onSize calling into each other.
#include <gtest/gtest.h>

#include "sdk/vstgui/offscreen_window.h"
#include "tests/host/host_plug_frame.h"
#include "tests/support/temp_folder.h"
#include "tests/toolkit/small_editor.h"

namespace zelk::test {
namespace {

using Steinberg::kResultOk;
using Steinberg::kResultTrue;
using Log = std::vector<std::string>;

class OffscreenEditor : public ::testing::Test {
protected:
    void SetUp() override { editor = new SmallEditor(2.0, &destroyed); }
    void TearDown() override {
        host.Remove();
        EXPECT_EQ(host.Loop().TimerCount(), 0u);
        EXPECT_EQ(host.Loop().EventHandlerCount(), 0u);
        editor->release();
        EXPECT_TRUE(destroyed);
    }
    // Any parent will do: no window is made on a display.
    bool attach() { return host.Attach(editor, reinterpret_cast<void*>(0x1234)) == kResultOk; }
    CFrame* frame() const { return editor->getFrame(); }

    ScopedOffscreenWindows offscreen;
    HostPlugFrame host;
    SmallEditor* editor{nullptr};
    bool destroyed{false};
};

bool IsColour(const COffscreenSurface& image, int x, int y, const CColor& c) {
    const CColor p = image.getPixel(x, y);
    return p.red == c.red && p.green == c.green && p.blue == c.blue && p.alpha == 255;
}

TEST_F(OffscreenEditor, AttachedEditorTakesSyntheticEventsAndRendersToPng) {
    ASSERT_TRUE(attach());
    OffscreenWindow* window = OffscreenWindow::of(frame());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getWidth(), 400) << "the zoom the host agreed to while attaching";
    EXPECT_EQ(window->getHeight(), 200);
    const COffscreenSurface& image = window->update();
    EXPECT_TRUE(IsColour(image, 140, 100, kSmallEditorPad));
    EXPECT_TRUE(IsColour(image, 10, 10, kSmallEditorBackground));

    // Presses in window pixels reach the pad in units and ask for the keyboard.
    frame()->platformOnMouseDown(CPoint(100, 100), kLButton, 1000);
    frame()->platformOnMouseUp(CPoint(100, 100), kLButton);
    MouseWheelEvent wheel;
    wheel.mousePosition = CPoint(100, 100);
    wheel.deltaY = 1;
    frame()->platformOnMouseWheel(wheel);
    EXPECT_EQ(editor->log, (Log{"down", "up", "wheel"}));
    EXPECT_EQ(editor->pad->where, CPoint(50, 50));
    EXPECT_EQ(window->getFocusRequests(), 1);

    // Keys from the platform and from the host reach the same hook.
    KeyboardEvent escape;
    escape.virt = VirtualKey::Escape;
    frame()->platformOnKeyboardEvent(escape);
    EXPECT_TRUE(escape.consumed);
    EXPECT_EQ(editor->onKeyDown(0, 12 /* KEY_UP */, 0), Steinberg::kResultFalse);
    EXPECT_EQ(editor->keys, (std::vector<VirtualKey>{VirtualKey::Escape, VirtualKey::Up}));

    // Timers run from the host's loop.
    host.Loop().FireTimers();
    EXPECT_EQ(editor->ticks, 1);

    // The host sizes the view: the window and the drawing follow the zoom.
    Steinberg::ViewRect smaller{0, 0, 300, 150};
    ASSERT_EQ(editor->onSize(&smaller), kResultTrue);
    EXPECT_EQ(window->getWidth(), 300);
    TempFolder folder;
    const std::string png = (folder.path() / "editor.png").string();
    ASSERT_TRUE(window->writePNG(png));
    auto read = COffscreenSurface::loadPNG(png);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getWidth(), 300);
    EXPECT_EQ(read->getHeight(), 150);
    EXPECT_TRUE(IsColour(*read, 105, 75, kSmallEditorPad));  // the pad's centre at zoom 1.5
    EXPECT_TRUE(IsColour(*read, 200, 20, kSmallEditorBackground));
}

TEST_F(OffscreenEditor, ClosingDuringAPressCancelsIt) {
    ASSERT_TRUE(attach());
    frame()->platformOnMouseDown(CPoint(100, 100), kLButton, 1000);
    LoggingPad* pad = editor->pad;
    pad->remember();
    host.Remove();
    EXPECT_EQ(pad->events, (Log{"down", "cancel"}));
    pad->forget();
}

TEST_F(OffscreenEditor, ResizeRequestsFromInsideOnSizeWaitForTheOuterOne) {
    // The host answers with a narrower size than asked; the editor, keeping
    // its proportions, asks again from inside onSize, inside resizeView.
    editor->keepProportions = true;
    host.LimitSize(300, 1000);
    ASSERT_TRUE(attach());
    EXPECT_EQ(host.DeepestResize(), 1) << "the second request waited for the first to return";
    ASSERT_EQ(host.ResizeRequests().size(), 2u);
    EXPECT_EQ(host.ResizeRequests()[1].getHeight(), 150);
    ASSERT_FALSE(editor->sizes.empty());
    EXPECT_EQ(editor->sizes.back().getWidth(), 300);
    EXPECT_EQ(editor->sizes.back().getHeight(), 150);
    EXPECT_EQ(OffscreenWindow::of(frame())->getHeight(), 150);
    EXPECT_FALSE(editor->isResizeRequestUnderWay());
}

TEST_F(OffscreenEditor, AHostThatNeverAgreesIsNotAskedForEver) {
    editor->keepProportions = true;
    host.LimitSize(1000, 150);  // every answer is too low for the width
    ASSERT_TRUE(attach());
    EXPECT_EQ(host.DeepestResize(), 1);
    EXPECT_LE(host.ResizeRequests().size(), 4u);
    EXPECT_EQ(editor->sizes.back().getHeight(), 150);
}

}  // namespace
}  // namespace zelk::test
