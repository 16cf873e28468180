// A small editor on the toolkit's editor base, for the tests that attach a
// view as a host does: 200 x 100 units on a blue background with a red pad
// that logs what reaches it, a keyboard hook that logs keys (and takes
// Escape), and a zoom that follows the size the host gives. Like the
// product's editor it asks the host for its zoomed size while attaching.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "sdk/vst/vstgui_editor.h"
#include "sdk/vstgui/vstgui.h"

namespace zelk::test {

using namespace VSTGUI;

inline constexpr CColor kSmallEditorBackground{0, 0, 255};
inline constexpr CColor kSmallEditorPad{255, 0, 0};

class LoggingPad : public CView {
public:
    LoggingPad(const CRect& r, std::vector<std::string>& log) : CView(r), events(log) {}
    void draw(CDrawContext* c) override {
        c->setFillColor(kSmallEditorPad);
        c->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState&) override {
        events.push_back("down");
        where = p;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        events.push_back("up");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel() override {
        events.push_back("cancel");
        return kMouseEventHandled;
    }
    void onMouseWheelEvent(MouseWheelEvent& e) override {
        events.push_back("wheel");
        e.consumed = true;
    }
    std::vector<std::string>& events;
    CPoint where;
};

class SmallEditor : public Steinberg::Vst::VSTGUIEditor, public IKeyboardHook {
public:
    static constexpr double kWidth = 200, kHeight = 100;

    // Created at zoom 1; open asks for the wanted zoom.
    explicit SmallEditor(double zoom = 1.0, bool* destroyed = nullptr)
        : VSTGUIEditor(nullptr), wantedZoom(zoom), destroyedFlag(destroyed) {
        rect = ZoomedRect(1.0);
    }
    ~SmallEditor() override {
        if (destroyedFlag) *destroyedFlag = true;
    }

    static Steinberg::ViewRect ZoomedRect(double z) {
        return {0, 0, static_cast<Steinberg::int32>(std::lround(kWidth * z)),
                static_cast<Steinberg::int32>(std::lround(kHeight * z))};
    }

    bool PLUGIN_API open(void* parent, const PlatformType& type) override {
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), this);
        frame->setBackgroundColor(kSmallEditorBackground);
        pad = new LoggingPad(CRect(20, 20, 120, 80), log);
        frame->addView(pad);
        if (!frame->open(parent, type)) {
            frame->close();
            frame = nullptr;
            pad = nullptr;
            return false;
        }
        frame->registerKeyboardHook(this);
        frame->setZoom(rect.getWidth() / kWidth);
        timer = new CVSTGUITimer([this](CVSTGUITimer*) { ++ticks; }, 33);
        requestResize(ZoomedRect(wantedZoom));
        return true;
    }
    void PLUGIN_API close() override {
        if (timer) {
            timer->stop();
            timer->forget();
            timer = nullptr;
        }
        if (!frame) return;
        frame->unregisterKeyboardHook(this);
        frame->close();
        frame = nullptr;
        pad = nullptr;
    }

    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* r) override {
        if (!r) return Steinberg::kInvalidArgument;
        rect = *r;
        sizes.push_back(*r);
        if (frame) frame->setZoom(r->getWidth() / kWidth);
        // An editor that keeps its proportions asks again from inside onSize.
        const auto height = static_cast<Steinberg::int32>(std::lround(r->getWidth() * kHeight / kWidth));
        if (keepProportions && r->getHeight() != height) requestResize({0, 0, r->getWidth(), height});
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultTrue; }

    void onKeyboardEvent(KeyboardEvent& e, CFrame*) override {
        if (e.type == EventType::KeyDown) keys.push_back(e.virt);
        if (e.type == EventType::KeyDown && e.virt == VirtualKey::Escape) e.consumed = true;
    }

    double wantedZoom;
    bool keepProportions{false};
    bool* destroyedFlag;
    LoggingPad* pad{nullptr};
    CVSTGUITimer* timer{nullptr};
    int ticks{0};
    std::vector<std::string> log;
    std::vector<VirtualKey> keys;
    std::vector<Steinberg::ViewRect> sizes;
};

}  // namespace zelk::test
