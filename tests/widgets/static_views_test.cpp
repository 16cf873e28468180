// The static views and meters: setters that redraw only on a change, views
// that never take the mouse, and what each draws in its edge cases.
#include <gtest/gtest.h>

#include <functional>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/group_label.h"
#include "ui/widgets/last_changed_label.h"
#include "ui/widgets/led.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/rec_meter.h"
#include "ui/widgets/rule.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// The sampler panel's meter.
RecMeter* MakeSamplerMeter(const CRect& rect = CRect(0, 0, 114.86, 43.77)) {
    // The caller owns the result: add it to a frame or wrap it in owned(). The inner rectangles
    // are relative to the meter's corner, so they hold for any rect of the default size.
    return new RecMeter(rect, CRect(9.8, 6.6, 105.07, 15.6), CRect(9.8, 17.52, 105.07, 23.92),
                        CRect(10.6, 28.79, 104.27, 34.38), 11.33, 13.72);
}

// A frame that says whether anything asked to be drawn since the last look.
class RedrawProbe {
public:
    RedrawProbe() : frame_(new CFrame(CRect(0, 0, 240, 60), nullptr)), image_(240, 60) {}
    // Closing the frame releases the views added to it, so pointers returned by add() are good
    // only while the probe lives.
    ~RedrawProbe() { frame_->close(); }
    template <class V>
    V* add(V* view) {
        frame_->addView(view);
        // Draws the new view once and drops the answer. Without this the first step of a test
        // would see the redraw caused by adding the view.
        redrawn();
        return view;
    }
    // Asking also draws what was dirty, so each call reports only what happened since the one
    // before. Two calls in a row would answer false the second time.
    bool redrawn() { return frame_->renderDirtyTo(image_); }

private:
    CFrame* frame_;
    COffscreenSurface image_;
};

TEST(StaticViews, SettersRedrawOnlyOnAChange) {
    RedrawProbe probe;
    auto* group = probe.add(new GroupLabel(CRect(0, 0, 100, 9), "MIDI"));
    auto* caption = probe.add(
        new Caption(CRect(0, 10, 100, 20), "LOOP", MakeBoldFont(8.9), UiPalette::LoopCaptionText, 0.7, kAlignLeft));
    auto* led = probe.add(new Led(CRect(0, 22, 16, 26)));
    auto* meter = probe.add(MakeSamplerMeter(CRect(120, 0, 234.86, 43.77)));
    auto* status = probe.add(new LastChangedLabel(CRect(0, 30, 110, 44)));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool redraws;
    };
    // The steps run in order and lean on the state left by earlier ones. After -11, the level
    // -10.96 is only 0.04 away and is dropped, so -10.95 is still measured from -11 and redraws at
    // 0.05. Moving a level step therefore changes what the following ones should expect.
    const Step steps[] = {
        {"same heading", [&] { group->setText("MIDI"); }, false},
        {"new heading", [&] { group->setText("TUNE"); }, true},
        {"same caption", [&] { caption->setText("LOOP"); }, false},
        {"new caption", [&] { caption->setText("X-FADE"); }, true},
        {"caption not dimmed", [&] { caption->setDimmed(false); }, false},
        {"caption dimmed", [&] { caption->setDimmed(true); }, true},
        {"caption dimmed again", [&] { caption->setDimmed(true); }, false},
        {"led off", [&] { led->setOn(false); }, false},
        {"led on", [&] { led->setOn(true); }, true},
        {"level moved", [&] { meter->setLevel(-11, false); }, true},
        {"level 0.04 away", [&] { meter->setLevel(-10.96, false); }, false},
        {"level 0.05 away", [&] { meter->setLevel(-10.95, false); }, true},
        {"meter switched on", [&] { meter->setLevel(-10.95, true); }, true},
        {"level back 0.049", [&] { meter->setLevel(-10.999, true); }, false},
        {"status empty", [&] { status->clear(); }, false},
        {"status set", [&] { status->setTexts("LPF", "72"); }, true},
        {"status same", [&] { status->setTexts("LPF", "72"); }, false},
        {"status new value", [&] { status->setTexts("LPF", "73"); }, true},
        {"value alone same", [&] { status->setValueText("73"); }, false},
        {"value alone new", [&] { status->setValueText("74"); }, true},
        {"status cleared", [&] { status->clear(); }, true},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(probe.redrawn(), s.redraws) << s.what;
    }
    // The setters must have stored the last accepted values as well as asked for a redraw. The
    // status texts are empty because the last step clears both.
    EXPECT_EQ(group->getText(), "TUNE");
    EXPECT_EQ(caption->getText(), "X-FADE");
    EXPECT_TRUE(caption->isDimmed());
    EXPECT_TRUE(led->isOn());
    EXPECT_DOUBLE_EQ(meter->getLevel(), -10.95) << "a change below the step is not stored";
    EXPECT_TRUE(meter->isActive());
    EXPECT_EQ(status->getNameText(), "");
    EXPECT_EQ(status->getValueText(), "");
}

