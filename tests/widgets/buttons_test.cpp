// The buttons and chips driven as a user drives them: presses, moves,
// releases and cancels sent to an off-screen frame, with what each control
// reported to its listener (the value at the time of each notification).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/click_hotspot.h"
#include "ui/widgets/input_toggle.h"
#include "ui/widgets/model_title.h"
#include "ui/widgets/pad_button.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/top_bar_chip.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// Plays mouse actions on the controls and compares what they report with tables of expected
// values. Make builds a control of a given kind, Bench holds it in a frame and turns unit points
// into the pixels the frame expects, and Recorder stores the value at the moment of each
// notification. That moment matters because many controls are back at 0 once the click is over.
// Going through the frame also tests its routing: a held control still gets moves and releases
// outside its bounds. Later tests cover the pressed state, callbacks, setters and copies.
class Recorder : public IControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

// The inside point is the centre of this rectangle. The outside point has the same height but lies
// beyond the right edge at 80, still within the 200 x 100 frame of the bench.
constexpr CRect kRect(20, 20, 80, 40);
constexpr CPoint kInside(50, 30);
constexpr CPoint kOutside(150, 30);

enum class Step { Press, Move, Release, Cancel, Disable };
struct Action {
    Step step;
    // Lets an action leave out its point, so a plain press or release lands inside the control.
    // Cancel and Disable do not use it.
    CPoint at = kInside;
};
const Action kPress{Step::Press};
const Action kRelease{Step::Release};
const Action kCancel{Step::Cancel};
const Action kMoveOut{Step::Move, kOutside};
const Action kMoveIn{Step::Move, kInside};
const Action kReleaseOut{Step::Release, kOutside};
const Action kDisable{Step::Disable};

// Momentary and Toggle are both a Chip with a different last argument, and HoldPad is a PadButton
// in hold mode.
enum class Kind { Momentary, Toggle, TopBar, Input, Pad, HoldPad, Title, Text };

// Returns a new control that the caller must either add to a frame or release with forget().
CControl* Make(Kind kind, IControlListener* listener) {
    switch (kind) {
        case Kind::Momentary:
            return new Chip(kRect, listener, 2001, "SOLO", WidgetStyle(), false);
        case Kind::Toggle:
            return new Chip(kRect, listener, 2000, "MUTE", WidgetStyle(), true);
        case Kind::TopBar:
            return new TopBarChip(kRect, listener, 5000, "SEQ", kIconNone);
        case Kind::Input:
            return new InputToggle(kRect, listener, 2040);
        case Kind::Pad:
            return new PadButton(kRect, listener, 1000, "1", UiPalette::Accent, UiPalette::PadBorder,
                                 UiPalette::PadActiveBorder);
        case Kind::HoldPad: {
            auto* pad = new PadButton(kRect, listener, 1100, "", UiPalette::RecordPadFill, UiPalette::RecordPadBorder,
                                      UiPalette::PadActiveBorder);
            // In hold mode the pad reports 1 on the press and 0 when it ends, instead of a single
            // 1 on release.
            pad->setHoldMode(true);
            return pad;
        }
        case Kind::Title: {
            auto* title = new ModelTitle(kRect, listener, 2035, 16, 8, 6);
            title->setText("SAMPLE 1");
            return title;
        }
        case Kind::Text:
            return new TextButton(kRect, listener, 5013);
    }
    // Every kind returns above, so this is reached just for a value outside the enum.
    return nullptr;
}

// Controls that are neither a Chip nor a PadButton are left as they are without an error, so use
// the Disable step in the tables for chips and pads.
void Disable(CControl* control) {
    if (auto* chip = dynamic_cast<Chip*>(control)) chip->setEnabled(false);
    if (auto* pad = dynamic_cast<PadButton*>(control)) pad->setDisabled(true);
}

// One control in a frame at a zoom; points are given in units.
struct Bench {
    explicit Bench(double zoom) : zoom(zoom), frame(new CFrame(CRect(0, 0, 200, 100), nullptr)) {
        frame->setZoom(zoom);
    }
    // Tests do not release a control they have added to the frame; this close() is the cleanup for
    // it.
    ~Bench() { frame->close(); }
    // At zoom 2 the inside point (50, 30) becomes pixel (100, 60), so a frame that failed to
    // convert back would miss the control.
    CPoint Px(CPoint p) const { return {p.x * zoom, p.y * zoom}; }
    CMouseEventResult Run(CControl* control, const Action& a) {
        switch (a.step) {
            case Step::Press:
                // The press enters through the frame, which finds the control under the point and
                // remembers it for the moves and the release that follow.
                return frame->platformOnMouseDown(Px(a.at), CButtonState(kLButton));
            case Step::Move:
                return frame->platformOnMouseMoved(Px(a.at), CButtonState(kLButton));
            case Step::Release:
                return frame->platformOnMouseUp(Px(a.at), CButtonState(kLButton));
            case Step::Cancel:
                // A cancel carries no point: it ends the press wherever the pointer is.
                return frame->platformOnMouseCancel();
            case Step::Disable:
                // The one step that uses the control argument, so other steps may pass null.
                Disable(control);
                return kMouseEventHandled;
        }
        return kMouseEventNotImplemented;
    }
    double zoom;
    CFrame* frame;
};

