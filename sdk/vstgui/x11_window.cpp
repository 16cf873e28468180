#include "sdk/vstgui/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <array>

#include "sdk/vstgui/runloop.h"

namespace VSTGUI::X11 {
namespace {

constexpr uint64_t kRedrawIntervalMs = 16;

// The XEmbed messages the window sends or answers.
enum XEmbedMessage : long {
    kXEmbedEmbeddedNotify = 0,
    kXEmbedRequestFocus = 3,
    kXEmbedFocusIn = 4,
    kXEmbedFocusOut = 5,
};

struct KeyMapping {
    KeySym keysym;
    VirtualKey virt;
};
constexpr std::array kKeyMappings{
    KeyMapping{XK_BackSpace, VirtualKey::Back},   KeyMapping{XK_Tab, VirtualKey::Tab},
    KeyMapping{XK_Return, VirtualKey::Return},    KeyMapping{XK_KP_Enter, VirtualKey::Enter},
    KeyMapping{XK_Escape, VirtualKey::Escape},    KeyMapping{XK_space, VirtualKey::Space},
    KeyMapping{XK_End, VirtualKey::End},          KeyMapping{XK_Home, VirtualKey::Home},
    KeyMapping{XK_Left, VirtualKey::Left},        KeyMapping{XK_Up, VirtualKey::Up},
    KeyMapping{XK_Right, VirtualKey::Right},      KeyMapping{XK_Down, VirtualKey::Down},
    KeyMapping{XK_Page_Up, VirtualKey::PageUp},   KeyMapping{XK_Page_Down, VirtualKey::PageDown},
    KeyMapping{XK_Insert, VirtualKey::Insert},    KeyMapping{XK_Delete, VirtualKey::Delete},
    KeyMapping{XK_KP_Up, VirtualKey::Up},         KeyMapping{XK_KP_Down, VirtualKey::Down},
    KeyMapping{XK_KP_Left, VirtualKey::Left},     KeyMapping{XK_KP_Right, VirtualKey::Right},
    KeyMapping{XK_KP_Delete, VirtualKey::Delete}, KeyMapping{XK_F1, VirtualKey::F1},
};

// Xlib's default error handler ends the process; errors are noted instead.
int lastError = 0;
int recordError(Display*, XErrorEvent* e) {
    lastError = e->error_code;
    return 0;
}
class ErrorTrap {
public:
    ErrorTrap() : previous(XSetErrorHandler(recordError)) { lastError = 0; }
    ~ErrorTrap() { XSetErrorHandler(previous); }
    bool failed(Display* d) {
        XSync(d, False);
        return lastError != 0;
    }

private:
    XErrorHandler previous;
};

Modifiers modifiersFromState(unsigned state) {
    Modifiers m;
    if (state & ShiftMask) m.add(ModifierKey::Shift);
    if (state & ControlMask) m.add(ModifierKey::Control);
    if (state & Mod1Mask) m.add(ModifierKey::Alt);
    if (state & Mod4Mask) m.add(ModifierKey::Super);
    return m;
}

uint32_t modifierButtons(unsigned state) {
    uint32_t b = 0;
    if (state & ShiftMask) b |= kShift;
    if (state & ControlMask) b |= kControl;
    if (state & Mod1Mask) b |= kAlt;
    return b;
}

uint32_t heldButtons(unsigned state) {
    uint32_t b = modifierButtons(state);
    if (state & Button1Mask) b |= kLButton;
    if (state & Button2Mask) b |= kMButton;
    if (state & Button3Mask) b |= kRButton;
    return b;
}

uint32_t buttonFromNumber(unsigned button) {
    switch (button) {
        case Button1:
            return kLButton;
        case Button2:
            return kMButton;
        case Button3:
            return kRButton;
        default:
            return 0;
    }
}

class X11Window final : public IPlatformWindow, private IEventHandler, private ITimerHandler {
public:
    X11Window(CFrame* f, Display* d, ::Window w, ::Window p, int width, int height, IRunLoop* loop)
        : frame(f), display(d), window(w), parent(p), runLoop(loop) {
        // The window shares its parent's visual, which need not be the screen's default.
        XWindowAttributes attributes;
        const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
        visual = known ? attributes.visual : DefaultVisual(display, DefaultScreen(display));
        depth = known ? attributes.depth : DefaultDepth(display, DefaultScreen(display));
        directBlit = SharesImageLayout(display, visual, depth);
        if (directBlit) gc = XCreateGC(display, window, 0, nullptr);
        xembed = XInternAtom(display, "_XEMBED", False);
        runLoop->remember();
        makeSurfaces(width, height);
        runLoop->registerEventHandler(ConnectionNumber(display), this);
        runLoop->registerTimer(kRedrawIntervalMs, this);
    }