// A view beneath that takes presses.
class PressTarget : public CView {
public:
    using CView::CView;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        // Counted so that the test can tell one press passed on from none or from two.
        ++presses;
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
    int presses = 0;
};

TEST(StaticViews, PressesFallThroughToTheViewBeneath) {
    const CRect all(0, 0, 120, 50);
    // Functions rather than finished views, since each view goes into its own frame and is
    // released with it. All of them fill the whole frame, so the press at its centre falls inside
    // every one.
    const std::function<CView*()> makers[] = {
        [&] { return new Panel(all, 8); },
        [&] { return new Rule(all, UiPalette::Hairline); },
        [&] { return new GroupLabel(all, "MIDI"); },
        [&] { return new Caption(all, "START", MakeBoldFont(8.9), UiPalette::LoopCaptionText, 0.7, kAlignLeft); },
        [&] { return new Led(all); },
        [&] { return MakeSamplerMeter(all); },
        [&] { return new LastChangedLabel(all); },
    };
    for (const auto& make : makers) {
        auto* frame = new CFrame(all, nullptr);
        auto* target = new PressTarget(all);
        // Added first, so it lies beneath. The view under test goes on top and would be the first
        // to get the press if it took the mouse.
        frame->addView(target);
        CView* view = make();
        frame->addView(view);
        EXPECT_FALSE(view->getMouseEnabled());
        frame->platformOnMouseDown(CPoint(60, 25), kLButton);
        frame->platformOnMouseUp(CPoint(60, 25), kLButton);
        EXPECT_EQ(target->presses, 1);
        frame->close();
    }
}

// At two pixels a unit: the colour at the centre of each segment.
std::vector<CColor> SegmentCentres(double level, bool active) {
    Canvas canvas(114.86, 43.77, 2);
    // owned() takes over the reference that new created, so the meter is released at the end
    // without a frame.
    auto meter = owned(MakeSamplerMeter());
    meter->setLevel(level, active);
    DrawView(*meter, canvas);
    std::vector<CColor> centres;
    // The segments' middle height is 31.585 units, which is pixel row 63 at this scale.
    const double y = (28.79 + 34.38) / 2;
    for (int i = 0; i < RecMeter::kSegmentCount; ++i) {
        // Left edge, plus i steps, plus half a segment: the first centre is at 16.265 units or
        // pixel 32, the seventh at 98.585 or pixel 197. These numbers repeat MakeSamplerMeter's
        // geometry and must change with it.
        const double x = 10.6 + i * 13.72 + 11.33 / 2;
        centres.push_back(canvas.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)));
    }
    return centres;
}

// Takes the brightest channel because lit segments run from green to red, so no single channel
// would do for all of them. Unlit and faded track colours have to stay at or below 150 for this to
// work.
bool IsLit(const CColor& c) { return std::max({c.red, c.green, c.blue}) > 150; }

TEST(StaticViews, MeterLightsSegmentsFourDecibelsBelowTheirLabels) {
    struct Case {
        double level;
        bool active;
        int lit;
    };
    // The values sit on both sides of a threshold. -19 + 4 = -15 just reaches the first label
    // while -19.5 + 4 = -15.5 misses it, and 1 + 4 = 5 reaches the last label while 0.9 + 4 = 4.9
    // does not. An inactive meter lights nothing, however high the level.
    const Case cases[] = {
        {-96, true, 0}, {-19.5, true, 0}, {-19, true, 1}, {-11, true, 2},  // -11 + 4 = -7 reaches -15 and -8
        {-4, true, 5},  {0.9, true, 6},   {1, true, 7},   {12, true, 7},  {1, false, 0}, {12, false, 0},
    };
    for (const Case& c : cases) {
        const std::vector<CColor> centres = SegmentCentres(c.level, c.active);
        for (int i = 0; i < RecMeter::kSegmentCount; ++i)
            EXPECT_EQ(IsLit(centres[i]), i < c.lit)
                << "level " << c.level << (c.active ? "" : " inactive") << ", segment " << i;
    }
}

