/*
 * Connects a toolkit editor to a VST 3 host on X11. On attach, the host's run loop is wrapped in a
 * HostRunLoop and made the toolkit's current loop before the subclass opens its frame; removal
 * closes the frame first and then takes the loop away. Small reference-counted handler objects
 * carry the host's descriptor and timer callbacks to the toolkit. Resize requests go out through
 * the plug frame, with nested ones queued, and host keys are translated into toolkit events whose
 * consumed flag becomes the answer to the host.
 */
#include "sdk/vst/vstgui_editor.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Steinberg::Vst {
namespace {

using VSTGUI::VirtualKey;

// VST 3 virtual key codes, 1 = KEY_BACK onwards, in their fixed order.
constexpr std::array kHostKeys{
    VirtualKey::Back,      VirtualKey::Tab,      VirtualKey::Clear,   VirtualKey::Return,   VirtualKey::Pause,
    VirtualKey::Escape,    VirtualKey::Space,    VirtualKey::Next,    VirtualKey::End,      VirtualKey::Home,
    VirtualKey::Left,      VirtualKey::Up,       VirtualKey::Right,   VirtualKey::Down,     VirtualKey::PageUp,
    VirtualKey::PageDown,  VirtualKey::Select,   VirtualKey::Print,   VirtualKey::Enter,    VirtualKey::Snapshot,
    VirtualKey::Insert,    VirtualKey::Delete,   VirtualKey::Help,    VirtualKey::NumPad0,  VirtualKey::NumPad1,
    VirtualKey::NumPad2,   VirtualKey::NumPad3,  VirtualKey::NumPad4, VirtualKey::NumPad5,  VirtualKey::NumPad6,
    VirtualKey::NumPad7,   VirtualKey::NumPad8,  VirtualKey::NumPad9, VirtualKey::Multiply, VirtualKey::Add,
    VirtualKey::Separator, VirtualKey::Subtract, VirtualKey::Decimal, VirtualKey::Divide,   VirtualKey::F1,
};
// A host that keeps answering with another size than asked for is not
// chased for ever.
constexpr int kMaxResizeRounds = 4;

// Position is ignored: (0, 0, 400, 300) and (10, 10, 410, 310) count as the same size.
bool SameSize(const ViewRect& a, const ViewRect& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}

// Bits of the modifiers argument that the host passes with a key.
enum HostModifier : int16 { kHostShift = 1 << 0, kHostAlt = 1 << 1, kHostCommand = 1 << 2, kHostControl = 1 << 3 };

// A Steinberg object with plain reference counting.
template <class Interface>
class HostHandler : public Interface {
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE {
        // QUERY_INTERFACE takes a reference and returns on a match, so the code below it runs for
        // unknown ids only.
        QUERY_INTERFACE(iid, obj, FUnknown::iid, Interface)
        QUERY_INTERFACE(iid, obj, Interface::iid, Interface)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return ++refs; }
    uint32 PLUGIN_API release() SMTG_OVERRIDE {
        // Kept in a local because refs no longer exists after the delete.
        const uint32 left = --refs;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~HostHandler() = default;

private:
    std::atomic<uint32> refs{1};
};

// Passes a host descriptor callback on to one toolkit handler. The descriptor itself is dropped,
// as onEvent takes no argument.
class HostEventHandler final : public HostHandler<Linux::IEventHandler> {
public:
    explicit HostEventHandler(VSTGUI::X11::IEventHandler* t) : target(t) {}
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) SMTG_OVERRIDE { target->onEvent(); }
    // Not owned, and also the key by which HostRunLoop::drop finds this wrapper again. It must
    // stay valid until the handler is unregistered.
    VSTGUI::X11::IEventHandler* target;
};

class HostTimerHandler final : public HostHandler<Linux::ITimerHandler> {
public:
    explicit HostTimerHandler(VSTGUI::X11::ITimerHandler* t) : target(t) {}
    void PLUGIN_API onTimer() SMTG_OVERRIDE { target->onTimer(); }
    VSTGUI::X11::ITimerHandler* target;
};

// The toolkit's run loop on top of the host's.
class HostRunLoop final : public VSTGUI::X11::IRunLoop {
public:
    // Takes a reference of its own, so the caller may release the loop right after construction.
    explicit HostRunLoop(Linux::IRunLoop* loop) : host(loop) { host->addRef(); }
    // Handlers still registered are withdrawn before their release, so the host stops calling
    // them. The host loop is released last because the unregister calls need it.
    ~HostRunLoop() override {
        for (auto* h : events) {
            host->unregisterEventHandler(h);
            h->release();
        }
        for (auto* t : timers) {
            host->unregisterTimer(t);
            t->release();
        }
        host->release();
    }

