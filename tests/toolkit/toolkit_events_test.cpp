// Mouse, wheel and keyboard routing through a frame, as the widgets and
// the editor rely on it; no X server involved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/vstgui/vstgui.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;

// Logs what reaches it, answers presses with a chosen result.
class LogView : public CView {
public:
    // The log is held by reference and shared between views, so entries from different views form
    // one sequence. It must outlive the views.
    LogView(const CRect& r, std::string n, std::vector<std::string>& log, CMouseEventResult down = kMouseEventHandled)
        : CView(r), name(std::move(n)), events(log), downResult(down) {}
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState& b) override {
        last = p;
        lastButtons = b;
        events.push_back(name + ":down");
        // The answer decides whether the frame goes on to the view beneath and who receives the
        // release. The press is logged either way.
        return downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& p, const CButtonState&) override {
        last = p;
        events.push_back(name + ":moved");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& p, const CButtonState&) override {
        last = p;
        events.push_back(name + ":up");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel() override {
        events.push_back(name + ":cancel");
        return kMouseEventHandled;
    }
    void onMouseWheelEvent(MouseWheelEvent& e) override {
        // The wheel position comes with the event itself, and last keeps it in the same form as
        // the mouse handlers do.
        last = e.mousePosition;
        events.push_back(name + ":wheel");
        if (consumeWheel) e.consumed = true;
    }

    std::string name;
    std::vector<std::string>& events;
    CMouseEventResult downResult;
    bool consumeWheel{true};
    CPoint last;
    CButtonState lastButtons;
};

// Holds a 200 x 100 frame that is never opened on a window. Tests feed it through the platformOn
// calls and read the outcome from the shared log.
class ToolkitEvents : public ::testing::Test {
protected:
    void SetUp() override { frame = new CFrame(CRect(0, 0, 200, 100), nullptr); }
    // Closing ends the frame along with its views. The log is a fixture member and so is still
    // alive at this point. A test that closes the frame itself must put a new one in its place.
    void TearDown() override { frame->close(); }
    // Later views lie above earlier ones, so the order of the add calls is the stacking order the
    // tests depend on. The frame takes over the reference from new, and the returned pointer is
    // good only while something still holds the view.
    LogView* add(const CRect& r, const std::string& name, CMouseEventResult down = kMouseEventHandled) {
        auto* v = new LogView(r, name, log, down);
        frame->addView(v);
        return v;
    }
    CFrame* frame{nullptr};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ToolkitEvents, TheViewThatTookThePressGetsMovesAndReleaseOutsideItself) {
    add(CRect(0, 0, 200, 100), "below");
    LogView* top = add(CRect(10, 10, 50, 50), "top");
    frame->platformOnMouseDown(CPoint(20, 20), kLButton);
    // (150, 90) lies outside top, which ends at 50, and inside below. The move must still go to
    // top because it took the press.
    frame->platformOnMouseMoved(CPoint(150, 90), kLButton);
    EXPECT_EQ(top->last, CPoint(150, 90));
    frame->platformOnMouseUp(CPoint(160, 95), kLButton);
    EXPECT_EQ(log, (Log{"top:down", "top:moved", "top:up"}));
    // Without a press, moves go to the view under the mouse.
    log.clear();
    frame->platformOnMouseMoved(CPoint(150, 90), 0);
    EXPECT_EQ(log, (Log{"below:moved"}));
}

