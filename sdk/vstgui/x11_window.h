// The frame's window on X11: a child of the host's window, drawn from an
// off-screen copy of the frame, its events fed to the frame through the
// toolkit's run loop.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/vstgui/cframe.h"

namespace VSTGUI::X11 {

// Null when there is no display, no run loop or no such parent window.
std::unique_ptr<IPlatformWindow> createWindow(CFrame* frame, uintptr_t parent, int width, int height);

// Events translated the way the window does it (shared with tests).
VirtualKey virtualKeyFromKeysym(unsigned long keysym);
char32_t characterFromKeysym(unsigned long keysym);

}  // namespace VSTGUI::X11