TEST(StaticViews, MeterSegmentColours) {
    // Any level from 1 up lights all seven segments, so 5 lets one picture show every colour.
    const std::vector<CColor> lit = SegmentCentres(5, true);
    EXPECT_GT(lit[0].green, lit[0].red);  // green
    EXPECT_GT(lit[2].green, 190);         // yellow
    EXPECT_GT(lit[2].red, 220);
    EXPECT_LT(lit[3].green, lit[2].green);  // orange
    EXPECT_LT(lit[6].green, 120);           // red
    const CColor track = SegmentCentres(-96, true)[0];
    EXPECT_NEAR(track.red, UiPalette::MeterTrack.red, 1);  // unlit: the track colour
    EXPECT_NEAR(track.blue, UiPalette::MeterTrack.blue, 1);
    // Inactive: the track at 0.45 over the meter's body.
    const CColor faded = SegmentCentres(-96, false)[0];
    // An ordinary blend: a track of 40 over a body of 20 would give 0.45 * 40 + 0.55 * 20 = 29.
    // The tolerance leaves room for rounding to whole channel values.
    const double expectedBlue = 0.45 * UiPalette::MeterTrack.blue + 0.55 * UiPalette::MeterFill.blue;
    EXPECT_NEAR(faded.blue, expectedBlue, 1.5);
}

// Ten pixels a unit on the rules' middle row: where the left rule ends and
// the right one begins.
std::pair<int, int> RuleEnds(const std::string& text) {
    // 100 by 9 units become 1000 by 90 pixels, so row 45 is the middle one and a tenth of a unit
    // is one pixel.
    Canvas canvas(100, 9, 10);
    GroupLabel label(CRect(0, 0, 100, 9), text);
    DrawView(label, canvas);
    // Both scans run inwards from the edges while a pixel is at least about a quarter opaque, and
    // stop at the first clear column. The gap is then right - left + 1 columns wide. A rule that
    // did not reach its edge would stop its scan at once, so that shows up too.
    int left = 0, right = 999;
    while (left < 1000 && canvas.alpha(left, 45) >= 64) ++left;
    while (right >= 0 && canvas.alpha(right, 45) >= 64) --right;
    return {left, right};
}

TEST(StaticViews, GroupLabelRulesStandClearOfTheText) {
    // These numbers are what the formula below gives for a run of -1.15, one spacing less than
    // nothing: 50 + 0.575 - 6.4 = 44.175, and 12.8 - 1.15 = 11.65. SpacedTextWidth returns 0 for
    // empty text, which would end the left rule at 43.6 and fail here.
    const auto [emptyLeft, emptyRight] = RuleEnds("");
    EXPECT_NEAR(emptyLeft, 441.75, 1);  // 50.575 - 6.4, in tenths
    EXPECT_NEAR(emptyRight - emptyLeft + 1, 116.5, 1.5) << "both rules drawn 11.65 apart";

    Canvas canvas(10, 10);
    auto font = MakeSemiboldFont(7.2);
    canvas.context()->setFont(font);
    // The font size and the spacing of 1.15 must be the ones the label draws with, or the expected
    // ends drift.
    const double run = SpacedTextWidth(canvas.context(), "FILTER", 1.15);
    const auto [left, right] = RuleEnds("FILTER");
    // Half the run and a clearance of 6.4 on each side of the middle. A run of 30 would end the
    // left rule at 28.6 units, pixel 286, and leave a gap of 42.8 units, 428 pixels.
    EXPECT_NEAR(left, (50 - run / 2 - 6.4) * 10, 1.5);
    EXPECT_NEAR(right - left + 1, (run + 12.8) * 10, 2);
}

// Columns are in pixels, not units, and x1 itself is not looked at. Even the faintest anti-aliased
// pixel counts as ink, so callers that expect a clear stretch leave a small margin around it.
bool HasInk(Canvas& canvas, int x0, int x1) {
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < canvas.image().getHeight(); ++y)
            if (canvas.alpha(x, y) > 0) return true;
    return false;
}

