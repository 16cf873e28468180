// The value controls driven as a user drives them: presses, drags, double
// clicks and wheel notches sent to an off-screen frame in window pixels,
// with what each control reported to its listener.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/h_slider.h"
#include "ui/widgets/knob.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/seg_display.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// Equality over both fields lets a test compare a whole list of reports in one expectation, so an
// extra, missing or misplaced report fails it.
struct Report {
    std::int32_t tag;
    float value;
    bool operator==(const Report&) const = default;
};

// Adds one entry per call, in order and with repeats kept. The value is read from the control
// during the call, so a control that notified before storing its new value would show up here with
// the old number.
class Recorder : public IControlListener {
public:
    void valueChanged(CControl* control) override { reports.push_back({control->getTag(), control->getValue()}); }
    std::vector<float> Values() const {
        std::vector<float> v;
        for (const Report& r : reports) v.push_back(r.value);
        return v;
    }
    std::vector<Report> reports;
};

// One control in a frame at a zoom; events are given in units and sent in pixels.
class Bench {
public:
    // A fresh frame and listener come with each Bench, so neither a held button nor a report from
    // one case reaches the next.
    explicit Bench(double zoom = 1.0) : zoom_(zoom) {
        frame_ = new CFrame(CRect(0, 0, 300, 200), nullptr);
        frame_->setZoom(zoom);
    }
    // Closing the frame releases it along with its views, so it is not deleted here. This body
    // runs before the members are destroyed, which keeps the listener alive while the controls go
    // away.
    ~Bench() { frame_->close(); }
    template <class C>
    C* Add(C* control) {
        // The frame owns the control from here on; the returned pointer is good only as long as
        // the Bench lives.
        frame_->addView(control);
        return control;
    }
    // At zoom 2 the point (31, 42) is sent as pixel (62, 84). A control that measured pixels
    // instead of units would then move twice as far as the tests expect.
    CPoint Px(CPoint units) const { return {units.x * zoom_, units.y * zoom_}; }
    // The time matters where a test wants the frame itself to pair two presses into a
    // double-click; other tests put kDoubleClick into the buttons directly.
    CMouseEventResult Press(CPoint at, std::uint32_t buttons = kLButton, std::uint64_t timeMs = 0) {
        return frame_->platformOnMouseDown(Px(at), CButtonState(buttons), timeMs);
    }
    CMouseEventResult Move(CPoint at, std::uint32_t buttons = kLButton) {
        return frame_->platformOnMouseMoved(Px(at), CButtonState(buttons));
    }
    CMouseEventResult Release(CPoint at) { return frame_->platformOnMouseUp(Px(at), CButtonState(kLButton)); }
    // A press at from, one move to to, and the release there.
    void Drag(CPoint from, CPoint to, std::uint32_t buttons = kLButton) {
        // The whole distance arrives in a single move, so a control is expected to report at most
        // once per drag, however many steps it crosses.
        Press(from, buttons);
        Move(to, buttons);
        Release(to);
    }
    // The result says whether a control took the event, which is separate from whether its value
    // changed: a notch at the limit is still consumed.
    bool Wheel(CPoint at, double delta, bool shift = false, bool precise = false) {
        MouseWheelEvent event;
        event.mousePosition = Px(at);
        event.deltaY = delta;
        if (shift) event.modifiers.add(ModifierKey::Shift);
        if (precise) event.flags |= MouseWheelEvent::PreciseDeltas;
        frame_->platformOnMouseWheel(event);
        return event.consumed;
    }

    Recorder listener;

private:
    double zoom_;
    CFrame* frame_;
};

constexpr CRect kKnobRect(10, 10, 52, 58);
// Horizontally the middle of the rectangle, but 8 units below its vertical middle of 34.
constexpr CPoint kKnobCentre(31, 42);

// The tests rely on a new knob standing at its minimum: on the range -2 to 2, 120 units upwards
// must end at 0.
Knob* MakeKnob(Bench& bench, float minimum, float maximum, std::int32_t tag = 6008) {
    return bench.Add(new Knob(kKnobRect, &bench.listener, tag, minimum, maximum, UiPalette::Accent, "LPF", 11));
}