TEST_F(ToolkitEvents, LosingTheCaptureDeliversCancel) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and get
        // the frame and the view as arguments.
        void (*loseCapture)(CFrame*, LogView*);
    };
    // The last row presses again at (190, 90), where there is no view. The second press therefore
    // leaves no entry of its own, just the cancel sent to v.
    const Case cases[] = {
        {"platform cancel", [](CFrame* f, LogView*) { f->platformOnMouseCancel(); }},
        {"view hidden", [](CFrame*, LogView* v) { v->setVisible(false); }},
        {"view removed", [](CFrame* f, LogView* v) { f->removeView(v); }},
        {"press without release", [](CFrame* f, LogView*) { f->platformOnMouseDown(CPoint(190, 90), kLButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        LogView* v = add(CRect(10, 10, 50, 50), "v");
        v->remember();  // outlives a removal
        frame->platformOnMouseDown(CPoint(20, 20), kLButton);
        c.loseCapture(frame, v);
        // This release comes after the capture is lost, so it must not add an up to the log,
        // although the point is inside v.
        frame->platformOnMouseUp(CPoint(20, 20), kLButton);
        EXPECT_EQ(log, (Log{"v:down", "v:cancel"}));
        // In the removal case the view has already left the frame. In the others it has to go now,
        // or it would lie under the view of the next case.
        if (frame->isChild(v)) frame->removeView(v);
        v->forget();
    }
}

// The press is held by a view one level down, so the frame has to notice that the hidden or
// removed container holds it, not just compare its direct children.
TEST_F(ToolkitEvents, HidingOrRemovingAContainerCancelsThePressOfAViewInside) {
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "hidden");
        log.clear();
        auto* panel = new CViewContainer(CRect(0, 0, 100, 100));
        auto* inner = new LogView(CRect(10, 10, 50, 50), "inner", log);
        panel->addView(inner);
        frame->addView(panel);
        frame->platformOnMouseDown(CPoint(20, 20), kLButton);
        if (remove)
            frame->removeView(panel);
        else
            panel->setVisible(false);
        frame->platformOnMouseUp(CPoint(20, 20), kLButton);
        EXPECT_EQ(log, (Log{"inner:down", "inner:cancel"}));
        // In the removed pass the panel went with the frame's reference and must not be touched
        // again. In the hidden pass it is still a child and would stay for the next round.
        if (!remove) frame->removeView(panel);
    }
}

TEST_F(ToolkitEvents, FullyTransparentViewsLetPressesAndTheWheelThrough) {
    add(CRect(0, 0, 200, 100), "below");
    LogView* faded = add(CRect(10, 10, 50, 50), "faded");
    // Alpha 0 makes isVisible false, so the search at (20, 20) passes over faded, although it lies
    // on top, and ends at below.
    faded->setAlphaValue(0.f);
    EXPECT_FALSE(faded->isVisible());
    frame->platformOnMouseDown(CPoint(20, 20), kLButton);
    frame->platformOnMouseUp(CPoint(20, 20), kLButton);
    MouseWheelEvent wheel;
    wheel.mousePosition = CPoint(20, 20);
    wheel.deltaY = 1;
    frame->platformOnMouseWheel(wheel);
    EXPECT_EQ(log, (Log{"below:down", "below:up", "below:wheel"}));
    // Any opacity above 0 takes them again.
    log.clear();
    faded->setAlphaValue(0.1f);
    EXPECT_TRUE(faded->isVisible());
    frame->platformOnMouseDown(CPoint(20, 20), kLButton);
    frame->platformOnMouseUp(CPoint(20, 20), kLButton);
    EXPECT_EQ(log, (Log{"faded:down", "faded:up"}));
}

