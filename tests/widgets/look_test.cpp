// The look's values and helpers: opacity scaling, rectangles, fonts, the
// chip style's derived colours, and the shapes the helpers draw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/widget_style.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

TEST(LookValues, ScaleAlphaRoundsHalfAwayAndSaturates) {
    struct Case {
        uint8_t alpha;
        double factor;
        uint8_t expected;
    };
    // The product is rounded to the nearest whole alpha and held to 0 to 255: 255 x 1.5 is 382.5
    // and gives 255. Rounding halves to even would pass the 229.5 and 1.5 rows; 178.5 is the row
    // that would catch it.
    const Case cases[] = {
        {255, 0.9, 230},  {255, 0.08, 20}, {255, 0.7, 179},  // 178.5 rounds up
        {255, 0.95, 242}, {255, 1.5, 255}, {255, -1.0, 0},         {0x1a, 2.0, 0x34},
        {0x61, 0.0, 0},   {3, 0.5, 2},     {255, std::nan(""), 0},
    };
    for (const Case& c : cases) {
        const CColor in{0x12, 0x34, 0x56, c.alpha};
        const CColor out = ScaleAlpha(in, c.factor);
        EXPECT_EQ(out, CColor(0x12, 0x34, 0x56, c.expected)) << int(c.alpha) << " x " << c.factor;
    }
}