    ~X11Window() override {
        runLoop->unregisterTimer(this);
        runLoop->unregisterEventHandler(this);
        if (windowSurface) {
            // cairo keeps per-display resources until its device is finished.
            cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(windowSurface));
            cairo_surface_flush(windowSurface);
            cairo_device_flush(device);
            XSync(display, False);
            cairo_surface_destroy(windowSurface);
            back.reset();  // may hold a copy of itself on the display
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
        destroyImage();
        back.reset();
        if (gc) XFreeGC(display, gc);
        ErrorTrap trap;
        XDestroyWindow(display, window);
        trap.failed(display);
        XCloseDisplay(display);
        runLoop->forget();
    }

    void setSize(int width, int height) override {
        width = std::max(width, 1);
        height = std::max(height, 1);
        if (width == back->getWidth() && height == back->getHeight()) return;
        // Sizes the host reported before this request are out of date.
        ownResizeSerial = NextRequest(display);
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        resizeSurfaces(width, height);
    }

    bool isDispatching() const override { return dispatching; }

    void takeKeyboardFocus() override {
        if (focused) return;
        // An XEmbed embedder is asked as well, so that it knows where its focus is.
        if (embedder) sendXEmbed(embedder, kXEmbedRequestFocus);
        setInputFocus(window);
    }

private:
    // With the common 32-bit true-colour layout the back buffer's pixels go to
    // the window as they are (XPutImage); otherwise through cairo's xlib surface.
    static bool SharesImageLayout(Display* d, Visual* v, int depth) {
        return (depth == 24 || depth == 32) && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
               v->blue_mask == 0xFF && ImageByteOrder(d) == LSBFirst;
    }

    void makeSurfaces(int width, int height) {
        back = std::make_unique<COffscreenSurface>(width, height);
        cairo_surface_t* s = back->getSurface();
        if (directBlit) {
            image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(s)),
                                 static_cast<unsigned>(back->getWidth()), static_cast<unsigned>(back->getHeight()), 32,
                                 cairo_image_surface_get_stride(s));
            if (image) return;
            directBlit = false;
        }
        windowSurface = cairo_xlib_surface_create(display, window, visual, back->getWidth(), back->getHeight());
    }

    // The window's size changed (by us or by the host): the back buffer
    // follows it, and what lies beyond the frame shows its background.
    void resizeSurfaces(int width, int height) {
        if (width == back->getWidth() && height == back->getHeight()) return;
        if (windowSurface) cairo_surface_destroy(windowSurface);
        windowSurface = nullptr;
        destroyImage();
        makeSurfaces(width, height);
        CColor background = frame->getBackgroundColor();
        background.alpha = 255;
        back->clear(background);
        frame->invalid();
    }

    void setInputFocus(::Window target) {
        ErrorTrap trap;  // refused while the window is not viewable
        // CurrentTime: a stored event time may lie before the host's last focus
        // change, and the server would ignore the request.
        XSetInputFocus(display, target, RevertToParent, CurrentTime);
        trap.failed(display);
    }