TEST(ValueControls, KnobDragCrossesTheWholeRangeIn240UnitsAtEveryZoom) {
    struct Case {
        double zoom;
        float minimum, maximum;
        double up;  // units moved upwards (negative: down)
        float expected;
    };
    // The value moves by up * range / 240, rounded to a whole step and clamped. For 1.1 units on 0
    // to 100 that is 0.458, so 0; for 1.3 it is 0.542, so 1. On -12 to 12, 10 units give 10 * 24 /
    // 240 = 1 step, from -12 to -11.
    const Case cases[] =
        {
            {1, 0, 100, 120, 50},    {1, 0, 100, 240, 100}, {1, 0, 100, 300, 100},
            {2, 0, 100, 120, 50},    {1, -2, 2, 120, 0},    {1, -2, 2, 240, 2},
            {1, -50, 50, -500, -50}, {1, 0, 100, 1.1, 0},  // a fine movement below half a step stays put
            {1, 0, 100, 1.3, 1},                           // and just over half a step moves one
            {2, -12, 12, 10, -11},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " range " << c.minimum << ".." << c.maximum << " up "
                                        << c.up);
        Bench bench(c.zoom);
        Knob* knob = MakeKnob(bench, c.minimum, c.maximum);
        bench.Drag(kKnobCentre, CPoint(kKnobCentre.x, kKnobCentre.y - c.up));
        EXPECT_EQ(knob->getValue(), c.expected);
        // A drag that ends at the minimum never left the starting value, so it must be silent.
        // Asking for the last report there would also read from an empty vector.
        if (c.expected == c.minimum)
            EXPECT_TRUE(bench.listener.reports.empty());
        else
            EXPECT_EQ(bench.listener.reports.back(), (Report{6008, c.expected}));
    }
}

TEST(ValueControls, KnobReportsEachWholeStepOnceAndNothingPastItsLimit) {
    Bench bench;
    Knob* knob = MakeKnob(bench, 0, 100);
    // Setting the value from code does not notify: 98 is missing from the reports expected below.
    knob->setValue(98);
    bench.Press(kKnobCentre);
    for (double up = 1; up <= 20; up += 1) bench.Move(CPoint(kKnobCentre.x, kKnobCentre.y - up));
    bench.Release(CPoint(kKnobCentre.x, kKnobCentre.y - 20));
    // 2.4 units a step, rounded: 99 from 1.2 units up, 100 from 3.6; then clamped.
    EXPECT_EQ(bench.listener.Values(), (std::vector<float>{99, 100}));
    // The drag measures from its own start: moving back down returns below the start.
    bench.Press(kKnobCentre);
    // 24 units are 10 steps, counted from the 100 at which this second press began.
    bench.Move(CPoint(kKnobCentre.x, kKnobCentre.y + 24));
    EXPECT_EQ(knob->getValue(), 90);
}

TEST(ValueControls, DoubleClickRestoresTheDefaultAndTheDragGoesOnFromIt) {
    {  // The frame marks a second press within its interval as a double-click.
        Bench bench;
        Knob* knob = MakeKnob(bench, 0, 100);
        knob->setDefaultValue(50);
        knob->setValue(10);
        // Press and release at the same point change nothing, so the first report comes from the
        // second press, 200 ms later.
        bench.Press(kKnobCentre, kLButton, 1000);
        bench.Release(kKnobCentre);
        bench.Press(kKnobCentre, kLButton, 1200);
        EXPECT_EQ(bench.listener.Values(), (std::vector<float>{50}));
        // 10 steps up from the restored 50. Had the drag kept the value from before the
        // double-click, it would end at 20.
        bench.Move(CPoint(kKnobCentre.x, kKnobCentre.y - 24));
        EXPECT_EQ(knob->getValue(), 60);
    }
    {  // At the default already: nothing to report.
        Bench bench;
        Knob* knob = MakeKnob(bench, 0, 100);
        knob->setDefaultValue(50);
        knob->setValue(50);
        bench.Press(kKnobCentre, kLButton | kDoubleClick);
        EXPECT_TRUE(bench.listener.reports.empty());
    }
    {  // Without a default a double-click is an ordinary press.
        Bench bench;
        Knob* knob = MakeKnob(bench, 0, 100);
        knob->setValue(10);
        bench.Press(kKnobCentre, kLButton | kDoubleClick);
        EXPECT_TRUE(bench.listener.reports.empty());
        // The drag starts from the untouched 10, so the same 10 steps end at 20.
        bench.Move(CPoint(kKnobCentre.x, kKnobCentre.y - 24));
        EXPECT_EQ(knob->getValue(), 20);
    }
    {  // The mini knob does the same.
        Bench bench;
        auto* mini = bench.Add(new MiniKnob(CRect(100, 100, 114, 114), &bench.listener, 6203, 0, 100));
        mini->setDefaultValue(100);
        mini->setValue(3);
        bench.Press(CPoint(107, 107), kLButton | kDoubleClick);
        EXPECT_EQ(bench.listener.reports, (std::vector<Report>{{6203, 100}}));
    }
}

