/*
 * Gives views their default behaviour: handlers that decline events, changes that request redraws,
 * and conversion between parent and frame coordinates. Redraw requests climb through parentView,
 * which attached sets and removed clears, so a detached view asks for nothing. The same chain
 * leads to the frame and supplies the offsets for conversion.
 */
#include "sdk/vstgui/cview.h"

#include "sdk/vstgui/cframe.h"
#include "sdk/vstgui/cviewcontainer.h"

namespace VSTGUI {

// The mouse area starts as the whole view but is separate: setViewSize here does not move it.
CView::CView(const CRect& size) : viewSize(size), mouseableArea(size) {}

// parentView and dirty are left out, so a copy starts detached and clean.
CView::CView(const CView& o)
    : CBaseObject(o),
      viewSize(o.viewSize),
      mouseableArea(o.mouseableArea),
      alphaValue(o.alphaValue),
      visible(o.visible),
      mouseEnabled(o.mouseEnabled) {}

CView::~CView() = default;

void CView::draw(CDrawContext*) {}

void CView::drawRect(CDrawContext* context, const CRect&) {
    draw(context);
    setDirty(false);
}

// Tests visible, not isVisible, so a view fading to alpha 0 can still have its old picture erased.
void CView::invalidRect(const CRect& rect) {
    if (parentView && visible) parentView->invalidChildRect(rect);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseCancel() { return kMouseEventNotImplemented; }
void CView::onMouseWheelEvent(MouseWheelEvent&) {}
void CView::onKeyboardEvent(KeyboardEvent&) {}

bool CView::hitTest(const CPoint& where, const CButtonState&) { return mouseableArea.pointInside(where); }

void CView::setVisible(bool state) {
    if (visible == state) return;
    if (!state) {
        // Must come before the flag is cleared, as invalidRect ignores a hidden view; showing uses
        // the reverse order.
        invalid();
        visible = false;
        if (parentView) parentView->onChildHidden(this);
    } else {
        visible = true;
        invalid();
    }
}

void CView::setAlphaValue(float alpha) {
    if (alphaValue == alpha) return;
    alphaValue = alpha;
    invalid();
}

void CView::setViewSize(const CRect& rect, bool doInvalid) {
    if (viewSize == rect) return;
    // Redraws the old place, then the new one, so that no stale image remains.
    if (doInvalid) invalid();
    viewSize = rect;
    if (doInvalid) invalid();
}

CFrame* CView::getFrame() const {
    const CView* v = this;
    while (v->parentView) v = v->parentView;
    // The topmost view need not be a frame; the cast then gives null, as for a detached plain
    // view.
    return dynamic_cast<CFrame*>(const_cast<CView*>(v));
}

bool CView::attached(CViewContainer* parent) {
    parentView = parent;
    return true;
}

bool CView::removed(CViewContainer*) {
    parentView = nullptr;
    return true;
}

CPoint& CView::localToFrame(CPoint& p) const {
    // Adds the offset of each container except the topmost. With containers at (10, 20) and (5, 5)
    // inside the frame, (1, 1) becomes (16, 26).
    for (const CViewContainer* c = parentView; c && c->getParentView(); c = c->getParentView())
        p.offset(c->getViewSize().left, c->getViewSize().top);
    return p;
}

CPoint& CView::frameToLocal(CPoint& p) const {
    for (const CViewContainer* c = parentView; c && c->getParentView(); c = c->getParentView())
        p.offset(-c->getViewSize().left, -c->getViewSize().top);
    return p;
}

CRect& CView::localToFrame(CRect& r) const {
    // Only the corner is converted; the size stays, since the chain applies offsets and no
    // scaling.
    CPoint tl = r.getTopLeft();
    localToFrame(tl);
    return r.moveTo(tl);
}

}  // namespace VSTGUI
