// A view holding child views in drawing order (later ones on top). It routes
// presses top-most first, lets unhandled ones fall through to the views
// beneath, keeps the view that took a press as the receiver of its moves and
// release, and routes wheel events top-most first until one consumes them.
#pragma once

#include <vector>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cview.h"

namespace VSTGUI {

class CViewContainer : public CView {
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;
    CViewContainer(const CViewContainer&) = delete;
    CViewContainer& operator=(const CViewContainer&) = delete;

    // The container takes over the reference the caller holds.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const { return index < children.size() ? children[index] : nullptr; }
    bool isChild(CView* view) const;
    // The top-most visible view whose mouse area holds the point (container coordinates).
    CView* getViewAt(const CPoint& where) const;

    void setBackgroundColor(const CColor& c);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    void onMouseWheelEvent(MouseWheelEvent& event) override;

    // The child that holds the mouse capture, if any.
    CView* getMouseDownView() const { return mouseDownView; }

    // Called by children.
    virtual void invalidChildRect(const CRect& rect);
    virtual void onChildHidden(CView* child);

    // Invalidates every view marked dirty, down the tree.
    void invalidDirtyViews();

protected:
    void cancelCapture();

private:
    CPoint toLocal(const CPoint& p) const { return {p.x - getViewSize().left, p.y - getViewSize().top}; }

    std::vector<CView*> children;
    CView* mouseDownView{nullptr};
    CColor backgroundColor{0, 0, 0, 0};
};

}  // namespace VSTGUI
