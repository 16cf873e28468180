// The swing knob driven by vertical drags in an off-screen frame: the
// amounts it reports, its arc fraction, and what it draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/swing_knob.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

constexpr CRect kKnobRect(20, 20, 84, 61);  // the panel's 51.2 x 32.8 at scale 0.8, as 64 x 41 at scale 1
// The start of every drag, inside the knob's rectangle and midway between its sides.
constexpr CPoint kGrip(52, 35);

class SwingRecorder : public IControlListener {
public:
    void valueChanged(CControl* control) override {
        // The amount is read through swing(), because the control's own value stays at 0 and would
        // say nothing. The cast holds only while this listener serves swing knobs alone.
        reports.push_back(static_cast<SwingKnob*>(control)->swing());
        EXPECT_EQ(control->getTag(), 4000);
        EXPECT_EQ(control->getValue(), 0.0f) << "the control value is left alone";
    }
    std::vector<std::int32_t> reports;
};

class SwingBench {
public:
    explicit SwingBench(double zoom = 1.0) : zoom_(zoom) {
        frame_ = new CFrame(CRect(0, 0, 120, 100), nullptr);
        frame_->setZoom(zoom);
        // The knob keeps the address of the bench's listener. The destructor closes the frame
        // before any member is destroyed, so the knob goes first.
        knob = new SwingKnob(kKnobRect, &listener, 4000, 1.0);
        frame_->addView(knob);
    }
    ~SwingBench() { frame_->close(); }
    // A copy would close the same frame a second time, and its knob would still report to the
    // first bench's listener.
    SwingBench(const SwingBench&) = delete;
    SwingBench& operator=(const SwingBench&) = delete;

    // The frame's platform calls take zoomed coordinates, so the grip at (52, 35) becomes (78,
    // 52.5) at zoom 1.5.
    CPoint Px(CPoint units) const { return {units.x * zoom_, units.y * zoom_}; }
    CMouseEventResult Press(CPoint at, std::uint32_t buttons = kLButton) {
        return frame_->platformOnMouseDown(Px(at), CButtonState(buttons));
    }
    CMouseEventResult Move(CPoint at, std::uint32_t buttons = kLButton) {
        return frame_->platformOnMouseMoved(Px(at), CButtonState(buttons));
    }
    CMouseEventResult Release(CPoint at) { return frame_->platformOnMouseUp(Px(at), CButtonState(kLButton)); }
    // A positive distance goes up, which means a smaller y. There is one move only, so a changed
    // swing should bring exactly one report.
    void Drag(double up) {
        Press(kGrip);
        Move(CPoint(kGrip.x, kGrip.y - up));
        Release(CPoint(kGrip.x, kGrip.y - up));
    }

    SwingRecorder listener;
    SwingKnob* knob = nullptr;

private:
    double zoom_;
    CFrame* frame_;
};

TEST(SwingKnob, ItsFractionRunsFrom51InEvenStepsTo75) {
    // 50 stands apart at 0 and 51 starts at 0.01, so that its arc can be seen. The remaining 0.99
    // is shared by 24 steps of 0.04125: 52 gives 0.05125, and 63 gives 0.01 + 12 * 0.04125 =
    // 0.505. Amounts outside 50 to 75 are held at the nearer end.
    const std::pair<std::int32_t, double> cases[] = {{50, 0.0}, {51, 0.01}, {52, 0.05125}, {63, 0.505},
                                                     {75, 1.0}, {40, 0.0},  {90, 1.0}};
    for (const auto& [swing, fraction] : cases) {
        SwingBench bench;
        bench.knob->setSwing(swing);
        EXPECT_NEAR(bench.knob->normalized(), fraction, 1e-12) << swing;
    }
    SwingBench bench;
    bench.knob->setSwing(40);
    EXPECT_EQ(bench.knob->swing(), 50);
    bench.knob->setSwing(90);
    EXPECT_EQ(bench.knob->swing(), 75);
}

TEST(SwingKnob, AVerticalDragReportsTheSwingItReaches) {
    struct Case {
        std::int32_t from;
        double up;
        std::int32_t expected;
    };
    // The distances fit a travel of 223 units for the whole fraction. One step is then 223 *
    // 0.04125, about 9.2 units, and 51 lies 2.23 units above the bottom, so 2.3 down from it
    // reaches 50. Any fraction above 0 counts as at least 51, which is why one unit up from 50 is
    // enough and 222 down from 75 stops at 51.
    const Case cases[] = {
        {50, 1, 51},    {50, 223, 75}, {50, 222, 75},  {50, 1000, 75}, {75, -222, 51},
        {75, -223, 50}, {60, 9.2, 61}, {60, -9.2, 59}, {51, -2.3, 50}, {50, -40, 50},
    };
    for (const Case& c : cases) {
        // Distances are in units, so zoom must not change the swing that a drag reaches.
        for (const double zoom : {1.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << "from " << c.from << " up " << c.up << " at zoom " << zoom);
            SwingBench bench(zoom);
            bench.knob->setSwing(c.from);
            bench.Drag(c.up);
            EXPECT_EQ(bench.knob->swing(), c.expected);
            // A drag that ends on the swing it began with must stay silent, as when 50 is dragged
            // further down.
            if (c.expected == c.from)
                EXPECT_TRUE(bench.listener.reports.empty());
            else
                EXPECT_EQ(bench.listener.reports, std::vector<std::int32_t>{c.expected});
        }
    }
}

