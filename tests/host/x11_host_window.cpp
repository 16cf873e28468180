/*
 * Creates a top-level window with a tiny key window inside it, and finds the embedded plug-in
 * window by listing the children and leaving the key window out. Resizing and XEmbed messages both
 * rely on that lookup of children, which is made afresh at each call. Requests that change
 * something end in XSync, so the server has handled them before the caller looks at the result.
 */
#include "tests/host/x11_host_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace zelk::test {
namespace {

std::vector<::Window> Children(Display* d, ::Window parent) {
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    if (XQueryTree(d, parent, &root, &up, &children, &count) && children) out.assign(children, children + count);
    // Xlib allocates the list, so it is copied out and freed here.
    if (children) XFree(children);
    return out;
}

}  // namespace

X11HostWindow::X11HostWindow(int width, int height) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    const ::Window root = DefaultRootWindow(display_);
    window_ = XCreateSimpleWindow(display_, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                  0, 0x404040);
    // Being a child of window_, the key window appears in its child list and is destroyed along
    // with it.
    keyWindow_ = XCreateSimpleWindow(display_, window_, 0, 0, 1, 1, 0, 0, 0);
    xembed_ = XInternAtom(display_, "_XEMBED", False);
    // X refuses the focus to a window that is not viewable, so both windows are mapped before
    // FocusHost.
    XMapWindow(display_, keyWindow_);
    XMapWindow(display_, window_);
    XSync(display_, False);
    FocusHost();
}

X11HostWindow::~X11HostWindow() {
    if (!display_) return;
    if (window_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

unsigned long X11HostWindow::PlugWindow() const {
    std::vector<::Window> children = Children(display_, window_);
    std::erase(children, keyWindow_);
    // Two or more candidates also give 0, since none could be singled out.
    return children.size() == 1 ? children[0] : 0;
}

void X11HostWindow::Resize(int width, int height) {
    // X rejects a window size of zero, hence the minimum of 1.
    const auto w = static_cast<unsigned>(std::max(width, 1)), h = static_cast<unsigned>(std::max(height, 1));
    XResizeWindow(display_, window_, w, h);
    for (::Window child : Children(display_, window_))
        if (child != keyWindow_) XResizeWindow(display_, child, w, h);
    XSync(display_, False);
}

void X11HostWindow::Size(unsigned long window, int& width, int& height) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

unsigned long X11HostWindow::PixelAt(unsigned long window, int x, int y) const {
    int width = 0, height = 0;
    Size(window, width, height);
    // XGetImage raises an X error for an area outside the window, so such points are turned away
    // first.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Drops whatever lies above the 24 colour bits, such as an alpha byte.
    return p & 0xFFFFFF;
}

void X11HostWindow::FocusHost() {
    XSetInputFocus(display_, keyWindow_, RevertToParent, CurrentTime);
    XSync(display_, False);
}

unsigned long X11HostWindow::FocusWindow() const {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

void X11HostWindow::SendXEmbed(XEmbed message) {
    const ::Window plug = PlugWindow();
    if (!plug) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = plug;
    // XEmbed layout: l[0] time, l[1] message, l[2] detail, l[3] data1, l[4] data2; the fields not
    // set stay zero from e{}.
    e.xclient.message_type = xembed_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = message;
    if (message == kEmbeddedNotify) e.xclient.data.l[3] = static_cast<long>(window_);
    XSendEvent(display_, plug, False, NoEventMask, &e);
    XSync(display_, False);
}

int X11HostWindow::TakeFocusRequests() {
    // Brings requests the server has already sent into the local queue. The loop then removes
    // every ClientMessage, counting only XEmbed focus requests; events of other types stay queued.
    XSync(display_, False);
    int requests = 0;
    XEvent e;
    while (XCheckTypedEvent(display_, ClientMessage, &e))
        if (e.xclient.message_type == xembed_ && e.xclient.data.l[1] == kRequestFocus) ++requests;
    return requests;
}

void X11HostWindow::Sync() const { XSync(display_, False); }

}  // namespace zelk::test
