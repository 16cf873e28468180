/*
 * Runs a view tree inside a platform window: scales it by zoom, feeds it input and repaints what
 * changed. Mouse positions arrive in pixels and reach the views in units; keys go to the hooks
 * first, then to the focus view. Invalidated areas collect in dirtyRects, in units, until
 * renderDirtyTo takes them and draws them on an offscreen surface. Handlers may close the frame or
 * move the focus, so their callers allow for both.
 */
#include "sdk/vstgui/cframe.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/x11_window.h"

namespace VSTGUI {
namespace {

constexpr size_t kMaxDirtyRects = 24;  // beyond this one union is cheaper

CFrame::WindowMaker& windowMaker() {
    static CFrame::WindowMaker maker;
    return maker;
}

}  // namespace

void CFrame::setWindowMakerForTesting(WindowMaker maker) { windowMaker() = std::move(maker); }

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* e) : CViewContainer(size), editor(e) {}

CFrame::~CFrame() = default;

bool CFrame::open(void* parent, PlatformType type) {
    if (window) return true;
    if (type != PlatformType::kX11EmbedWindowID && type != PlatformType::kDefaultNative) return false;
    const int width = static_cast<int>(std::lround(getWidth() * zoom));
    const int height = static_cast<int>(std::lround(getHeight() * zoom));
    // Without a maker set, a real X11 window is created. parent carries a window id as its value
    // and is never followed as a pointer.
    window = windowMaker() ? windowMaker()(this, parent, width, height)
                           : X11::createWindow(this, reinterpret_cast<uintptr_t>(parent), width, height);
    if (!window) return false;
    invalid();
    return true;
}

void CFrame::close() {
    // Closing reports nothing to listeners: the focus is dropped quietly.
    focusView = nullptr;
    cancelCapture();
    keyboardHooks.clear();
    // Closed from inside one of its own events, the window object is still running, so it moves to
    // closedWindow and the reset below destroys nothing.
    if (window && window->isDispatching()) closedWindow = std::move(window);
    window.reset();
    removeAll(true);
    // Gives up a reference and may delete the frame, so it comes last.
    forget();
}

bool CFrame::setZoom(double z) {
    // Written this way round to reject NaN along with zero and negative values.
    if (!(z > 0)) return false;
    if (z == zoom) return true;
    zoom = z;
    // The view size stays in units and only the window changes: 301 units at zoom 1.5 make 451.5,
    // rounded to 452 pixels.
    if (window)
        window->setSize(static_cast<int>(std::lround(getWidth() * zoom)),
                        static_cast<int>(std::lround(getHeight() * zoom)));
    invalid();
    return true;
}

bool CFrame::setSize(CCoord width, CCoord height) {
    if (width <= 0 || height <= 0) return false;
    CRect r = getViewSize();
    r.setWidth(width).setHeight(height);
    setViewSize(r, false);
    setMouseableArea(r);
    if (window)
        window->setSize(static_cast<int>(std::lround(width * zoom)), static_cast<int>(std::lround(height * zoom)));
    invalid();
    return true;
}

void CFrame::setFocusView(CView* view) {
    if (view == focusView) return;
    CView* old = focusView;
    // Set before the callbacks, so they see the new focus. If looseFocus picks a third view, the
    // inner call completes that change and the check below ends this one.
    focusView = view;
    if (old) old->looseFocus();
    if (focusView != view) return;  // the old view moved the focus itself
    if (view) {
        if (window) window->takeKeyboardFocus();
        view->takeFocus();
    }
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook) {
    if (hook && std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) == keyboardHooks.end())
        keyboardHooks.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook) { std::erase(keyboardHooks, hook); }

void CFrame::invalidRect(const CRect& rect) {
    CRect r = rect;
    r.bound(getViewSize());
    if (r.isEmpty()) return;
    // Grows the first rectangle that overlaps. The result may overlap others, which only means
    // drawing some pixels twice.
    for (CRect& d : dirtyRects) {
        if (d.rectOverlap(r)) {
            d.unite(r);
            return;
        }
    }
    // With 24 stored and a new one overlapping none, all 25 become one rectangle.
    if (dirtyRects.size() >= kMaxDirtyRects) {
        for (const CRect& d : dirtyRects) r.unite(d);
        dirtyRects.clear();
    }
    dirtyRects.push_back(r);
}

bool CFrame::hasDirtyRects() {
    invalidDirtyViews();
    return !dirtyRects.empty();
}