TEST(StaticViews, StatusLineShowsTheValueAfterTheName) {
    Canvas nothing(210, 14, 2);
    LastChangedLabel unnamed(CRect(0, 0, 210, 14));
    unnamed.setTexts("", "72");
    DrawView(unnamed, nothing);
    EXPECT_FALSE(HasInk(nothing, 0, 420)) << "no name, nothing drawn";

    Canvas canvas(210, 14, 2);
    LastChangedLabel status(CRect(0, 0, 210, 14));
    status.setTexts("LPF", "72");
    DrawView(status, canvas);
    auto font = MakeSemiboldFont(8);
    Canvas measure(10, 10);
    measure.context()->setFont(font);
    const double nameWidth = measure.context()->getStringWidth("LPF");
    // The value starts 5 units after the name, at two pixels a unit. A name 16 wide would end at
    // pixel 32 and put the value at 42; the clear stretch checked below would then be columns 34
    // to 40.
    const int valueStart = static_cast<int>((nameWidth + 5) * 2);
    EXPECT_TRUE(HasInk(canvas, 0, static_cast<int>(nameWidth * 2)));
    EXPECT_FALSE(HasInk(canvas, static_cast<int>(nameWidth * 2) + 2, valueStart - 1));
    EXPECT_TRUE(HasInk(canvas, valueStart, valueStart + 20));
    // Two digits fit well within 40 pixels, so ink beyond that would be a misplaced or repeated
    // text.
    EXPECT_FALSE(HasInk(canvas, valueStart + 40, 420));
    // The name in the dim grey, the value in the status blue.
    CColor inkOfValue{0, 0, 0, 0};
    // Looks for the most opaque pixel, since edge pixels are only partly covered and show the text
    // colour less exactly.
    for (int x = valueStart; x < valueStart + 20; ++x)
        for (int y = 0; y < 28; ++y)
            if (canvas.alpha(x, y) > inkOfValue.alpha) inkOfValue = canvas.pixel(x, y);
    // Grey has nearly equal channels, so a clear lead of blue over red tells the value's colour
    // from the name's.
    EXPECT_GT(int(inkOfValue.blue), int(inkOfValue.red) + 30);
}

// The same text drawn by hand, for comparison.
void DrawPlain(Canvas& canvas, CFontRef font, const std::function<void(CDrawContext*)>& draw) {
    // Font and colour are set before the callback runs, so a callback needs nothing but its
    // drawing call.
    canvas.context()->setFont(font);
    canvas.context()->setFontColor(UiPalette::TextBright);
    draw(canvas.context());
}

TEST(StaticViews, CaptionDrawsOneStringWithoutSpacingAndCharactersWithIt) {
    const CRect rect(0, 0, 120, 16);
    auto font = MakeSemiboldFont(9.6);
    struct Case {
        double spacing;
        int32_t alignment;
        std::function<void(CDrawContext*)> expected;
    };
    // Without spacing the caption must match a single drawString, and with spacing it must match
    // DrawSpacedText, pixel for pixel. A caption that went through the character layout in both
    // cases could place its glyphs differently from the whole string.
    const Case cases[] = {
        {0, kAlignRight, [&](CDrawContext* c) { c->drawString("GATE", rect, kRightText, true); }},
        {0, kAlignLeft, [&](CDrawContext* c) { c->drawString("GATE", rect, kLeftText, true); }},
        {0.6, kAlignLeft, [&](CDrawContext* c) { DrawSpacedText(c, "GATE", rect, 0.6, kAlignLeft); }},
        {0.6, kAlignRight, [&](CDrawContext* c) { DrawSpacedText(c, "GATE", rect, 0.6, kAlignRight); }},
    };
    for (const Case& c : cases) {
        Canvas drawn(120, 16, 2), expected(120, 16, 2);
        Caption caption(rect, "GATE", font, UiPalette::TextBright, c.spacing, c.alignment);
        DrawView(caption, drawn);
        DrawPlain(expected, font, c.expected);
        EXPECT_EQ(CompareImages(drawn.image(), expected.image(), 0).differingPixels, 0u)
            << "spacing " << c.spacing << ", alignment " << c.alignment;
    }
}

// The peak is used rather than an average because it does not depend on how much of the canvas the
// text covers.
int MaxAlpha(Canvas& canvas) {
    int most = 0;
    for (int y = 0; y < canvas.image().getHeight(); ++y)
        for (int x = 0; x < canvas.image().getWidth(); ++x) most = std::max(most, canvas.alpha(x, y));
    return most;
}