    bool registerEventHandler(int fd, VSTGUI::X11::IEventHandler* handler) override {
        auto* h = new HostEventHandler(handler);
        // The list takes over the wrapper's initial reference on success; on refusal that
        // reference is released here and nothing is recorded.
        if (host->registerEventHandler(h, fd) != kResultTrue) {
            h->release();
            return false;
        }
        events.push_back(h);
        return true;
    }
    bool unregisterEventHandler(VSTGUI::X11::IEventHandler* handler) override {
        return drop(events, handler, [this](HostEventHandler* h) { host->unregisterEventHandler(h); });
    }
    bool registerTimer(uint64_t intervalMs, VSTGUI::X11::ITimerHandler* handler) override {
        auto* t = new HostTimerHandler(handler);
        if (host->registerTimer(t, intervalMs) != kResultTrue) {
            t->release();
            return false;
        }
        timers.push_back(t);
        return true;
    }
    bool unregisterTimer(VSTGUI::X11::ITimerHandler* handler) override {
        return drop(timers, handler, [this](HostTimerHandler* t) { host->unregisterTimer(t); });
    }

private:
    // Removes the first wrapper for target, so a handler registered for two descriptors needs two
    // calls. The entry leaves the list before the host is called, and the list's reference keeps h
    // alive until the release afterwards. Returns false if nothing matches.
    template <class H, class T, class F>
    static bool drop(std::vector<H*>& list, T* target, F unregister) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->target != target) continue;
            H* h = *it;
            list.erase(it);
            unregister(h);
            h->release();
            return true;
        }
        return false;
    }

    Linux::IRunLoop* host;
    std::vector<HostEventHandler*> events;
    std::vector<HostTimerHandler*> timers;
};

}  // namespace

VSTGUIEditor::VSTGUIEditor(EditController* controller, ViewRect* size) : EditorView(controller, size) {}

VSTGUIEditor::~VSTGUIEditor() = default;

// A null type is answered with kResultFalse, without a string comparison.
tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type) {
    return type && FIDStringsEqual(type, kPlatformTypeX11EmbedWindowID) ? kResultTrue : kResultFalse;
}

VSTGUI::X11::IRunLoop* VSTGUIEditor::wrapHostRunLoop(Linux::IRunLoop* hostLoop) {
    return hostLoop ? new HostRunLoop(hostLoop) : nullptr;
}