// A refused press or notch must return "not handled" and report nothing; the single expectation at
// the end covers the knob and the mini knob together.
TEST(ValueControls, OnlyTheLeftButtonOfAnEnabledKnobTakesThePress) {
    Bench bench;
    Knob* knob = MakeKnob(bench, 0, 100);
    EXPECT_EQ(bench.Press(kKnobCentre, kRButton), kMouseEventNotHandled);
    knob->setDisabled(true, 0.35);
    EXPECT_EQ(bench.Press(kKnobCentre), kMouseEventNotHandled);
    EXPECT_FALSE(bench.Wheel(kKnobCentre, 1));
    // Enabling the knob again restores the mouse at once, and the refused presses leave nothing
    // behind that would block this one.
    knob->setDisabled(false, 0.35);
    EXPECT_EQ(bench.Press(kKnobCentre), kMouseEventHandled);
    EXPECT_EQ(bench.Release(kKnobCentre), kMouseEventHandled);
    auto* mini = bench.Add(new MiniKnob(CRect(100, 100, 114, 114), &bench.listener, 6200, 0, 100));
    mini->setDisabled(true);
    EXPECT_EQ(bench.Press(CPoint(107, 107)), kMouseEventNotHandled);
    EXPECT_FALSE(bench.Wheel(CPoint(107, 107), 1));
    EXPECT_TRUE(bench.listener.reports.empty());
}