TEST(Buttons, ReportPressesAndReleasesByTheirRules) {
    struct Case {
        const char* what;
        Kind kind;
        std::vector<Action> actions;
        // The values in order of notification; an empty list means that the listener must not be
        // called at all.
        std::vector<float> reported;
        // The value after the last action, which can differ from the last one reported: a
        // momentary click reports 1 and ends at 0, and that reset is not reported.
        float finalValue;
    };
    // Two patterns run through the table. Click controls report once, on a release inside, so
    // leaving and coming back still counts while a cancel or a release outside reports nothing.
    // Hold pads and titles report both ends of a press, and a release outside or a cancel also
    // gives the closing 0. A release after a cancel must not report that 0 a second time.
    const Case cases[] = {
        {"momentary chip click", Kind::Momentary, {kPress, kRelease}, {1}, 0},
        {"momentary chip out and back in", Kind::Momentary, {kPress, kMoveOut, kMoveIn, kRelease}, {1}, 0},
        {"momentary chip released outside", Kind::Momentary, {kPress, kMoveOut, kReleaseOut}, {}, 0},
        {"chip disabled before the press", Kind::Momentary, {kDisable, kPress, kRelease}, {}, 0},
        {"chip disabled while held", Kind::Momentary, {kPress, kDisable, kRelease}, {}, 0},
        {"chip press cancelled", Kind::Momentary, {kPress, kCancel, kRelease}, {}, 0},
        {"toggle chip on", Kind::Toggle, {kPress, kRelease}, {1}, 1},
        {"toggle chip on and off", Kind::Toggle, {kPress, kRelease, kPress, kRelease}, {1, 0}, 0},
        {"toggle chip released outside", Kind::Toggle, {kPress, kMoveOut, kReleaseOut}, {}, 0},
        {"top bar chip click", Kind::TopBar, {kPress, kRelease}, {1}, 0},
        {"top bar chip out and back in", Kind::TopBar, {kPress, kMoveOut, kMoveIn, kRelease}, {1}, 0},
        {"top bar chip released outside", Kind::TopBar, {kPress, kMoveOut, kReleaseOut}, {}, 0},
        {"top bar chip cancelled", Kind::TopBar, {kPress, kCancel, kRelease}, {}, 0},
        {"input switch click", Kind::Input, {kPress, kRelease}, {1}, 0},
        {"input switch released outside", Kind::Input, {kPress, kMoveOut, kReleaseOut}, {}, 0},
        {"pad click", Kind::Pad, {kPress, kRelease}, {1}, 0},
        {"pad out and back in", Kind::Pad, {kPress, kMoveOut, kMoveIn, kRelease}, {1}, 0},
        {"pad released outside", Kind::Pad, {kPress, kMoveOut, kReleaseOut}, {}, 0},
        {"disabled pad", Kind::Pad, {kDisable, kPress, kRelease}, {}, 0},
        {"pad cancelled", Kind::Pad, {kPress, kCancel, kRelease}, {}, 0},
        {"hold pad press and release", Kind::HoldPad, {kPress, kRelease}, {1, 0}, 0},
        {"hold pad released outside", Kind::HoldPad, {kPress, kMoveOut, kReleaseOut}, {1, 0}, 0},
        {"hold pad cancelled", Kind::HoldPad, {kPress, kCancel}, {1, 0}, 0},
        {"hold pad cancelled then released", Kind::HoldPad, {kPress, kCancel, kRelease}, {1, 0}, 0},
        {"disabled hold pad", Kind::HoldPad, {kDisable, kPress, kRelease}, {}, 0},
        {"title press and release", Kind::Title, {kPress, kRelease}, {1, 0}, 0},
        {"title released outside", Kind::Title, {kPress, kMoveOut, kReleaseOut}, {1, 0}, 0},
        {"title cancelled", Kind::Title, {kPress, kCancel}, {1, 0}, 0},
        {"title cancelled then released", Kind::Title, {kPress, kCancel, kRelease}, {1, 0}, 0},
        {"text button click", Kind::Text, {kPress, kRelease}, {1}, 0},
        {"text button out and back in", Kind::Text, {kPress, kMoveOut, kMoveIn, kRelease}, {1}, 0},
        {"text button released outside", Kind::Text, {kPress, kMoveOut, kReleaseOut}, {}, 0},
        {"text button cancelled", Kind::Text, {kPress, kCancel, kRelease}, {}, 0},
    };
    for (const double zoom : {1.0, 2.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at zoom " << zoom);
            // A new frame, listener and control for each case keep a press or value left by one
            // case out of the next.
            Bench bench(zoom);
            Recorder listener;
            CControl* control = Make(c.kind, &listener);
            bench.frame->addView(control);
            for (const Action& a : c.actions) bench.Run(control, a);
            // Compares length and order as well as values: two clicks on the toggle must give
            // exactly 1 and then 0.
            EXPECT_EQ(listener.values, c.reported);
            EXPECT_EQ(control->getValue(), c.finalValue);
        }
    }
}