CMouseEventResult CFrame::platformOnMouseDown(const CPoint& pixel, CButtonState buttons, uint64_t timeMs) {
    const uint32_t button = buttons.getButtonState();
    // Skipped for a press without a time or already marked double. Of three quick presses on one
    // spot, the second is marked double and the third is plain again. Comparing the times first
    // keeps the unsigned difference from wrapping.
    if (timeMs != 0 && !buttons.isDoubleClick()) {
        const bool repeat = lastPress.valid && lastPress.button == button && timeMs >= lastPress.timeMs &&
                            timeMs - lastPress.timeMs <= kDoubleClickIntervalMs &&
                            std::abs(pixel.x - lastPress.pixel.x) <= kDoubleClickDistance &&
                            std::abs(pixel.y - lastPress.pixel.y) <= kDoubleClickDistance;
        if (repeat) {
            buttons |= kDoubleClick;
            lastPress.valid = false;  // a third press starts over
        } else {
            lastPress = {button, timeMs, pixel, true};
        }
    }
    if (window) window->takeKeyboardFocus();
    CPoint where = toUnits(pixel);
    // Focus is dropped before the press is handed out, so a handler can still set a new one.
    if (focusView) {
        CRect focusRect = focusView->getViewSize();
        focusView->localToFrame(focusRect);
        if (!focusRect.pointInside(where)) setFocusView(nullptr);
    }
    remember();  // a handler may close the frame
    const CMouseEventResult r = CViewContainer::onMouseDown(where, buttons);
    // The frame may be gone after this, so the result is already in a local.
    forget();
    return r;
}

CMouseEventResult CFrame::platformOnMouseMoved(const CPoint& pixel, const CButtonState& buttons) {
    CPoint where = toUnits(pixel);
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(const CPoint& pixel, const CButtonState& buttons) {
    CPoint where = toUnits(pixel);
    remember();
    const CMouseEventResult r = CViewContainer::onMouseUp(where, buttons);
    forget();
    return r;
}

CMouseEventResult CFrame::platformOnMouseCancel() { return CViewContainer::onMouseCancel(); }

void CFrame::platformOnMouseWheel(MouseWheelEvent& event) {
    const CPoint pixel = event.mousePosition;
    event.mousePosition = toUnits(pixel);
    CViewContainer::onMouseWheelEvent(event);
    event.mousePosition = pixel;
}

void CFrame::platformOnKeyboardEvent(KeyboardEvent& event) {
    remember();
    // Hooks may come and go during the loop, so it walks a copy. The look-up skips a hook removed
    // meanwhile, whose pointer may be stale; one added now waits for the next event.
    const std::vector<IKeyboardHook*> hooks = keyboardHooks;
    for (IKeyboardHook* hook : hooks) {
        if (event.consumed) break;
        if (std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) != keyboardHooks.end())
            hook->onKeyboardEvent(event, this);
    }
    if (!event.consumed && focusView) focusView->onKeyboardEvent(event);
    forget();
}

bool CFrame::isAncestorOrSelf(const CView* ancestor, const CView* view) const {
    for (const CView* v = view; v; v = v->getParentView())
        if (v == ancestor) return true;
    return false;
}

void CFrame::onViewRemoved(CView* view) {
    if (focusView && isAncestorOrSelf(view, focusView)) setFocusView(nullptr);
}

void CFrame::onViewHidden(CView* view) { onViewRemoved(view); }

void CFrame::drawArea(CDrawContext& context, const CRect& area) {
    context.setClipLimit(area);
    drawRect(&context, area);
}

// Draws the whole frame without using zoom or dirtyRects: at scale 2, a surface 800 pixels wide
// covers 400 units.
void CFrame::renderTo(COffscreenSurface& target, double scale) {
    target.clear();
    cairo_t* cr = cairo_create(target.getSurface());
    {
        CDrawContext context(cr, CRect(0, 0, target.getWidth() / scale, target.getHeight() / scale), scale);
        CRect all = getViewSize();
        all.bound(context.getSurfaceRect());
        drawArea(context, all);
    }
    // The inner scope has ended the context by now; it must not outlive the cairo context it draws
    // on.
    cairo_destroy(cr);
    cairo_surface_flush(target.getSurface());
}

bool CFrame::renderDirtyTo(COffscreenSurface& target, std::vector<CRect>* drawn) {
    invalidDirtyViews();
    if (dirtyRects.empty()) return false;
    std::vector<CRect> rects;
    rects.swap(dirtyRects);  // views may invalidate again while drawing
    cairo_t* cr = cairo_create(target.getSurface());
    {
        CDrawContext context(cr, CRect(0, 0, target.getWidth() / zoom, target.getHeight() / zoom), zoom);
        for (const CRect& r : rects) {
            // Whole pixels, so anti-aliased edges are drawn afresh, not blended twice.
            CRect px(r.left * zoom, r.top * zoom, r.right * zoom, r.bottom * zoom);
            px.makeIntegral();
            px.bound(CRect(0, 0, target.getWidth(), target.getHeight()));
            if (px.isEmpty()) continue;
            // Clearing needs raw pixel coordinates and no clip; the restore brings back the clip,
            // matrix and operator that context works with.
            cairo_save(cr);
            cairo_reset_clip(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, px.left, px.top, px.getWidth(), px.getHeight());
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill(cr);
            cairo_restore(cr);
            // Divided back from the rounded pixels, so the area drawn matches the area cleared.
            drawArea(context, CRect(px.left / zoom, px.top / zoom, px.right / zoom, px.bottom / zoom));
            if (drawn) drawn->push_back(px);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(target.getSurface());
    return true;
}

}  // namespace VSTGUI
