/*
 * Plays the host's part for one plug-in view at a time: it hands over itself as the frame, offers
 * the run loop and answers resize requests. Attach comes first, since resizeView refuses a view
 * that is not the current one, and Remove frees the place for another view.
 */
#include "tests/host/host_plug_frame.h"

#include <algorithm>

#include "tests/host/x11_host_window.h"

namespace zelk::test {

using namespace Steinberg;

tresult PLUGIN_API HostPlugFrame::queryInterface(const TUID iid, void** obj) {
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        // The run loop keeps its own reference count, so the new reference is counted there and
        // not on the frame.
        loop_.addRef();
        *obj = static_cast<Linux::IRunLoop*>(&loop_);
        return kResultOk;
    }
    return HostObject<IPlugFrame>::queryInterface(iid, obj);
}

tresult PLUGIN_API HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    if (!view || !newSize || view != view_) return kInvalidArgument;
    // The size is recorded as requested, before the limits cut it down.
    requests_.push_back(*newSize);
    // A view may ask for another size from within onSize, which nests these calls.
    ++depth_;
    deepest_ = std::max(deepest_, depth_);
    ViewRect wanted = *newSize;
    // The origin stays and only the far edge moves: left 10, width 1000 and a limit of 800 give
    // right 810.
    wanted.right = wanted.left + std::min(wanted.getWidth(), maxWidth_);
    wanted.bottom = wanted.top + std::min(wanted.getHeight(), maxHeight_);
    if (window_) window_->Resize(wanted.getWidth(), wanted.getHeight());
    ViewRect current;
    view->getSize(&current);
    // Only a changed size is answered, in the same call stack.
    if (current.getWidth() != wanted.getWidth() || current.getHeight() != wanted.getHeight()) {
        ViewRect answer = wanted;
        view->onSize(&answer);
    }
    --depth_;
    return kResultTrue;
}

tresult HostPlugFrame::Attach(IPlugView* view, void* parent) {
    if (!view || view_) return kInvalidArgument;
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) return kResultFalse;
    // This is set before attached() so that a resize request made inside that call is accepted.
    view_ = view;
    view->setFrame(this);
    const tresult result = view->attached(parent, kPlatformTypeX11EmbedWindowID);
    if (result != kResultOk) {
        // A failed attach is undone, so that Attach can be tried again.
        view->setFrame(nullptr);
        view_ = nullptr;
    }
    return result;
}

tresult HostPlugFrame::Remove() {
    if (!view_) return kResultFalse;
    const tresult result = view_->removed();
    view_->setFrame(nullptr);
    view_ = nullptr;
    return result;
}

}  // namespace zelk::test