TEST_F(ToolkitEvents, UnhandledPressesFallThroughToViewsBeneath) {
    struct Case {
        const char* name;
        CMouseEventResult topResult;
        bool topVisible;
        bool topMouseEnabled;
        Log expected;
    };
    // A view that declines has still logged its down, but the up goes to the view that accepted.
    // In the last row top takes the press and wants nothing more, so the release reaches neither
    // top nor below.
    const Case cases[] = {
        {"not handled", kMouseEventNotHandled, true, true, {"top:down", "below:down", "below:up"}},
        {"not implemented", kMouseEventNotImplemented, true, true, {"top:down", "below:down", "below:up"}},
        {"mouse disabled", kMouseEventHandled, true, false, {"below:down", "below:up"}},
        {"invisible", kMouseEventHandled, false, true, {"below:down", "below:up"}},
        {"handled", kMouseEventHandled, true, true, {"top:down", "top:up"}},
        {"handled without moves", kMouseDownEventHandledButDontNeedMovedOrUpEvents, true, true, {"top:down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a new pair of views, so visibility, mouse setting and answer do not carry
        // over from the row before.
        frame->removeAll();
        log.clear();
        add(CRect(0, 0, 100, 100), "below");
        LogView* top = add(CRect(0, 0, 100, 100), "top", c.topResult);
        top->setVisible(c.topVisible);
        top->setMouseEnabled(c.topMouseEnabled);
        frame->platformOnMouseDown(CPoint(30, 30), kLButton);
        frame->platformOnMouseUp(CPoint(30, 30), kLButton);
        EXPECT_EQ(log, c.expected);
    }
}

// Four views test the route at (40, 30): hidden is on top but invisible, elsewhere starts at x
// 150, middle sees the event and passes it on, and bottom consumes it.
TEST_F(ToolkitEvents, WheelGoesTopMostFirstUntilConsumed) {
    LogView* bottom = add(CRect(0, 0, 200, 100), "bottom");
    LogView* middle = add(CRect(0, 0, 100, 100), "middle");
    LogView* hidden = add(CRect(0, 0, 200, 100), "hidden");
    add(CRect(150, 0, 200, 100), "elsewhere");
    hidden->setVisible(false);
    middle->consumeWheel = false;
    MouseWheelEvent e;
    e.mousePosition = CPoint(40, 30);
    e.deltaY = 1;
    frame->platformOnMouseWheel(e);
    EXPECT_TRUE(e.consumed);
    EXPECT_EQ(log, (Log{"middle:wheel", "bottom:wheel"}));
    EXPECT_EQ(bottom->last, CPoint(40, 30));
    log.clear();
    middle->consumeWheel = true;
    // The first event is already marked consumed, so the second round needs a new one.
    MouseWheelEvent e2;
    e2.mousePosition = CPoint(40, 30);
    frame->platformOnMouseWheel(e2);
    EXPECT_EQ(log, (Log{"middle:wheel"}));
}

TEST_F(ToolkitEvents, DoubleClicksAreSynthesisedFromTwoPresses) {
    struct Case {
        const char* name;
        // Counted from the same base as the first press, which comes at 1000, so 1300 means a gap
        // of 300 ms.
        uint64_t secondMs;
        CPoint secondAt;
        uint32_t secondButton;
        bool doubleClick;
    };
    // The interval itself still counts: a gap of exactly kDoubleClickIntervalMs makes a double
    // click and one millisecond more does not. Two units off in both directions is near enough,
    // but kDoubleClickDistance + 1 along x is too far.
    const Case cases[] = {
        {"quick, same place", 1300, {20, 20}, kLButton, true},
        {"at the interval", 1000 + CFrame::kDoubleClickIntervalMs, {20, 20}, kLButton, true},
        {"too slow", 1001 + CFrame::kDoubleClickIntervalMs, {20, 20}, kLButton, false},
        {"moved away", 1100, {20 + CFrame::kDoubleClickDistance + 1, 20}, kLButton, false},
        {"small wobble", 1100, {22, 18}, kLButton, true},
        {"other button", 1100, {20, 20}, kRButton, false},
    };
    LogView* v = add(CRect(0, 0, 200, 100), "v");
    uint64_t base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base += 10000;  // far from the previous case
        frame->platformOnMouseDown(CPoint(20, 20), kLButton, base + 1000);
        frame->platformOnMouseUp(CPoint(20, 20), kLButton);
        // Checked between the presses, because the second press overwrites lastButtons.
        EXPECT_FALSE(v->lastButtons.isDoubleClick());
        frame->platformOnMouseDown(c.secondAt, c.secondButton, base + c.secondMs);
        frame->platformOnMouseUp(c.secondAt, c.secondButton);
        EXPECT_EQ(v->lastButtons.isDoubleClick(), c.doubleClick);
    }
    // A third quick press starts a new pair.
    frame->platformOnMouseDown(CPoint(20, 20), kLButton, 900000);
    // There is no release between these presses, so the pairing depends on the presses alone.
    frame->platformOnMouseDown(CPoint(20, 20), kLButton, 900100);
    EXPECT_TRUE(v->lastButtons.isDoubleClick());
    frame->platformOnMouseDown(CPoint(20, 20), kLButton, 900200);
    EXPECT_FALSE(v->lastButtons.isDoubleClick());
}

TEST_F(ToolkitEvents, ZoomScalesMouseCoordinatesAndNestedViewsSeeTheirOwn) {
    LogView* v = add(CRect(10, 10, 60, 60), "v");
    frame->setZoom(2.0);
    frame->platformOnMouseDown(CPoint(100, 60), kLButton);
    // At zoom 2 the window point (100, 60) becomes (50, 30) in frame units. The view's own origin
    // at (10, 10) is not taken off: a view receives points in its parent's coordinates.
    EXPECT_EQ(v->last, CPoint(50, 30));
    frame->platformOnMouseUp(CPoint(100, 60), kLButton);
    frame->platformOnMouseDown(CPoint(130, 60), kLButton);  // 65 units: outside
    EXPECT_EQ(log, (Log{"v:down", "v:up"}));
    frame->setZoom(1.0);
    auto* box = new CViewContainer(CRect(100, 50, 200, 100));
    frame->addView(box);
    auto* inner = new LogView(CRect(10, 10, 40, 40), "inner", log);
    box->addView(inner);
    // The box starts at (100, 50), so inner receives (120 - 100, 70 - 50) = (20, 20). localToFrame
    // goes the other way and adds the box's origin again.
    frame->platformOnMouseDown(CPoint(120, 70), kLButton);
    EXPECT_EQ(inner->last, CPoint(20, 20));
    CPoint p(20, 20);
    EXPECT_EQ(inner->localToFrame(p), CPoint(120, 70));
}

// Logs its name before it decides on the key, so a hook that consumes Escape shows up in the log
// as well.
class Hook : public IKeyboardHook {
public:
    Hook(std::string n, std::vector<std::string>& l, bool c) : name(std::move(n)), log(l), consume(c) {}
    void onKeyboardEvent(KeyboardEvent& e, CFrame*) override {
        log.push_back(name);
        if (consume && e.virt == VirtualKey::Escape) e.consumed = true;
    }
    std::string name;
    std::vector<std::string>& log;
    bool consume;
};

// Keeps one string for each report: the text of a text field, or the value as a number for any
// other control.
class Recorder : public IControlListener {
public:
    void valueChanged(CControl* c) override {
        auto* edit = dynamic_cast<CTextEdit*>(c);
        reports.push_back(edit ? edit->getText().getString() : std::to_string(c->getValue()));
    }
    std::vector<std::string> reports;
};

// Builds a key event and leaves its type at the default. It returns by value because the frame
// takes the event by reference and marks it consumed.
KeyboardEvent Key(VirtualKey virt, char32_t ch = 0, Modifiers mods = {}) {
    KeyboardEvent e;
    e.virt = virt;
    e.character = ch;
    e.modifiers = mods;
    return e;
}

// Sends one event per code point, not per byte, with no virtual key. Whether the event was
// consumed is not looked at.
void Type(CFrame* frame, const std::u32string& text) {
    for (char32_t ch : text) {
        KeyboardEvent e = Key(VirtualKey::None, ch);
        frame->platformOnKeyboardEvent(e);
    }
}

TEST_F(ToolkitEvents, KeyboardHooksSeeKeysBeforeTheFocusView) {
    Hook first("first", log, true), second("second", log, false);
    // Hooks run in the order they were registered, so the one named second is registered first and
    // logs first. It lets Escape go on to first, which consumes it.
    frame->registerKeyboardHook(&second);
    frame->registerKeyboardHook(&first);
    Recorder r;
    auto* edit = new CTextEdit(CRect(0, 0, 100, 20), &r, 1, "");
    frame->addView(edit);
    edit->takeFocus();
    EXPECT_EQ(frame->getFocusView(), edit);
    KeyboardEvent esc = Key(VirtualKey::Escape);
    frame->platformOnKeyboardEvent(esc);
    EXPECT_TRUE(esc.consumed);
    EXPECT_EQ(log, (Log{"second", "first"}));
    EXPECT_TRUE(edit->isTextEditing()) << "a consumed key never reaches the field";
    frame->unregisterKeyboardHook(&first);
    KeyboardEvent a = Key(VirtualKey::None, U'a');
    frame->platformOnKeyboardEvent(a);
    EXPECT_TRUE(a.consumed);
    EXPECT_EQ(edit->getText().getString(), "a");
    // With first gone, just one more entry appears. The remaining hook does not consume the a, so
    // the key goes on to the field.
    EXPECT_EQ(log, (Log{"second", "first", "second"}));
    KeyboardEvent up = Key(VirtualKey::Up);
    frame->platformOnKeyboardEvent(up);
    EXPECT_FALSE(up.consumed) << "a single-line field leaves Up to others";
}

TEST_F(ToolkitEvents, TextFieldTypesUtf8AndReportsWhenTheEditEnds) {
    Recorder r;
    auto* edit = new CTextEdit(CRect(10, 10, 150, 40), &r, 5011, "");
    frame->addView(edit);
    add(CRect(0, 60, 200, 100), "button");
    // The click alone gives the field the focus; the test makes no takeFocus call.
    frame->platformOnMouseDown(CPoint(20, 20), kLButton);
    frame->platformOnMouseUp(CPoint(20, 20), kLButton);
    ASSERT_EQ(frame->getFocusView(), edit);
    Type(frame, U"h\u00E9llo \u2192");
    // The text is UTF-8: the accented letter takes two bytes and the arrow three, ten bytes for
    // eight characters.
    EXPECT_EQ(edit->getText().getString(), "h\xC3\xA9llo \xE2\x86\x92");
    KeyboardEvent back = Key(VirtualKey::Back);
    frame->platformOnKeyboardEvent(back);  // removes the whole arrow
    EXPECT_EQ(edit->getText().getString(), "h\xC3\xA9llo ");
    // Six characters are left with the caret behind the last one, the space. Five steps left put
    // it after the h, at byte 1.
    for (int i = 0; i < 5; ++i) {
        KeyboardEvent left = Key(VirtualKey::Left);
        frame->platformOnKeyboardEvent(left);
    }
    Modifiers shift;
    shift.add(ModifierKey::Shift);
    KeyboardEvent sel = Key(VirtualKey::Right, 0, shift);
    frame->platformOnKeyboardEvent(sel);  // selects the two-byte character
    // The selection is counted in bytes, so one step over the two-byte letter runs from 1 to 3.
    // The e typed next replaces both bytes.
    EXPECT_EQ(edit->getSelection(), (std::pair<size_t, size_t>{1, 3}));
    Type(frame, U"e");
    EXPECT_EQ(edit->getText().getString(), "hello ");
    EXPECT_TRUE(r.reports.empty()) << "no report while typing";
    // A press elsewhere ends the edit before that view acts.
    frame->platformOnMouseDown(CPoint(20, 80), kLButton);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(r.reports, (std::vector<std::string>{"hello "}));
    EXPECT_EQ(log.back(), "button:down");
    frame->platformOnMouseUp(CPoint(20, 80), kLButton);
}

TEST_F(ToolkitEvents, TextFieldFocusRules) {
    Recorder r;
    auto* edit = new CTextEdit(CRect(10, 10, 150, 40), &r, 5011, "Name");
    frame->addView(edit);
    // Return ends the edit and reports once, even with a second looseFocus.
    edit->takeFocus();
    KeyboardEvent ret = Key(VirtualKey::Return);
    frame->platformOnKeyboardEvent(ret);
    EXPECT_TRUE(edit->wasReturnPressed());
    // The edit has already ended with Return, so there is nothing left to report and the count
    // stays at one.
    edit->looseFocus();
    EXPECT_EQ(r.reports, (std::vector<std::string>{"Name"}));
    // Clearing the frame's focus ends the edit the same way.
    edit->takeFocus();
    frame->setFocusView(nullptr);
    edit->looseFocus();
    EXPECT_EQ(r.reports.size(), 2u);
    // Hiding the field ends the edit.
    edit->takeFocus();
    edit->setVisible(false);
    EXPECT_FALSE(edit->isTextEditing());
    EXPECT_EQ(r.reports.size(), 3u);
    // Immediate mode reports every change.
    edit->setVisible(true);
    edit->setImmediateTextChange(true);
    edit->takeFocus();
    Type(frame, U"!?");
    // The three plain names come from the three edits ended above. The last two were sent while
    // typing, one per character, and show that the caret starts behind the existing text.
    EXPECT_EQ(r.reports, (std::vector<std::string>{"Name", "Name", "Name", "Name!", "Name!?"}));
    // Closing the frame ends nothing that would report.
    const size_t before = r.reports.size();
    // The field is still being edited here, which is the state in which a report could slip out.
    // The field may be gone after this, so just the recorder is read.
    frame->close();
    // TearDown closes whatever frame points to, so it needs a live one.
    frame = new CFrame(CRect(0, 0, 10, 10), nullptr);
    EXPECT_EQ(r.reports.size(), before);
}

TEST_F(ToolkitEvents, ControlValueIsClampedAndNotifiedOnlyOnRequest) {
    Recorder r;
    auto* c = new CControl(CRect(0, 0, 10, 10), &r, 42);
    frame->addView(c);
    c->setMin(-12);
    c->setMax(12);
    // With the range -12 to 12, 20 comes back as 12, and normalized that is (12 + 12) / 24 = 1.
    // Setting the value tells the listener nothing; the call to valueChanged does.
    c->setValue(20);
    EXPECT_EQ(c->getValue(), 12.f);
    EXPECT_TRUE(r.reports.empty());
    c->valueChanged();
    EXPECT_EQ(r.reports.size(), 1u);
    EXPECT_FLOAT_EQ(c->getValueNormalized(), 1.f);
    EXPECT_EQ(c->getTag(), 42);
}

TEST_F(ToolkitEvents, InvalidationCollectsDirtyAreasInFrameUnits) {
    auto* box = new CViewContainer(CRect(100, 50, 200, 100));
    frame->addView(box);
    auto* inner = new CView(CRect(10, 10, 20, 20));
    box->addView(inner);
    COffscreenSurface image(200, 100);
    // Adding the views has marked areas dirty. This first pass clears them, so the lists below
    // hold just what the later changes cause.
    frame->renderDirtyTo(image);
    EXPECT_FALSE(frame->hasDirtyRects());
    inner->setDirty();
    std::vector<CRect> drawn;
    frame->renderDirtyTo(image, &drawn);
    // The box's origin is added to the view's rectangle: 10 to 20 becomes 110 to 120 across and 60
    // to 70 down.
    EXPECT_EQ(drawn, (std::vector<CRect>{CRect(110, 60, 120, 70)}));
    // The view no longer draws, but what lies behind it must, so its old rectangle has to become
    // dirty although the view is now invisible.
    inner->setVisible(false);
    drawn.clear();
    frame->renderDirtyTo(image, &drawn);
    EXPECT_EQ(drawn, (std::vector<CRect>{CRect(110, 60, 120, 70)})) << "hiding redraws the place";
}

TEST(ToolkitGeometry, RectanglesHoldTheirLeftAndTopEdgesOnly) {
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool inside;
    };
    // Left 10 and top 20 belong to the rectangle, right 30 and bottom 40 do not, so a point on the
    // edge shared by two neighbours falls in just one of them.
    for (const Case& c : {Case{{10, 20}, true}, Case{{29.99, 39.99}, true}, Case{{30, 25}, false},
                          Case{{15, 40}, false}, Case{{9.99, 25}, false}}) {
        EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    CRect disjoint = r;
    EXPECT_TRUE(disjoint.bound(CRect(50, 50, 60, 60)).isEmpty());
    CRect grown = r;
    // An empty rectangle adds nothing. If it counted as a point at the origin, the result would
    // stretch to (0, 0).
    EXPECT_EQ(grown.unite(CRect()), r);
    // The centre of r is (20, 30), and half of 4 x 2 to either side gives 18 to 22 and 29 to 31.
    EXPECT_EQ(CRect(0, 0, 4, 2).centerInside(r), CRect(18, 29, 22, 31));
    // Rounding goes outwards so that the area stays covered: 0.4 and 0.6 go down to 0, 9.2 and 9.8
    // go up to 10.
    EXPECT_EQ(CRect(0.4, 0.6, 9.2, 9.8).makeIntegral(), CRect(0, 0, 10, 10));
}

}  // namespace
}  // namespace zelk::test