TEST(SwingKnob, APressWithoutMovementNeverChangesAnySwing) {
    // Every amount is tried because a press that turns the swing into a fraction and back could
    // round some of them to a neighbour.
    for (std::int32_t swing = 50; swing <= 75; ++swing) {
        SwingBench bench;
        bench.knob->setSwing(swing);
        bench.Press(kGrip);
        bench.Move(kGrip);
        bench.Release(kGrip);
        EXPECT_EQ(bench.knob->swing(), swing);
        EXPECT_TRUE(bench.listener.reports.empty()) << swing;
    }
}

TEST(SwingKnob, OnlyALeftButtonDragMovesIt) {
    SwingBench bench;
    EXPECT_EQ(bench.Press(kGrip, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(bench.Press(kGrip), kMouseEventHandled);
    EXPECT_EQ(bench.Move(CPoint(kGrip.x, kGrip.y - 20)), kMouseEventHandled);
    EXPECT_EQ(bench.Release(CPoint(kGrip.x, kGrip.y - 20)), kMouseEventHandled);
    const std::int32_t swing = bench.knob->swing();
    EXPECT_GT(swing, 50);
    // After the release a move with the button held (the drag is over) does nothing.
    CPoint far(kGrip.x, kGrip.y - 100);
    // Calls the knob directly, so the answer is its own and not the frame's choice of where to
    // send the move. The point needs a name because the handler takes it by reference.
    EXPECT_EQ(bench.knob->onMouseMoved(far, CButtonState(kLButton)), kMouseEventNotHandled);
    EXPECT_EQ(bench.knob->swing(), swing);
}

TEST(SwingKnob, TheLabelAndTheValueArcShowOnlyWhileItSwings) {
    auto render = [](std::int32_t swing) {
        auto* frame = new CFrame(CRect(0, 0, 120, 100), nullptr);
        auto* knob = new SwingKnob(kKnobRect, nullptr, 4000, 1.0);
        knob->setSwing(swing);
        frame->addView(knob);
        // The frame's 120 by 100 units at zoom 2. The surface is cleared before drawing, so the
        // pixel checks see nothing but this rendering.
        auto image = std::make_unique<COffscreenSurface>(240, 200);
        image->clear();
        frame->renderTo(*image, 2.0);
        frame->close();
        return image;
    };
    // The label's box, below the arc; and the arc's start at -135 degrees.
    auto labelInk = [](const COffscreenSurface& image) {
        // Counts bright pixels in the lowest 11 units of the knob's rectangle, with units doubled
        // into pixels. Green above half range stands for text here, so a much darker label colour
        // would need another limit.
        int ink = 0;
        for (int y = 2 * 50; y < 2 * 61; ++y)
            for (int x = 2 * 20; x < 2 * 84; ++x)
                if (image.getPixel(x, y).green > 0x80) ++ink;
        return ink;
    };
    const auto stillImage = render(50), lightImage = render(51), fullImage = render(75);
    const COffscreenSurface &still = *stillImage, &light = *lightImage, &full = *fullImage;
    EXPECT_EQ(labelInk(still), 0);
    EXPECT_GT(labelInk(light), 20);
    // Just past the arc's start (centre 52, 35; radius 12.95; -135 degrees is lower left).
    const int startX = static_cast<int>(2 * (52 - 9.157)), startY = static_cast<int>(2 * (35 + 9.157));
    EXPECT_GT(light.getPixel(startX, startY).red, 0x90) << "51 shows the start of the value arc";
    EXPECT_LT(still.getPixel(startX, startY).red, 0x40);
    // At 12 o'clock the arc is lit only when the fraction passes the middle.
    EXPECT_GT(full.getPixel(2 * 52, static_cast<int>(2 * (35 - 12.95))).red, 0x90);
    // A fraction of 0.01 ends far before the top of the arc, while 75 fills the whole of it. The
    // same pixel, (104, 44), therefore has to be dark in one image and bright in the other.
    EXPECT_LT(light.getPixel(2 * 52, static_cast<int>(2 * (35 - 12.95))).red, 0x40);
}

}  // namespace
}  // namespace zelk::test