    void sendXEmbed(::Window to, long message) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = xembed;
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        e.xclient.data.l[1] = message;
        ErrorTrap trap;  // the embedder may be gone already
        XSendEvent(display, to, False, NoEventMask, &e);
        trap.failed(display);
    }

    void destroyImage() {
        if (!image) return;
        image->data = nullptr;  // the back buffer owns the pixels
        XDestroyImage(image);
        image = nullptr;
    }

    void syncWindow() {
        if (windowSurface) cairo_surface_flush(windowSurface);
    }

    void onEvent() override {
        ErrorTrap trap;
        // The frame may be closed by what an event sets off; it and this window
        // then go when the last reference below is released.
        CFrame* f = frame;
        f->remember();
        dispatching = true;
        while (f->isOpen() && XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            handle(e);
        }
        if (f->isOpen()) flush();
        dispatching = false;
        f->forget();
    }

    void onTimer() override { flush(); }

    void handle(XEvent& e);
    void handleButton(const XButtonEvent& b, bool press);
    void handleKey(XKeyEvent& k, bool press);
    void handleConfigure(XEvent& e);
    void handleFocus(const XFocusChangeEvent& f, bool in);
    void handleXEmbed(const XClientMessageEvent& m);

    void blit(const CRect& px) {
        if (image) {
            const int x = std::max(0, static_cast<int>(px.left)), y = std::max(0, static_cast<int>(px.top));
            const int r = std::min(back->getWidth(), static_cast<int>(px.right));
            const int b = std::min(back->getHeight(), static_cast<int>(px.bottom));
            if (r <= x || b <= y) return;
            cairo_surface_flush(back->getSurface());
            XPutImage(display, window, gc, image, x, y, x, y, static_cast<unsigned>(r - x),
                      static_cast<unsigned>(b - y));
            return;
        }
        cairo_t* cr = cairo_create(windowSurface);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, back->getSurface(), 0, 0);
        cairo_rectangle(cr, px.left, px.top, px.getWidth(), px.getHeight());
        cairo_fill(cr);
        cairo_destroy(cr);
    }

    void flush() {
        std::vector<CRect> rects;
        if (!frame->renderDirtyTo(*back, &rects)) return;
        for (const CRect& r : rects) blit(r);
        syncWindow();
        XFlush(display);
    }

    CFrame* frame;
    Display* display;
    ::Window window;
    ::Window parent;
    IRunLoop* runLoop;
    Visual* visual{nullptr};
    std::unique_ptr<COffscreenSurface> back;
    cairo_surface_t* windowSurface{nullptr};
    int depth{24};
    bool directBlit{false};
    XImage* image{nullptr};
    GC gc{nullptr};
    bool dispatching{false};
    Atom xembed{0};
    ::Window embedder{0};  // set once an XEmbed embedder has introduced itself
    bool focused{false};
    unsigned long ownResizeSerial{0};
};

void X11Window::handle(XEvent& e) {
    switch (e.type) {
        case Expose:
            blit(CRect(e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height));
            syncWindow();
            break;
        case ButtonPress:
            handleButton(e.xbutton, true);
            break;
        case ButtonRelease:
            handleButton(e.xbutton, false);
            break;
        case MotionNotify: {
            // Only the newest position of a burst matters.
            while (XCheckTypedWindowEvent(display, window, MotionNotify, &e)) {
            }
            frame->platformOnMouseMoved(CPoint(e.xmotion.x, e.xmotion.y), heldButtons(e.xmotion.state));
            break;
        }
        case LeaveNotify:
            // Another client grabbed the pointer in the middle of a press, or the
            // press's grab ended without a release (the window became unviewable).
            if (e.xcrossing.mode == NotifyGrab || e.xcrossing.mode == NotifyUngrab) frame->platformOnMouseCancel();
            break;
        case KeyPress:
            handleKey(e.xkey, true);
            break;
        case KeyRelease:
            handleKey(e.xkey, false);
            break;
        case ConfigureNotify:
            handleConfigure(e);
            break;
        case UnmapNotify:
            frame->platformOnMouseCancel();
            break;
        case FocusIn:
            handleFocus(e.xfocus, true);
            break;
        case FocusOut:
            handleFocus(e.xfocus, false);
            break;
        case ClientMessage:
            if (e.xclient.message_type == xembed && e.xclient.format == 32) handleXEmbed(e.xclient);
            break;
        default:
            break;
    }
}

// Embedding hosts size the window themselves (to their own bounds, or on
// each allocation of their widget).
void X11Window::handleConfigure(XEvent& e) {
    while (XCheckTypedWindowEvent(display, window, ConfigureNotify, &e)) {
    }
    if (e.xconfigure.window != window || e.xconfigure.serial < ownResizeSerial) return;
    resizeSurfaces(std::max(e.xconfigure.width, 1), std::max(e.xconfigure.height, 1));
}

