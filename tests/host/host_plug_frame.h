// The host's side of a plug-in view: the IPlugFrame it hands to the view,
// answering the Linux run loop from it, and the attach and remove steps of
// a Linux host. A resize request is answered as JUCE does: the host's
// window (when there is one) is resized and the view's onSize is called
// from inside resizeView.
#pragma once

#include <vector>

#include "pluginterfaces/gui/iplugview.h"
#include "tests/host/host_object.h"
#include "tests/host/host_run_loop.h"

namespace zelk::test {

class X11HostWindow;

class HostPlugFrame : public HostObject<Steinberg::IPlugFrame> {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    HostRunLoop& Loop() { return loop_; }
    // Resize requests are applied to this window too (null: none).
    void UseWindow(X11HostWindow* window) { window_ = window; }
    // Sizes beyond these are cut down to them, as a host with a small screen does.
    void LimitSize(int maxWidth, int maxHeight) {
        maxWidth_ = maxWidth;
        maxHeight_ = maxHeight;
    }

    // The host's attach: the platform type checked, the frame handed over,
    // then attached to the parent (an X11 window id).
    Steinberg::tresult Attach(Steinberg::IPlugView* view, void* parent);
    // The host's remove: removed, then the frame taken back.
    Steinberg::tresult Remove();

    const std::vector<Steinberg::ViewRect>& ResizeRequests() const { return requests_; }
    // How deeply resizeView calls were ever nested (1 when never re-entered).
    int DeepestResize() const { return deepest_; }

private:
    HostRunLoop loop_;
    X11HostWindow* window_ = nullptr;
    Steinberg::IPlugView* view_ = nullptr;
    std::vector<Steinberg::ViewRect> requests_;
    int maxWidth_ = 1 << 20;
    int maxHeight_ = 1 << 20;
    int depth_ = 0;
    int deepest_ = 0;
};

}  // namespace zelk::test
