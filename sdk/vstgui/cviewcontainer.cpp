/*
 * Keeps an ordered list of child views and translates between two spaces: calls arrive in the
 * coordinates of the container's parent, are shifted by the corner of its view size, and go on to
 * the children. Drawing walks the list forwards and input walks it backwards, so the view painted
 * last is asked first. The child that handled a press is kept in mouseDownView, which steers later
 * moves, release and cancel until one of them clears it. Handlers may change the list, so the
 * input loops walk a copy, recheck membership and hold a reference around each call.
 */
#include "sdk/vstgui/cviewcontainer.h"

#include <algorithm>

#include "sdk/vstgui/cframe.h"

namespace VSTGUI {
namespace {

// Both results mean the view did not act, so the next one beneath gets its turn; other results end
// the search.
bool passesOn(CMouseEventResult r) { return r == kMouseEventNotHandled || r == kMouseEventNotImplemented; }

}  // namespace

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

// In a destructor this resolves to CViewContainer's own removeAll, not to an override in a derived
// class.
CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) { return addView(view, nullptr); }

bool CViewContainer::addView(CView* view, CView* before) {
    // Refused before anything changes, so on false the reference is still the caller's.
    if (!view || view->isAttached()) return false;
    auto pos = std::find(children.begin(), children.end(), before);
    // A null before appends, and so does one that is not a child, since find then yields end().
    // With children A and B and before == B, the new view is drawn above A and below B.
    children.insert(before ? pos : children.end(), view);
    view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    if (view == mouseDownView) cancelCapture();
    if (CFrame* frame = getFrame()) frame->onViewRemoved(view);
    view->invalid();
    children.erase(it);
    view->removed(this);
    // Drops the reference taken over in addView; with withForget false it passes back to the
    // caller.
    if (withForget) view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget) {
    cancelCapture();
    while (!children.empty()) removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(CView* view) const {
    return std::find(children.begin(), children.end(), view) != children.end();
}

// Looks at direct children only, so a hit in a nested container returns that container. Unlike the
// input loops it does not ask whether the view takes mouse input.
CView* CViewContainer::getViewAt(const CPoint& where) const {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->isVisible() && (*it)->getMouseableArea().pointInside(where)) return *it;
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& c) {
    if (backgroundColor == c) return;
    backgroundColor = c;
    invalid();
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
    const CRect& size = getViewSize();
    if (backgroundColor.alpha > 0) {
        CRect back = size;
        back.bound(updateRect);
        context->setFillColor(backgroundColor);
        context->drawRect(back, kDrawFilled);
    }
    CRect localUpdate = updateRect;
    // For a container at (10, 20), an update of (15, 30)-(50, 60) becomes (5, 10)-(40, 40) for the
    // children.
    localUpdate.offset(-size.left, -size.top);
    const CGraphicsTransform offset = CGraphicsTransform().translate(size.left, size.top);
    CDrawContext::Transform t(*context, offset);
    const CRect outerLimit = context->getClipLimit();
    for (CView* child : children) {
        if (!child->isVisible() || child->getAlphaValue() <= 0.f) continue;
        CRect area = child->getViewSize();
        area.bound(localUpdate);
        if (area.isEmpty()) continue;
        CRect limit = area;
        // Clip limits are kept outside the current transform, so the child's area is transformed
        // first and then cut to what this container itself was allowed to paint.
        context->getCurrentTransform().transform(limit);
        limit.bound(outerLimit);
        context->saveGlobalState();
        // Alpha multiplies down the tree: a child at 0.5 inside a container drawn at 0.5 is
        // painted at 0.25.
        context->setGlobalAlpha(context->getGlobalAlpha() * child->getAlphaValue());
        context->setClipLimit(limit);
        child->drawRect(context, area);
        context->restoreGlobalState();
    }
    context->setClipLimit(outerLimit);
    setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A press without a release in between ends the old capture first.
    cancelCapture();
    const CPoint local = toLocal(where);
    // Iterate over a copy: a handler may add or remove views.
    const std::vector<CView*> order(children.rbegin(), children.rend());
    for (CView* child : order) {
        // isChild must come first: a view that an earlier handler removed may be destroyed
        // already, and only its address may be used.
        if (!isChild(child) || !child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        CPoint p = local;
        child->remember();  // a handler may remove its own view
        const CMouseEventResult r = child->onMouseDown(p, buttons);
        const bool stillChild = isChild(child);
        child->forget();
        if (passesOn(r)) continue;
        // Other handled results end the search without a capture, so later moves go by position
        // and the release reaches no child.
        if (r == kMouseEventHandled && stillChild) mouseDownView = child;
        return r;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CPoint p = toLocal(where);
    // A captured child gets the move wherever the pointer is, with no visibility, enabled or hit
    // test.
    if (mouseDownView) {
        const CMouseEventResult r = mouseDownView->onMouseMoved(p, buttons);
        if (r == kMouseMoveEventHandledButDontNeedMoreEvents) mouseDownView = nullptr;
        return r;
    }
    const std::vector<CView*> order(children.rbegin(), children.rend());
    for (CView* child : order) {
        if (!isChild(child) || !child->isVisible() || !child->getMouseEnabled() || !child->hitTest(p, buttons))
            continue;
        CPoint q = p;
        child->remember();
        const CMouseEventResult r = child->onMouseMoved(q, buttons);
        child->forget();
        if (!passesOn(r)) return r;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!mouseDownView) return kMouseEventNotHandled;
    CView* view = mouseDownView;
    // Cleared before the call, so a handler that removes the view does not set off a cancel for a
    // press that has just ended.
    mouseDownView = nullptr;
    CPoint p = toLocal(where);
    view->remember();  // a handler may remove the view
    const CMouseEventResult r = view->onMouseUp(p, buttons);
    view->forget();
    return r;
}

CMouseEventResult CViewContainer::onMouseCancel() {
    if (!mouseDownView) return kMouseEventNotHandled;
    cancelCapture();
    return kMouseEventHandled;
}

void CViewContainer::cancelCapture() {
    if (!mouseDownView) return;
    CView* view = mouseDownView;
    // Cleared first: a view that removes or hides itself on cancel comes back here and must find
    // no capture left.
    mouseDownView = nullptr;
    view->remember();
    view->onMouseCancel();
    view->forget();
}

void CViewContainer::onMouseWheelEvent(MouseWheelEvent& event) {
    const CPoint saved = event.mousePosition;
    const CPoint local = toLocal(saved);
    const std::vector<CView*> order(children.rbegin(), children.rend());
    for (CView* child : order) {
        if (event.consumed) break;
        if (!isChild(child) || !child->isVisible() || !child->getMouseEnabled() ||
            !child->getMouseableArea().pointInside(local))
            continue;
        // Set anew for each child, in case the previous one changed it.
        event.mousePosition = local;
        child->remember();
        child->onMouseWheelEvent(event);
        child->forget();
    }
    // The caller shares this event and goes on in its own coordinates.
    event.mousePosition = saved;
}

void CViewContainer::invalidChildRect(const CRect& rect) {
    CRect r = rect;
    // The inverse of toLocal: with the container at left 10, a child's left of 5 becomes 15.
    r.offset(getViewSize().left, getViewSize().top);
    invalidRect(r);
}

void CViewContainer::onChildHidden(CView* child) {
    if (child == mouseDownView) cancelCapture();
    if (CFrame* frame = getFrame()) frame->onViewHidden(child);
}

void CViewContainer::invalidDirtyViews() {
    for (CView* child : children) {
        // A hidden branch is skipped whole and keeps its dirty marks.
        if (!child->isVisible()) continue;
        if (auto* c = dynamic_cast<CViewContainer*>(child))
            c->invalidDirtyViews();
        else if (child->isDirty())
            child->invalid();
    }
}

}  // namespace VSTGUI
