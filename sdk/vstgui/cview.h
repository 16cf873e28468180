// The base of every view: its rectangle, mouse area, visibility, opacity,
// redraw state and the event handlers a subclass overrides.
#pragma once

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgeometry.h"
#include "sdk/vstgui/events.h"

namespace VSTGUI {

class CViewContainer;
class CFrame;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    CView(const CView& o);
    ~CView() override;

    // Drawing. Coordinates are those of the parent (the same as getViewSize).
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    void setDirty(bool state = true) { dirty = state; }
    bool isDirty() const { return dirty; }
    virtual void invalid() { invalidRect(viewSize); }
    virtual void invalidRect(const CRect& rect);

    // Mouse. The point is in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual void onMouseWheelEvent(MouseWheelEvent& event);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());

    // Keyboard, for the focus view.
    virtual void onKeyboardEvent(KeyboardEvent& event);
    virtual bool wantsFocus() const { return false; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    virtual void setVisible(bool state);
    // A fully transparent view counts as hidden: presses and the wheel pass it by.
    bool isVisible() const { return visible && alphaValue > 0.f; }
    virtual void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }

    const CRect& getViewSize() const { return viewSize; }
    CRect& getViewSize(CRect& r) const { return r = viewSize; }
    virtual void setViewSize(const CRect& rect, bool doInvalid = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    CRect& getMouseableArea(CRect& r) const { return r = mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CCoord getWidth() const { return viewSize.getWidth(); }
    CCoord getHeight() const { return viewSize.getHeight(); }

    // Parent chain.
    CViewContainer* getParentView() const { return parentView; }
    CFrame* getFrame() const;
    bool isAttached() const { return parentView != nullptr; }
    virtual bool attached(CViewContainer* parent);
    virtual bool removed(CViewContainer* parent);
    // Between this view's parent coordinates and the frame's.
    CPoint& localToFrame(CPoint& p) const;
    CPoint& frameToLocal(CPoint& p) const;
    CRect& localToFrame(CRect& r) const;

    // A copy-constructed view holding one reference; null where not offered.
    virtual CBaseObject* newCopy() const { return nullptr; }

private:
    CRect viewSize;
    CRect mouseableArea;
    CViewContainer* parentView{nullptr};
    float alphaValue{1.f};
    bool visible{true};
    bool mouseEnabled{true};
    bool dirty{false};
};

}  // namespace VSTGUI