TEST(ValueControls, WheelStepsCarryTheirRemainderBetweenNotches) {
    struct Case {
        const char* name;
        bool shift, precise;
        double delta;
        int notches;
        std::vector<float> reported;
    };
    // A plain notch is range / 48, so three on a range of 100 add up to 2.083, 4.167 and 6.25, and
    // the whole parts are reported. With Shift it is range / 144: the first notch reaches only
    // 0.694 and reports nothing, the next two pass 1 and 2.
    const Case cases[] = {
        {"plain", false, false, 1, 3, {2, 4, 6}},
        {"Shift: 100/144 of a step a notch", true, false, 1, 3, {1, 2}},
        {"precise delta 3 is one notch", false, true, 3, 1, {2}},
        {"down from the minimum", false, false, -1, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        MakeKnob(bench, 0, 100);
        // Each notch must be consumed, including the Shift notch that yields no whole step and
        // those that push against the minimum.
        for (int i = 0; i < c.notches; ++i) EXPECT_TRUE(bench.Wheel(kKnobCentre, c.delta, c.shift, c.precise));
        EXPECT_EQ(bench.listener.Values(), c.reported);
    }
    Bench bench;
    Knob* knob = MakeKnob(bench, 0, 100);
    EXPECT_FALSE(bench.Wheel(kKnobCentre, 0));  // no vertical movement: left for others
    knob->setValue(50);
    bench.Wheel(kKnobCentre, 1);   // 2.083: 52, carry 0.083
    bench.Wheel(kKnobCentre, -1);  // -2.0: 50, carry 0.083 again
    EXPECT_EQ(bench.listener.Values(), (std::vector<float>{52, 50}));
}

TEST(ValueControls, SliderFollowsThePointerOverItsWholeWidth) {
    Bench bench(2.0);
    auto* slider = bench.Add(new HSlider(CRect(20, 20, 220, 32.8), &bench.listener, 6100));
    // The rectangle passed in covers the track alone; the control makes its own view taller to fit
    // the ruler below it.
    EXPECT_DOUBLE_EQ(slider->getViewSize().getHeight(), 12.8 + HSlider::kRulerHeight);
    // The value is the pointer's share of the width times 1000: x = 120 lies 100 units into a
    // track of 200, giving 500.
    bench.Press(CPoint(120, 26));
    EXPECT_EQ(slider->getValue(), 500);
    bench.Move(CPoint(70.03, 40));  // below the track, still dragging: 0.25015 of the width
    EXPECT_EQ(slider->getValue(), 250);
    // Once the press is held, positions outside the view still count and are clamped to the ends,
    // 0 on the left and 1000 on the right.
    bench.Move(CPoint(-40, 26));
    EXPECT_EQ(slider->getValue(), 0);
    bench.Move(CPoint(400, 26));
    EXPECT_EQ(slider->getValue(), 1000);
    bench.Release(CPoint(400, 26));
    EXPECT_EQ(bench.listener.Values(), (std::vector<float>{500, 250, 0, 1000}));
    EXPECT_EQ(bench.Press(CPoint(120, 26), kRButton), kMouseEventNotHandled);
}

// A notch is 1000 / 48 = 20.833. The first gives 20 and carries 0.833; the second adds up to
// 21.667, so it moves 21 and lands on 41. Dimming changes neither the wheel nor the mouse.
TEST(ValueControls, SliderWheelStepsByTwentiethsEvenWhileDimmed) {
    Bench bench;
    auto* slider = bench.Add(new HSlider(CRect(20, 20, 220, 32.8), &bench.listener, 6102));
    slider->setDimmed(true);
    EXPECT_TRUE(bench.Wheel(CPoint(100, 26), 1));  // 20.833
    EXPECT_TRUE(bench.Wheel(CPoint(100, 26), 1));  // 20.833 + 0.833
    EXPECT_EQ(bench.listener.Values(), (std::vector<float>{20, 41}));
    bench.Press(CPoint(20, 26));  // dimmed still takes the mouse
    EXPECT_EQ(slider->getValue(), 0);
}

TEST(ValueControls, SegmentDisplayStepsOncePerElevenUnits) {
    struct Case {
        double up;
        float expected;
    };
    // Distance / 11 is rounded to whole steps from the starting 1: 5 units give 0.45 and stay, 6
    // give 0.55 and reach 2, 17 give 1.55 and reach 3. The last two cases run into the limits 16
    // and 1.
    for (const Case c : {Case{5, 1}, Case{6, 2}, Case{17, 3}, Case{1000, 16}, Case{-30, 1}}) {
        SCOPED_TRACE(c.up);
        Bench bench;
        auto* display = bench.Add(new SegDisplay(CRect(20, 50, 68, 85), &bench.listener, 2020, 1, 16, true));
        bench.Drag(CPoint(40, 60), CPoint(40, 60 - c.up));
        EXPECT_EQ(display->getValue(), c.expected);
        // Even the jump from 1 to 16 is one report, since it happens within one move.
        EXPECT_EQ(bench.listener.reports.size(), c.expected == 1 ? 0u : 1u);
    }
    Bench bench;
    auto* display = bench.Add(new SegDisplay(CRect(20, 50, 47.2, 74.6), &bench.listener, 2021, 1, 99, false));
    EXPECT_TRUE(bench.Wheel(CPoint(30, 60), 1));  // 98/48: two steps
    EXPECT_EQ(display->getValue(), 3);
    display->setDisabled(true);
    EXPECT_FALSE(bench.Wheel(CPoint(30, 60), 1));
    EXPECT_EQ(bench.Press(CPoint(30, 60)), kMouseEventNotHandled);
    EXPECT_EQ(bench.listener.Values(), (std::vector<float>{3}));
}

TEST(ValueControls, MasterMiniKnobMovesFourStepsPerUnit) {
    Bench bench;
    auto* master = bench.Add(new MiniKnob(CRect(100, 10, 116, 26), &bench.listener, 5008, 0, 1000));
    master->setValue(500);
    // One unit is 1000 / 240 = 4.17 steps, rounded to 4.
    bench.Drag(CPoint(108, 18), CPoint(108, 17));
    EXPECT_EQ(master->getValue(), 504);
    // Only the whole part, 6, is applied to the 504 left by the drag.
    EXPECT_TRUE(bench.Wheel(CPoint(108, 18), 1, true));  // 1000/144 = 6.94
    EXPECT_EQ(master->getValue(), 510);
}

TEST(ValueControls, SettersKeepTheirStateAsTheEditorSetsIt) {
    Bench bench;
    Knob* knob = MakeKnob(bench, 0, 100);
    // This is the opacity before any call to setDisabled.
    EXPECT_DOUBLE_EQ(knob->disabledOpacity(), 0.35);
    knob->setDisabled(true, 0.5);
    knob->setDisabled(true, 0.2);  // flag unchanged: the opacity stays
    EXPECT_DOUBLE_EQ(knob->disabledOpacity(), 0.5);
    // A tick count of 0 is raised to 2.
    EXPECT_EQ(Knob(kKnobRect, nullptr, 1, 0, 1, UiPalette::Accent, "", 0).tickCount(), 2);
    // The copy must carry the state set since construction, here the disabled flag, as well as the
    // constructor's label.
    std::unique_ptr<CBaseObject> copy(knob->newCopy());
    auto* copied = dynamic_cast<Knob*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isDisabled());
    EXPECT_EQ(copied->label(), "LPF");
    SegDisplay display(CRect(0, 0, 48, 35), nullptr, 2020, 1, 127, true);
    display.setValue(5);
    // 5 is padded to two digits, while 100 below shows all three of its own.
    EXPECT_EQ(display.text(), "05");
    display.setValue(100);
    EXPECT_EQ(display.text(), "100");
}

}  // namespace
}  // namespace zelk::test