// Needs setFrame to have come first if the host's run loop is to be used; without a plug frame the
// window is opened with no loop installed here.
tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type) {
    if (isPlatformTypeSupported(type) != kResultTrue || !parent) return kResultFalse;
    // The host's run loop drives the window's events and every toolkit timer.
    if (plugFrame) {
        Linux::IRunLoop* hostLoop = nullptr;
        if (plugFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&hostLoop)) == kResultTrue &&
            hostLoop) {
            // owned adopts the reference the new wrapper starts with; the plain pointer
            // constructor would add a second one and leak it.
            runLoop = VSTGUI::owned(wrapHostRunLoop(hostLoop));
            // Gives back the reference from queryInterface; the wrapper holds its own.
            hostLoop->release();
            VSTGUI::X11::RunLoop::set(runLoop);
        }
    }
    if (!open(parent, VSTGUI::PlatformType::kX11EmbedWindowID)) {
        // The current loop is shared by the toolkit, so it is cleared only if it is still this
        // editor's and not one that another editor has set since.
        if (runLoop && VSTGUI::X11::RunLoop::get() == runLoop.get()) VSTGUI::X11::RunLoop::set(nullptr);
        runLoop.reset();
        return kResultFalse;
    }
    return EditorView::attached(parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed() {
    // Comes first so that the frame can still unregister its timers and handlers while the loop is
    // in place.
    close();
    if (runLoop && VSTGUI::X11::RunLoop::get() == runLoop.get()) VSTGUI::X11::RunLoop::set(nullptr);
    runLoop.reset();
    return EditorView::removed();
}

tresult PLUGIN_API VSTGUIEditor::setFrame(IPlugFrame* f) {
    plugFrame = f;
    return kResultTrue;
}

// Sends the request and then any request made meanwhile. For example, 800x600 is asked for and
// onSize asks for 800x500: the inner call stores that and returns, and the next round sends it
// unless the view already has that size. The result is that of the last resizeView call.
tresult VSTGUIEditor::requestResize(const ViewRect& size) {
    if (!plugFrame) return kResultFalse;
    if (resizing) {
        // A later nested request replaces an earlier one. kResultTrue here means queued, not
        // granted.
        pendingResize = size;
        return kResultTrue;
    }
    ViewRect next = size;
    tresult result = kResultFalse;
    // plugFrame is tested again in each round because the host may call setFrame with null from
    // inside resizeView.
    for (int round = 0; round < kMaxResizeRounds && plugFrame; ++round) {
        resizing = true;
        result = plugFrame->resizeView(this, &next);
        resizing = false;
        if (!pendingResize) break;
        next = *pendingResize;
        pendingResize.reset();
        if (SameSize(next, rect)) break;  // onSize already brought the view there
    }
    // A request left over after the last round is dropped, so that it cannot surface in a later,
    // unrelated call.
    pendingResize.reset();
    return result;
}

VSTGUI::KeyboardEvent VSTGUIEditor::keyboardEventFromHost(char16 key, int16 keyCode, int16 modifiers, bool down) {
    VSTGUI::KeyboardEvent event;
    event.type = down ? VSTGUI::EventType::KeyDown : VSTGUI::EventType::KeyUp;
    // Code 1 maps to entry 0, Back, and code 40 to the last entry, F1. Codes outside that range
    // leave virt at its default.
    if (keyCode >= 1 && static_cast<size_t>(keyCode) <= kHostKeys.size()) event.virt = kHostKeys[keyCode - 1];
    // Control characters, DEL and surrogates (0xD800 to 0xDFFF) are not passed on as text; half a
    // surrogate pair is no character by itself.
    if (key >= 0x20 && key != 0x7F && (key < 0xD800 || key >= 0xE000)) event.character = key;
    if (modifiers & kHostShift) event.modifiers.add(VSTGUI::ModifierKey::Shift);
    if (modifiers & kHostAlt) event.modifiers.add(VSTGUI::ModifierKey::Alt);
    // Command and Control both arrive as the toolkit's Control.
    if (modifiers & (kHostCommand | kHostControl)) event.modifiers.add(VSTGUI::ModifierKey::Control);
    return event;
}

tresult VSTGUIEditor::dispatchKey(char16 key, int16 keyCode, int16 modifiers, bool down) {
    if (!frame) return kResultFalse;
    VSTGUI::KeyboardEvent event = keyboardEventFromHost(key, keyCode, modifiers, down);
    frame->platformOnKeyboardEvent(event);
    // kResultFalse tells the host that the key was not used here, so it may handle it itself.
    return event.consumed ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyDown(char16 key, int16 keyCode, int16 modifiers) {
    return dispatchKey(key, keyCode, modifiers, true);
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp(char16 key, int16 keyCode, int16 modifiers) {
    return dispatchKey(key, keyCode, modifiers, false);
}

}  // namespace Steinberg::Vst
