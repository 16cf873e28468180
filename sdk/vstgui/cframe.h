// The root of a view tree: opens as a child window of the host's window,
// scales drawing and mouse coordinates by its zoom, keeps the keyboard focus
// and the keyboard hooks, collects what needs redrawing, and renders into an
// off-screen image with no window at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sdk/vstgui/coffscreen.h"
#include "sdk/vstgui/cviewcontainer.h"

namespace VSTGUI {

class CFrame;

enum class PlatformType : int32_t {
    kHWND,
    kWindowRef,
    kNSView,
    kUIView,
    kHWNDTopLevel,
    kX11EmbedWindowID,
    kDefaultNative
};

// What an editor offers its frame; the editor owns the frame pointer.
class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual CFrame* getFrame() const { return frame; }
    virtual void beginEdit(int32_t) {}
    virtual void endEdit(int32_t) {}

protected:
    CFrame* frame{nullptr};
};

// The window a frame is shown in (X11 on Linux).
class IPlatformWindow {
public:
    virtual ~IPlatformWindow() = default;
    virtual void setSize(int width, int height) = 0;
    // Cheap when the window has the focus already.
    virtual void takeKeyboardFocus() = 0;
    // True while the window hands events to the frame.
    virtual bool isDispatching() const = 0;
};

class CFrame : public CViewContainer {
public:
    // The double-click rule X11 does not provide: same button, same place.
    static constexpr uint64_t kDoubleClickIntervalMs = 400;
    static constexpr double kDoubleClickDistance = 4.0;  // pixels

    CFrame(const CRect& size, VSTGUIEditorInterface* editor);

    // Makes the window that open shows the frame in, at the zoomed size in
    // pixels; null when it cannot. Tests put an off-screen window in place of
    // the X11 one (offscreen_window.h); an empty maker brings the X11 one back.
    using WindowMaker =
        std::function<std::unique_ptr<IPlatformWindow>(CFrame* frame, void* parent, int width, int height)>;
    static void setWindowMakerForTesting(WindowMaker maker);

    // parent is the X11 window id; false when no window could be made.
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative);
    // Removes every view, closes the window and releases the caller's reference.
    void close();
    bool isOpen() const { return window != nullptr; }
    IPlatformWindow* getPlatformWindow() const { return window.get(); }
    VSTGUIEditorInterface* getEditor() const { return editor; }

    bool setZoom(double zoom);
    double getZoom() const { return zoom; }
    // Unzoomed size of the frame.
    bool setSize(CCoord width, CCoord height);

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);

    void invalid() override { invalidRect(getViewSize()); }
    void invalidRect(const CRect& rect) override;
    bool hasDirtyRects();

    // Events from the platform or a test, in window pixels (the zoom applied).
    // A press also takes the keyboard focus to the window: many hosts pass no
    // keys on, so without it the keys the editor needs would never arrive.
    CMouseEventResult platformOnMouseDown(const CPoint& pixel, CButtonState buttons, uint64_t timeMs = 0);
    CMouseEventResult platformOnMouseMoved(const CPoint& pixel, const CButtonState& buttons);
    CMouseEventResult platformOnMouseUp(const CPoint& pixel, const CButtonState& buttons);
    CMouseEventResult platformOnMouseCancel();
    void platformOnMouseWheel(MouseWheelEvent& event);
    void platformOnKeyboardEvent(KeyboardEvent& event);

    // Draws the whole frame at the given pixels per unit.
    void renderTo(COffscreenSurface& target, double scale);
    // Draws what was invalidated at the frame's zoom; the pixel rectangles
    // drawn go to drawn. False when nothing needed drawing.
    bool renderDirtyTo(COffscreenSurface& target, std::vector<CRect>* drawn = nullptr);

    // Called by containers.
    void onViewRemoved(CView* view);
    void onViewHidden(CView* view);

private:
    ~CFrame() override;
    bool isAncestorOrSelf(const CView* ancestor, const CView* view) const;
    CPoint toUnits(const CPoint& pixel) const { return {pixel.x / zoom, pixel.y / zoom}; }
    void drawArea(CDrawContext& context, const CRect& area);

    struct LastPress {
        uint32_t button{0};
        uint64_t timeMs{0};
        CPoint pixel;
        bool valid{false};
    };

    VSTGUIEditorInterface* editor;
    double zoom{1.0};
    CView* focusView{nullptr};
    std::vector<IKeyboardHook*> keyboardHooks;
    std::vector<CRect> dirtyRects;
    LastPress lastPress;
    std::unique_ptr<IPlatformWindow> window;
    // A window closed from inside its own event handling goes with the frame.
    std::unique_ptr<IPlatformWindow> closedWindow;
};

}  // namespace VSTGUI
