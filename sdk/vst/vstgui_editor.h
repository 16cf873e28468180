// The editor base: an IPlugView on the SDK's EditorView that shows a
// toolkit CFrame in the host's X11 window, drives the toolkit from the
// host's run loop and hands the host's keys to the frame.
#pragma once

#include <optional>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "sdk/vstgui/cframe.h"
#include "sdk/vstgui/runloop.h"

namespace Steinberg::Vst {

class VSTGUIEditor : public EditorView, public VSTGUI::VSTGUIEditorInterface {
public:
    explicit VSTGUIEditor(EditController* controller, ViewRect* size = nullptr);
    ~VSTGUIEditor() override;

    // Create the frame in parent / release it.
    virtual bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& platformType) = 0;
    virtual void PLUGIN_API close() = 0;

    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) SMTG_OVERRIDE;
    tresult PLUGIN_API attached(void* parent, FIDString type) SMTG_OVERRIDE;
    tresult PLUGIN_API removed() SMTG_OVERRIDE;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) SMTG_OVERRIDE;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) SMTG_OVERRIDE;
    tresult PLUGIN_API setFrame(IPlugFrame* frame) SMTG_OVERRIDE;

    IPlugFrame* getPlugFrame() const { return plugFrame; }

    // Asks the host for a new view size (the plug frame's resizeView). Hosts
    // answer with onSize, some from inside resizeView, and what onSize sets
    // off may ask again: a request made while one is under way is sent once
    // the outer one has returned, so the two never recurse. kResultFalse
    // without a plug frame.
    tresult requestResize(const ViewRect& size);
    bool isResizeRequestUnderWay() const { return resizing; }

    // A host key (VST 3 virtual key codes and modifiers) as a toolkit event.
    static VSTGUI::KeyboardEvent keyboardEventFromHost(char16 key, int16 keyCode, int16 modifiers, bool down);
    // The toolkit run loop that forwards to a host's Linux::IRunLoop (one reference for the caller).
    static VSTGUI::X11::IRunLoop* wrapHostRunLoop(Linux::IRunLoop* hostLoop);

private:
    tresult dispatchKey(char16 key, int16 keyCode, int16 modifiers, bool down);

    VSTGUI::SharedPointer<VSTGUI::X11::IRunLoop> runLoop;
    bool resizing{false};
    std::optional<ViewRect> pendingResize;
};

}  // namespace Steinberg::Vst
