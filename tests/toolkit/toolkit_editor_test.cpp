// Timers on the toolkit's run loop, and the editor base on a stand-in host:
// its run loop registered while attached, host keys reaching the frame.
#include <gtest/gtest.h>

#include <vector>

#include "sdk/vst/vstgui_editor.h"
#include "sdk/vstgui/vstgui.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace Steinberg;

// Drives a timer from a loop fired by hand, then attaches an editor to a host whose objects live
// on the stack. HostFrame hands out its HostLoop through queryInterface, the editor base picks it
// up during attached, and the timer made in Editor::open lands in HostLoop::timers, where tick
// fires it. Host keys go through onKeyDown and onKeyUp to the hook that Editor registers on its
// frame. The current run loop is shared static state, so a test that sets one or attaches an
// editor must clear it or call removed before its loop goes out of scope.
TEST(ToolkitTimer, FiresFromTheRunLoopUntilStopped) {
    X11::RunLoop::set(nullptr);
    int ticks = 0;
    auto idle = VSTGUI::owned(new CVSTGUITimer([&](CVSTGUITimer*) { ++ticks; }, 33, true));
    EXPECT_FALSE(idle->isRunning()) << "no run loop, no timer";
    auto loop = makeOwned<TestRunLoop>();
    X11::RunLoop::set(loop);
    EXPECT_TRUE(idle->start());
    ASSERT_EQ(loop->timers.size(), 1u);
    EXPECT_EQ(loop->timers[0].intervalMs, 33u);
    loop->fireAllTimers();
    loop->fireAllTimers();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(idle->setFireTime(50));
    EXPECT_EQ(loop->timers.at(0).intervalMs, 50u);
    idle->stop();
    loop->fireAllTimers();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(loop->timers.empty());
    // A callback may stop and release its own timer.
    auto* self = new CVSTGUITimer(
        [&](CVSTGUITimer* t) {
            ++ticks;
            t->stop();
            t->forget();
        },
        10);
    ASSERT_TRUE(self->isRunning());
    loop->fireAllTimers();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(loop->timers.empty());
    X11::RunLoop::set(nullptr);
}

// Plain reference counting for the stand-in host objects.
template <class I>
class HostObject : public I {
public:
    // A match returns from inside the macro with a reference added, so the lines after the two
    // macros run only for an unknown interface.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
        QUERY_INTERFACE(iid, obj, FUnknown::iid, I)
        QUERY_INTERFACE(iid, obj, I::iid, I)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override { return --refs; }  // lives on the stack
    // Starts at 1 for the test that owns the object, so a count back at 1 means that what was
    // taken has been given back.
    uint32 refs{1};
};

// Keeps registrations in plain lists the tests can read. A timer entry holds a reference to its
// handler, an event handler entry does not.
class HostLoop : public HostObject<Linux::IRunLoop> {
public:
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* h, Linux::FileDescriptor) override {
        handlers.push_back(h);
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* h) override {
        std::erase(handlers, h);
        return kResultTrue;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* h, Linux::TimerInterval ms) override {
        h->addRef();
        timers.push_back({h, ms});
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* h) override {
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (it->first != h) continue;
            // Gives back the reference taken in registerTimer. The return must follow the erase
            // directly, because erasing invalidates the iterator the loop would step on.
            it->first->release();
            timers.erase(it);
            return kResultTrue;
        }
        return kResultFalse;
    }
    void tick() {
        // A handler may unregister itself from inside onTimer, which would upset a loop running
        // over the list itself, so the round goes over a copy.
        auto copy = timers;
        for (auto& t : copy) t.first->onTimer();
    }
    std::vector<Linux::IEventHandler*> handlers;
    std::vector<std::pair<Linux::ITimerHandler*, Linux::TimerInterval>> timers;
};

class HostFrame : public HostObject<IPlugFrame> {
public:
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
        // The run loop is an object of its own, so the reference is counted on loop and not on the
        // frame. That lets the tests find a leaked loop reference in host.loop.refs.
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
            loop.addRef();
            *obj = static_cast<Linux::IRunLoop*>(&loop);
            return kResultTrue;
        }
        return HostObject<IPlugFrame>::queryInterface(iid, obj);
    }
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect* r) override {
        resized = *r;
        return kResultTrue;
    }
    HostLoop loop;
    ViewRect resized;
};

