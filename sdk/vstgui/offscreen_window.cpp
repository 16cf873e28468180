/*
 * Keeps an image at the window's size and draws into it lazily: a resize only swaps the image and
 * invalidates the frame, and the pixels are made when update() is called.
 */
#include "sdk/vstgui/offscreen_window.h"

#include <algorithm>

namespace VSTGUI {

OffscreenWindow::OffscreenWindow(CFrame* f, int width, int height)
    : frame(f), image(std::make_unique<COffscreenSurface>(std::max(width, 1), std::max(height, 1))) {}

void OffscreenWindow::setSize(int width, int height) {
    // Clamped before the comparison, so a repeated 0 by 0 counts as 1 by 1 and keeps the image.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image->getWidth() && height == image->getHeight()) return;
    image = std::make_unique<COffscreenSurface>(width, height);
    frame->invalid();
}

const COffscreenSurface& OffscreenWindow::update() {
    frame->renderDirtyTo(*image);
    return *image;
}

OffscreenWindow* OffscreenWindow::of(const CFrame* frame) {
    return frame ? dynamic_cast<OffscreenWindow*>(frame->getPlatformWindow()) : nullptr;
}

CFrame::WindowMaker OffscreenWindow::maker() {
    return [](CFrame* frame, void*, int width, int height) -> std::unique_ptr<IPlatformWindow> {
        return std::make_unique<OffscreenWindow>(frame, width, height);
    };
}

}  // namespace VSTGUI
