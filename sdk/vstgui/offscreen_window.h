// A frame's window without any display, for tests and tools that open a
// real editor with no X server: an image of the frame at the window's size,
// drawn from the frame's dirty areas when asked, and a note of what the
// frame asked of its window. Events go to the frame's platformOn... entry
// points, in window pixels, as the X11 window sends them.
#pragma once

#include <memory>
#include <string>

#include "sdk/vstgui/cframe.h"

namespace VSTGUI {

class OffscreenWindow final : public IPlatformWindow {
public:
    OffscreenWindow(CFrame* frame, int width, int height);

    void setSize(int width, int height) override;
    void takeKeyboardFocus() override { ++focusRequests; }
    bool isDispatching() const override { return false; }

    int getWidth() const { return image->getWidth(); }
    int getHeight() const { return image->getHeight(); }
    int getFocusRequests() const { return focusRequests; }
    // Draws what the frame invalidated since the last update.
    const COffscreenSurface& update();
    bool writePNG(const std::string& path) { return update().writePNG(path); }

    // The window of an open frame when it is one of these, else null.
    static OffscreenWindow* of(const CFrame* frame);
    // Makes these windows for every parent (CFrame::setWindowMakerForTesting).
    static CFrame::WindowMaker maker();

private:
    CFrame* frame;
    std::unique_ptr<COffscreenSurface> image;
    int focusRequests{0};
};

// Frames opened while one lives get off-screen windows.
class ScopedOffscreenWindows {
public:
    ScopedOffscreenWindows() { CFrame::setWindowMakerForTesting(OffscreenWindow::maker()); }
    ~ScopedOffscreenWindows() { CFrame::setWindowMakerForTesting({}); }
    ScopedOffscreenWindows(const ScopedOffscreenWindows&) = delete;
    ScopedOffscreenWindows& operator=(const ScopedOffscreenWindows&) = delete;
};

}  // namespace VSTGUI
