// A host's window on X11 that a plug-in view is embedded in, on its own
// connection to $DISPLAY, behaving as embedding hosts do: its keyboard
// focus sits on a small key window of its own (JUCE's key proxy), a resize
// also resizes the embedded window to fill it, and it can speak the XEmbed
// messages an embedder sends.
#pragma once

#include <cstdint>

using Display = struct _XDisplay;

namespace zelk::test {

class X11HostWindow {
public:
    // XEmbed message numbers.
    enum XEmbed : long { kEmbeddedNotify = 0, kRequestFocus = 3, kFocusIn = 4, kFocusOut = 5 };

    X11HostWindow(int width, int height);
    ~X11HostWindow();
    X11HostWindow(const X11HostWindow&) = delete;
    X11HostWindow& operator=(const X11HostWindow&) = delete;

    bool Ok() const { return window_ != 0; }
    Display* Connection() const { return display_; }
    unsigned long Id() const { return window_; }
    // The parent handle IPlugView::attached takes.
    void* Handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

    // The one embedded window (not the key window); 0 when there is none.
    unsigned long PlugWindow() const;
    unsigned long KeyWindow() const { return keyWindow_; }
    void Resize(int width, int height);
    // The window and the embedded one at their current size.
    void Size(unsigned long window, int& width, int& height) const;
    // 0xRRGGBB of a pixel of a window; 0 outside it.
    unsigned long PixelAt(unsigned long window, int x, int y) const;

    // Keyboard focus back on the host's own key window.
    void FocusHost();
    unsigned long FocusWindow() const;

    // An XEmbed message to the embedded window (data1 only for the notify).
    void SendXEmbed(XEmbed message);
    // XEmbed focus requests the embedded window sent since the last call.
    int TakeFocusRequests();

    void Sync() const;

private:
    Display* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long keyWindow_ = 0;
    unsigned long xembed_ = 0;
};

}  // namespace zelk::test