TEST(Buttons, RefuseOtherButtonsAndDisabledPresses) {
    struct Case {
        const char* what;
        Kind kind;
        bool disabled;
        std::uint32_t buttons;
    };
    const Case cases[] = {
        {"chip, right button", Kind::Momentary, false, kRButton},
        {"disabled chip", Kind::Momentary, true, kLButton},
        {"top bar chip, right button", Kind::TopBar, false, kRButton},
        {"pad, right button", Kind::Pad, false, kRButton},
        {"disabled pad", Kind::HoldPad, true, kLButton},
        {"title, right button", Kind::Title, false, kRButton},
        {"text button, right button", Kind::Text, false, kRButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder listener;
        CControl* control = Make(c.kind, &listener);
        if (c.disabled) Disable(control);
        // The handler takes the point by reference, so each case gets its own copy of the
        // constant.
        CPoint at = kInside;
        // Calls the control directly to see its own answer. Not implemented means that it did not
        // take the press.
        EXPECT_EQ(control->onMouseDown(at, CButtonState(c.buttons)), kMouseEventNotImplemented);
        EXPECT_TRUE(listener.values.empty());
        // No frame owns this control, so the test drops its reference itself.
        control->forget();
    }
}

TEST(Buttons, PressedStateFollowsThePointerAndEndsWithTheRelease) {
    Bench bench(1.0);
    Recorder listener;
    // A momentary chip, so its active look below comes from the press and not from a stored value.
    auto* chip = new Chip(kRect, &listener, 2001, "SOLO", WidgetStyle(), false);
    bench.frame->addView(chip);
    bench.Run(chip, kPress);
    EXPECT_TRUE(chip->isPressed());
    EXPECT_TRUE(chip->isActive());  // the pressed look
    // The button is still down here; leaving the chip suspends the press, and coming back resumes
    // it.
    bench.Run(chip, kMoveOut);
    EXPECT_FALSE(chip->isPressed());
    bench.Run(chip, kMoveIn);
    EXPECT_TRUE(chip->isPressed());
    bench.Run(chip, kRelease);
    EXPECT_FALSE(chip->isPressed());

    // A hold pad stays pressed while the pointer wanders off.
    auto* pad = new PadButton(CRect(100, 20, 140, 40), &listener, 1100, "", UiPalette::RecordPadFill,
                              UiPalette::RecordPadBorder, UiPalette::PadActiveBorder);
    pad->setHoldMode(true);
    bench.frame->addView(pad);
    bench.Run(pad, {Step::Press, CPoint(120, 30)});
    // The point (190, 90) is outside the pad in both directions but inside the frame.
    bench.Run(pad, {Step::Move, CPoint(190, 90)});
    EXPECT_TRUE(pad->isPressed());
    // Without a release, the cancel is what has to end the hold.
    bench.Run(pad, kCancel);
    EXPECT_FALSE(pad->isPressed());
}

TEST(Buttons, ChipWithADragCallbackHandsOverTheMouseAndNeverNotifies) {
    Bench bench(2.0);
    Recorder listener;
    // A toggle chip, so a click that got past the callback would show up both as a changed value
    // and as a notification.
    auto* chip = new Chip(kRect, &listener, 1200, "M", WidgetStyle(), true);
    struct Call {
        CPoint at;
        bool press;
    };
    std::vector<Call> calls;
    // Copies the point and flag of each call, so that their order and positions can be checked
    // after the actions are over.
    chip->dragCallback = [&](CPoint p, bool press) { calls.push_back({p, press}); };
    bench.frame->addView(chip);
    bench.Run(chip, kPress);
    // Sent as pixel (120, 70) at zoom 2; the callback must get (60, 35) back.
    bench.Run(chip, {Step::Move, CPoint(60, 35)});
    bench.Run(chip, kMoveOut);
    bench.Run(chip, kRelease);
    // Four actions give three calls: the press and the two moves. The release passes without one,
    // and the move outside the chip still arrives.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].press);
    EXPECT_FALSE(calls[1].press);
    EXPECT_FALSE(calls[2].press);
    // Points arrive in units, not pixels.
    EXPECT_DOUBLE_EQ(calls[1].at.x, 60);
    EXPECT_DOUBLE_EQ(calls[1].at.y, 35);
    EXPECT_DOUBLE_EQ(calls[2].at.x, kOutside.x);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(chip->getValue(), 0.f);

    // Disabled, the callback is not called either.
    calls.clear();
    // Disabling also has to stop the callback, not just the notifications; the recorded calls were
    // cleared so that a single new one would show.
    chip->setEnabled(false);
    bench.Run(chip, kPress);
    EXPECT_TRUE(calls.empty());
}

TEST(Buttons, HotspotCallsItsFunctionOnThePressOnly) {
    Bench bench(1.0);
    auto* spot = new ClickHotspot(kRect);
    int clicks = 0;
    bench.frame->addView(spot);
    CPoint at = kInside;
    // No function is set yet, so this checks that an empty one is tolerated. The press is taken
    // all the same, and the result asks for no further events.
    EXPECT_EQ(spot->onMouseDown(at, CButtonState(kLButton)), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    spot->onClick = [&] { ++clicks; };
    // No control is needed here because the frame finds the hotspot by its position. The count of
    // 1 after the release shows that the release does not call the function.
    bench.Run(nullptr, kPress);
    bench.Run(nullptr, kRelease);
    EXPECT_EQ(clicks, 1);
}

TEST(Buttons, SettersKeepTheirRules) {
    Chip chip(kRect, nullptr, 2001, "A", WidgetStyle(), false);
    struct Progress {
        double set, stored;
    };
    // Values above 1 are cut to 1, so 1.7 is stored as 1.0. Any negative value becomes exactly -1,
    // so -0.2 and -5 end up the same, while 0 is kept as a real level.
    for (const Progress p : {Progress{0.5, 0.5}, {1.7, 1.0}, {0.0, 0.0}, {-0.2, -1.0}, {-5, -1.0}}) {
        chip.setProgress(p.set);
        EXPECT_EQ(chip.progress(), p.stored) << p.set;
    }
    // The title reports its press and release through the control value only.
    ModelTitle title(kRect, nullptr, 2035, 16, 8, 6);
    title.setText("SAMPLE 3");
    EXPECT_EQ(title.text(), "SAMPLE 3");
    // Labels of the input switch, unknown modes shown as off.
    struct Label {
        std::int32_t mode;
        const char* text;
    };
    for (const Label l : {Label{0, "INPUT OFF"}, {1, "INPUT ON"}, {2, "RESAMPLE"}, {7, "INPUT OFF"}})
        EXPECT_EQ(InputToggle::Label(l.mode), l.text);
    // A text button's colour follows its highlighted state.
    TextButton text(kRect, nullptr, 5013);
    EXPECT_EQ(text.getFontColor(), UiPalette::TextDim);
    text.setHighlighted(true);
    EXPECT_EQ(text.getFontColor(), UiPalette::TextPrimary);
    // The first colour is the normal one and the second the highlighted one. The button is
    // highlighted at this point, so the new second colour must apply at once, without another
    // change of state.
    text.setColors(UiPalette::Accent, UiPalette::AlertRed);
    EXPECT_EQ(text.getFontColor(), UiPalette::AlertRed);
    text.setHighlighted(false);
    EXPECT_EQ(text.getFontColor(), UiPalette::Accent);
}

TEST(Buttons, CopiesKeepFieldsAndCallbacks) {
    WidgetStyle style;
    style.fontSize = 9;
    Chip chip(kRect, nullptr, 1203, "M", style, true);
    chip.setSecondaryText("x");
    int calls = 0;
    chip.dragCallback = [&](CPoint, bool) { ++calls; };
    // The copy comes back as a raw pointer holding a reference; owned() takes that reference over
    // and releases it at the end of the test.
    auto copy = owned(static_cast<Chip*>(chip.newCopy()));
    EXPECT_EQ(copy->getTag(), 1203);
    EXPECT_EQ(copy->text(), "M");
    EXPECT_EQ(copy->secondaryText(), "x");
    EXPECT_EQ(copy->style().fontSize, 9);
    EXPECT_TRUE(copy->isToggle());
    // Stops the test if the callback was not copied, because calling an empty function would
    // throw.
    ASSERT_TRUE(copy->dragCallback);
    copy->dragCallback(CPoint(), true);
    // The copied callback refers to the same counter as the original, so calling it through the
    // copy raises this count.
    EXPECT_EQ(calls, 1);
    ClickHotspot spot(kRect);
    spot.onClick = [&] { ++calls; };
    auto spotCopy = owned(static_cast<ClickHotspot*>(spot.newCopy()));
    // Called directly, without a frame or a press, because just the copying of the function is
    // tested here.
    spotCopy->onClick();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zelk::test