TEST(StaticViews, DimmedCaptionDrawsAtAFifthAndRestoresTheOpacity) {
    auto font = MakeBoldFont(12);
    Caption caption(CRect(0, 0, 80, 20), "LOOP", font, kWhiteCColor, 0.7, kAlignLeft);
    Canvas bright(80, 20, 2), dimmed(80, 20, 2);
    DrawView(caption, bright);
    caption.setDimmed(true);
    DrawView(caption, dimmed);
    // The font is large and bold enough for some pixel to be fully covered. That makes the peak
    // equal to the opacity itself, so a fifth of 255 gives 51 for the dimmed caption.
    EXPECT_EQ(MaxAlpha(bright), 255);
    EXPECT_NEAR(MaxAlpha(dimmed), 51, 1);

    Canvas canvas(10, 10);
    // Starts from 0.5 rather than 1, so a caption that simply set the opacity back to full would
    // be caught. It is still dimmed here, which is the case that changes the opacity.
    canvas.context()->setGlobalAlpha(0.5f);
    caption.draw(canvas.context());
    EXPECT_FLOAT_EQ(canvas.context()->getGlobalAlpha(), 0.5f);
}

TEST(StaticViews, LedShowsItsGradientWhenLitAndItsDarkBodyWhenOff) {
    Led led(CRect(0, 0, 16, 8));
    // At four pixels a unit the light is 64 by 32 pixels, so column 32 is the middle and rows 0
    // and 31 are the two ends of the gradient. Those rows lie just inside the ends, hence the
    // wider tolerance of 8 for their colours.
    Canvas lit(16, 8, 4), off(16, 8, 4);
    led.setOn(true);
    DrawView(led, lit);
    led.setOn(false);
    DrawView(led, off);
    const CColor top = lit.pixel(32, 0), bottom = lit.pixel(32, 31);
    EXPECT_NEAR(top.green, UiPalette::LedOnLight.green, 8);
    EXPECT_NEAR(bottom.green, UiPalette::LedOnDark.green, 8);
    const CColor body = off.pixel(32, 16);
    EXPECT_NEAR(body.red, UiPalette::LedOffFill.red, 1);
    // 0.7 * 255 is 178.5, so both 178 and 179 pass.
    EXPECT_NEAR(body.alpha, 0.7 * 255, 1);
}

TEST(StaticViews, CopiesKeepEveryFieldAndShareTheCaptionFont) {
    auto font = MakeTitleFont(10);
    Caption caption(CRect(1, 2, 50, 12), "SEQUENCER", font, UiPalette::TextTitle, 0, kAlignLeft);
    caption.setDimmed(true);
    // newCopy hands back a new reference under a base type. The cast restores the real type, and
    // owned() sees to the release.
    auto copy = owned(static_cast<Caption*>(caption.newCopy()));
    EXPECT_EQ(copy->getText(), "SEQUENCER");
    EXPECT_TRUE(copy->isDimmed());
    EXPECT_EQ(copy->getFont(), font.get());
    // The count is exact, so another holder of this font added earlier in the test would change
    // it. A copy that cloned the font would leave it at 2.
    EXPECT_EQ(font->getNbReference(), 3) << "maker's holder, caption and copy";
    EXPECT_EQ(copy->getViewSize(), CRect(1, 2, 50, 12));
    EXPECT_FALSE(copy->getMouseEnabled());

    auto meter = owned(MakeSamplerMeter());
    meter->setLevel(-3, true);
    auto meterCopy = owned(static_cast<RecMeter*>(meter->newCopy()));
    EXPECT_DOUBLE_EQ(meterCopy->getLevel(), -3);
    EXPECT_TRUE(meterCopy->isActive());

    LastChangedLabel status(CRect(0, 0, 10, 10));
    status.setTexts("GAIN", "3 dB");
    auto statusCopy = owned(static_cast<LastChangedLabel*>(status.newCopy()));
    EXPECT_EQ(statusCopy->getNameText(), "GAIN");
    EXPECT_EQ(statusCopy->getValueText(), "3 dB");

    Led led(CRect(0, 0, 16, 4));
    led.setOn(true);
    // The temporary holder lives until the whole expression is done, so the copy is still there
    // when its state is read.
    EXPECT_TRUE(owned(static_cast<Led*>(led.newCopy()))->isOn());
    GroupLabel group(CRect(0, 0, 10, 10), "LFO");
    EXPECT_EQ(owned(static_cast<GroupLabel*>(group.newCopy()))->getText(), "LFO");
}

}  // namespace
}  // namespace zelk::test