TEST(LookValues, InsetAndSixteenthCells) {
    EXPECT_EQ(InsetRect(CRect(10, 20, 30, 60), 2.5), CRect(12.5, 22.5, 27.5, 57.5));
    EXPECT_EQ(InsetRect(CRect(0, 0, 10, 10), -1), CRect(-1, -1, 11, 11));
    struct Case {
        CRect rect;
        int i;
        CRect expected;
    };
    // A cell is a sixteenth of the width: 880 / 16 is 55, so cell 3 starts at 10 + 3 x 55 = 175.
    // The last row gives 6.25, which shows that edges are not snapped to whole units.
    const Case cases[] = {
        {{10, 5, 890, 25}, 0, {10, 5, 65, 25}},
        {{10, 5, 890, 25}, 3, {175, 5, 230, 25}},
        {{10, 5, 890, 25}, 15, {835, 5, 890, 25}},
        {{0, 0, 100, 1}, 1, {6.25, 0, 12.5, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(CellRect16(c.rect, c.i), c.expected) << "cell " << c.i;
}

TEST(LookValues, FontMakersNameTheFacesAndRoundOnlyTheSystemOnes) {
    struct Case {
        std::function<FontPtr(double)> maker;
        double size;
        const char* family;
        int32_t face;
        double expected;
    };
    // The Segoe makers go to the nearest whole size with halves going up, 8.5 to 9; the Michroma
    // and DSEG7 makers keep the fraction, 6.3 staying 6.3.
    const Case cases[] = {
        {MakeUiFont, 7.9, "Segoe UI", kNormalFace, 8},
        {MakeUiFont, 14.4, "Segoe UI", kNormalFace, 14},
        {MakeBoldFont, 8.5, "Segoe UI", kBoldFace, 9},
        {MakeSemiboldFont, 7.5, "Segoe UI Semibold", kNormalFace, 8},
        {MakeSemiboldFont, 7.4, "Segoe UI Semibold", kNormalFace, 7},
        {MakeSemiboldFont, 8.8, "Segoe UI Semibold", kNormalFace, 9},
        {MakeTitleFont, 6.3, "Michroma", kNormalFace, 6.3},
        {MakeSegmentFont, 16.6, "DSEG7 Classic", kNormalFace, 16.6},
    };
    for (const Case& c : cases) {
        const FontPtr font = c.maker(c.size);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->getName(), c.family);
        EXPECT_EQ(font->getStyle(), c.face) << c.family;
        EXPECT_DOUBLE_EQ(font->getSize(), c.expected) << c.family << " " << c.size;
        // A new font description starts with a count of one, which the maker has to hand over; a
        // second count held on top would keep the font from being freed.
        EXPECT_EQ(font->getNbReference(), 1) << "the caller holds the only reference";
    }
    // Both temporaries live until the end of the whole expression, so the second cannot reuse the
    // first one's address.
    EXPECT_NE(MakeUiFont(8).get(), MakeUiFont(8).get()) << "each call makes a new description";
}

TEST(LookValues, ChipStyleDefaultsAndEditPreset) {
    const WidgetStyle style;
    EXPECT_EQ(style.progressFill, CColor(0xbc, 0xb6, 0xa3, 179));
    EXPECT_EQ(style.alignment, kAlignCentre);
    EXPECT_TRUE(style.bold);
    EXPECT_TRUE(style.pressedLook);
    EXPECT_FALSE(style.dropdownMark);
    const WidgetStyle edit = MakeEditChipStyle();
    EXPECT_DOUBLE_EQ(edit.cornerRadius, 1.6);
    EXPECT_EQ(edit.text, CColor(0x3c, 0x43, 0x50, 242));
    EXPECT_DOUBLE_EQ(edit.fontSize, style.fontSize);
    EXPECT_EQ(edit.activeFrame, UiPalette::ActiveBorder);
}

TEST(LookShapes, DotCentresStayWithinTheRightAndBottomEdges) {
    struct Case {
        CRect rect;
        std::vector<CPoint> expected;
    };
    // Centres start 0.65 in from the left and top and repeat every 3 units until one would pass
    // the right or bottom edge. In the 1, 1, 7.3, 4 case x takes 1.65 and 4.65, as 7.65 is past
    // 7.3, and y stops at 1.65.
    const Case cases[] = {
        {{0, 0, 2, 2}, {{0.65, 0.65}}},  // the next column, at 3.65, would pass the edge
        {{0, 0, 2, 7}, {{0.65, 0.65}, {0.65, 3.65}, {0.65, 6.65}}},
        {{1, 1, 7.3, 4}, {{1.65, 1.65}, {4.65, 1.65}}},
        {{0, 0, 6.65, 0.65}, {{0.65, 0.65}, {3.65, 0.65}, {6.65, 0.65}}},  // a centre on the edge counts
        {{0, 0, 0, 5}, {}},
        {{0, 0, 5, -1}, {}},
        {{0, 0, 0.5, 0.5}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<CPoint> centres = DotPatternCentres(c.rect);
        ASSERT_EQ(centres.size(), c.expected.size()) << c.rect.right << " x " << c.rect.bottom;
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_NEAR(centres[i].x, c.expected[i].x, 1e-9);
            EXPECT_NEAR(centres[i].y, c.expected[i].y, 1e-9);
        }
    }
}

TEST(LookShapes, DotPatternDrawsOneColumnOnANarrowRectangle) {
    Canvas canvas(10, 10, 10);
    FillDotPattern(canvas.context(), CRect(0, 0, 2, 10), kWhiteCColor);
    EXPECT_GT(canvas.alpha(6, 6), 200);   // the dot at (0.65, 0.65)
    EXPECT_GT(canvas.alpha(6, 36), 200);  // and the one below it
    EXPECT_EQ(canvas.alpha(36, 6), 0);    // no second column
    EXPECT_EQ(canvas.alpha(6, 20), 0);    // space between the dots
    Canvas empty(10, 10, 10);
    FillDotPattern(empty.context(), CRect(0, 0, 0, 10), kWhiteCColor);
    EXPECT_EQ(CompareImages(empty.image(), Canvas(10, 10, 10).image(), 0).differingPixels, 0u);
}

// Ten pixels a unit: a 10 x 10 rectangle stroked 2 wide.
TEST(LookShapes, InsetStrokeStaysInsideTheRectangle) {
    Canvas canvas(12, 12, 10);
    // A stroke centred on the rectangle's own edge would spill one unit outwards; here the path
    // lies one unit further in, so the ink covers pixels 10 to 29 on the left.
    StrokeInsetRoundRect(canvas.context(), CRect(1, 1, 11, 11), 0, kWhiteCColor, 2);
    EXPECT_EQ(canvas.alpha(10, 60), 255);  // the stroke's outer edge lies on the rectangle's left
    EXPECT_EQ(canvas.alpha(29, 60), 255);  // and it is 2 units wide
    EXPECT_EQ(canvas.alpha(30, 60), 0);
    EXPECT_EQ(canvas.alpha(9, 60), 0);      // nothing outside
    EXPECT_EQ(canvas.alpha(109, 60), 255);  // right edge: last pixel inside
    EXPECT_EQ(canvas.alpha(110, 60), 0);
    EXPECT_EQ(canvas.alpha(60, 10), 255);
    EXPECT_EQ(canvas.alpha(60, 110), 0);
}

TEST(LookShapes, RoundRectFillsAndGradientRunsTopToBottom) {
    Canvas canvas(20, 20, 4);
    FillRoundRect(canvas.context(), CRect(0, 0, 10, 20), 4, kWhiteCColor);
    FillGradientRoundRect(canvas.context(), CRect(10, 0, 20, 20), 1, {255, 0, 0}, {0, 0, 255});
    EXPECT_EQ(canvas.alpha(20, 40), 255);
    EXPECT_EQ(canvas.alpha(0, 0), 0);  // the corner is round
    // Four pixels a unit makes the gradient 80 rows tall. Rows 1 and 78 lie just inside its ends,
    // a few steps from the pure end colours, hence the limits of 245 and 10.
    const CColor top = canvas.pixel(60, 1), bottom = canvas.pixel(60, 78);
    EXPECT_GT(top.red, 245);
    EXPECT_LT(top.blue, 10);
    EXPECT_LT(bottom.red, 10);
    EXPECT_GT(bottom.blue, 245);
}

TEST(LookShapes, ArcRunsClockwiseFromTwelveWithRoundCaps) {
    Canvas canvas(100, 100);
    // At 45 degrees the arc passes 50 + 40 x 0.707 = 78.3 across and 50 - 28.3 = 21.7 down. The
    // stroke is 6 wide, so a round cap reaches 3 units past either end.
    StrokeArc(canvas.context(), CPoint(50, 50), 40, 0, 90, kWhiteCColor, 6);
    EXPECT_GT(canvas.alpha(78, 22), 200);  // 45 degrees: upper right
    EXPECT_EQ(canvas.alpha(78, 78), 0);
    EXPECT_EQ(canvas.alpha(22, 22), 0);
    EXPECT_GT(canvas.alpha(48, 10), 100);  // the round cap reaches back past 12 o'clock
    EXPECT_GT(canvas.alpha(90, 52), 100);  // and down past 3 o'clock
    Canvas wrap(100, 100);
    // The end angle is below the start, so the arc carries on clockwise through twelve; going the
    // other way would ink the bottom point checked last.
    StrokeArc(wrap.context(), CPoint(50, 50), 40, 270, 90, kWhiteCColor, 2);  // nine o'clock over the top to three
    EXPECT_GT(wrap.alpha(50, 10), 200);
    EXPECT_EQ(wrap.alpha(50, 89), 0);
}

TEST(LookShapes, ArcLeavesTheSolidLineStyle) {
    Canvas canvas(20, 20);
    // The dash is set first because a context that was solid already would pass whatever StrokeArc
    // did. The caller's style is not put back, so code drawing dashed lines has to set it again
    // after an arc.
    canvas.context()->setLineStyle(kLineOnOffDash);
    StrokeArc(canvas.context(), CPoint(10, 10), 5, 0, 180, kWhiteCColor, 1);
    EXPECT_EQ(canvas.context()->getLineStyle(), kLineSolid);
}

}  // namespace
}  // namespace zelk::test