class Editor : public Vst::VSTGUIEditor, public IKeyboardHook {
public:
    Editor() : VSTGUIEditor(nullptr) {}
    // The parent is ignored and the frame is never opened on it, which is why the tests can pass a
    // made-up handle such as 0x42. A refused open returns before anything is created.
    bool PLUGIN_API open(void*, const PlatformType&) override {
        ++opens;
        if (!openSucceeds) return false;
        frame = new CFrame(CRect(0, 0, 100, 100), this);
        frame->registerKeyboardHook(this);
        // Registers with whatever run loop is current at this moment, so the editor base must have
        // set the host's loop before it calls open.
        timer = new CVSTGUITimer([this](CVSTGUITimer*) { ++ticks; }, 33);
        return true;
    }
    // Both parts are checked and then nulled, so close can run with nothing open or a second time.
    // The closes counter still goes up.
    void PLUGIN_API close() override {
        ++closes;
        if (timer) {
            timer->stop();
            timer->forget();
            timer = nullptr;
        }
        if (frame) {
            frame->unregisterKeyboardHook(this);
            frame->close();
            frame = nullptr;
        }
    }
    void onKeyboardEvent(KeyboardEvent& e, CFrame*) override {
        // The copy is stored before consumed is set, so keys also holds the events the hook leaves
        // to others.
        keys.push_back(e);
        if (e.type == EventType::KeyDown && e.virt == VirtualKey::Escape && e.modifiers.empty()) e.consumed = true;
    }
    bool openSucceeds{true};
    int opens{0}, closes{0}, ticks{0};
    CVSTGUITimer* timer{nullptr};
    std::vector<KeyboardEvent> keys;
};

TEST(EditorBase, AttachedRunsOnTheHostLoopAndRemovedLetsGo) {
    HostFrame host;
    Editor editor;
    editor.setFrame(&host);
    EXPECT_EQ(editor.isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(editor.isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    // The unsupported type has to be turned away before open is reached, hence opens still at 0.
    EXPECT_EQ(editor.attached(reinterpret_cast<void*>(0x42), kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(editor.opens, 0);
    ASSERT_EQ(editor.attached(reinterpret_cast<void*>(0x42), kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_EQ(host.loop.timers.size(), 1u);
    EXPECT_EQ(host.loop.timers[0].second, 33u);
    host.loop.tick();
    host.loop.tick();
    EXPECT_EQ(editor.ticks, 2);
    EXPECT_EQ(editor.removed(), kResultOk);
    EXPECT_EQ(editor.closes, 1);
    EXPECT_TRUE(host.loop.timers.empty());
    EXPECT_EQ(X11::RunLoop::get(), nullptr);
    EXPECT_EQ(host.loop.refs, 1u) << "every reference to the host loop given back";
}

TEST(EditorBase, FailedOpenLeavesNothingRegistered) {
    HostFrame host;
    Editor editor;
    editor.openSucceeds = false;
    editor.setFrame(&host);
    // No removed follows a refused attach, so attached itself has to take the run loop down again
    // and return its reference.
    EXPECT_EQ(editor.attached(reinterpret_cast<void*>(0x42), kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(X11::RunLoop::get(), nullptr);
    EXPECT_EQ(host.loop.refs, 1u);
}

TEST(EditorBase, HostKeysReachTheFrameHooks) {
    struct Case {
        int16 keyCode;
        char16 key;
        int16 modifiers;
        VirtualKey virt;
        char32_t character;
        bool shift;
    };
    // A row carries a key code or a character. Code 14 with modifiers 1 becomes Down with Shift,
    // while u'a' with code 0 becomes a character with no virtual key.
    const Case cases[] = {
        {6, 0, 0, VirtualKey::Escape, 0, false}, {4, 0, 0, VirtualKey::Return, 0, false},
        {19, 0, 0, VirtualKey::Enter, 0, false}, {12, 0, 0, VirtualKey::Up, 0, false},
        {14, 0, 1, VirtualKey::Down, 0, true},   {0, u'a', 1, VirtualKey::None, U'a', true},
    };
    for (const Case& c : cases) {
        const KeyboardEvent e = Vst::VSTGUIEditor::keyboardEventFromHost(c.key, c.keyCode, c.modifiers, true);
        EXPECT_EQ(e.virt, c.virt) << c.keyCode;
        EXPECT_EQ(e.character, c.character);
        EXPECT_EQ(e.modifiers.has(ModifierKey::Shift), c.shift);
    }
    HostFrame host;
    Editor editor;
    editor.setFrame(&host);
    ASSERT_EQ(editor.attached(reinterpret_cast<void*>(0x42), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(editor.onKeyDown(0, 6, 0), kResultTrue);
    EXPECT_EQ(editor.onKeyDown(0, 6, 1), kResultFalse) << "with Shift the hook leaves it";
    EXPECT_EQ(editor.onKeyUp(0, 6, 0), kResultFalse);
    ASSERT_EQ(editor.keys.size(), 3u);
    EXPECT_EQ(editor.keys[2].type, EventType::KeyUp);
    editor.removed();
    EXPECT_EQ(editor.onKeyDown(0, 6, 0), kResultFalse) << "no frame, no keys";
}

}  // namespace
}  // namespace zelk::test