void X11Window::handleFocus(const XFocusChangeEvent& f, bool in) {
    if (f.detail == NotifyPointer) return;  // keys follow the pointer; the focus itself stays elsewhere
    focused = in;
    // A press whose window lost the keyboard (to another window or a grab) ends.
    if (!in) frame->platformOnMouseCancel();
}

void X11Window::handleXEmbed(const XClientMessageEvent& m) {
    switch (m.data.l[1]) {
        case kXEmbedEmbeddedNotify:
            embedder = static_cast<::Window>(m.data.l[3]);
            break;
        // The embedder's focus moved to us: take the keys ourselves, since
        // not every embedder forwards them.
        case kXEmbedFocusIn:
            setInputFocus(window);
            break;
        // It moved on inside the host: give the keys back to the embedder.
        case kXEmbedFocusOut:
            if (focused) setInputFocus(embedder ? embedder : parent);
            break;
        default:
            break;
    }
}

void X11Window::handleButton(const XButtonEvent& b, bool press) {
    if (b.button >= 4 && b.button <= 7) {
        if (!press) return;
        MouseWheelEvent wheel;
        wheel.mousePosition = CPoint(b.x, b.y);
        wheel.modifiers = modifiersFromState(b.state);
        if (b.button == 4) wheel.deltaY = 1;
        if (b.button == 5) wheel.deltaY = -1;
        if (b.button == 6) wheel.deltaX = -1;
        if (b.button == 7) wheel.deltaX = 1;
        frame->platformOnMouseWheel(wheel);
        return;
    }
    const uint32_t button = buttonFromNumber(b.button);
    if (!button) return;
    const CButtonState state(button | modifierButtons(b.state));
    if (press)
        frame->platformOnMouseDown(CPoint(b.x, b.y), state, static_cast<uint64_t>(b.time));
    else
        frame->platformOnMouseUp(CPoint(b.x, b.y), state);
}

void X11Window::handleKey(XKeyEvent& k, bool press) {
    char buffer[16];
    KeySym keysym = NoSymbol;
    XLookupString(&k, buffer, sizeof(buffer), &keysym, nullptr);
    KeyboardEvent event;
    event.type = press ? EventType::KeyDown : EventType::KeyUp;
    event.virt = virtualKeyFromKeysym(keysym);
    event.character = characterFromKeysym(keysym);
    event.modifiers = modifiersFromState(k.state);
    frame->platformOnKeyboardEvent(event);
}

}  // namespace

VirtualKey virtualKeyFromKeysym(unsigned long keysym) {
    for (const auto& m : kKeyMappings)
        if (m.keysym == keysym) return m.virt;
    return VirtualKey{};  // X11 defines None as a macro
}

char32_t characterFromKeysym(unsigned long keysym) {
    if (keysym >= 0x20 && keysym <= 0x7E) return static_cast<char32_t>(keysym);
    if (keysym >= 0xA0 && keysym <= 0xFF) return static_cast<char32_t>(keysym);  // Latin-1
    if ((keysym & 0xFF000000UL) == 0x01000000UL) return static_cast<char32_t>(keysym & 0x00FFFFFFUL);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return U'0' + static_cast<char32_t>(keysym - XK_KP_0);
    return 0;
}

std::unique_ptr<IPlatformWindow> createWindow(CFrame* frame, uintptr_t parent, int width, int height) {
    IRunLoop* loop = RunLoop::get();
    if (!loop || !parent) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    ErrorTrap trap;
    const ::Window window =
        XCreateSimpleWindow(display, static_cast<::Window>(parent), 0, 0, static_cast<unsigned>(std::max(width, 1)),
                            static_cast<unsigned>(std::max(height, 1)), 0, 0, 0);
    if (trap.failed(display)) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSelectInput(display, window,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                     KeyReleaseMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask);
    // Hosts that embed with the XEmbed protocol read this before they show us.
    const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
    const long info[2] = {0, 1};  // protocol version 0, mapped
    XChangeProperty(display, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XMapWindow(display, window);
    if (trap.failed(display)) {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<X11Window>(frame, display, window, static_cast<::Window>(parent), width, height, loop);
}

}  // namespace VSTGUI::X11
