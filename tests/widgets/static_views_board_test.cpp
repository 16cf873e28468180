// A board of every static view and meter, laid out as the panels use them,
// rendered at zoom 1 and 2 against references made by this code.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/draw_helpers.h"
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

// Board size in units. The image size is this times the zoom: 520 by 250 pixels at zoom 1 and 1040
// by 500 at zoom 2.
constexpr double kBoardWidth = 520;
constexpr double kBoardHeight = 250;

// The helpers that no static view uses on its own: dots, an arc, a stroke.
class HelperSwatch : public CView {
public:
    using CView::CView;
    void draw(CDrawContext* c) override {
        // Non-integral mode keeps fractional coordinates as they are, so the swatch also shows how
        // the helpers draw between whole pixels.
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        const CRect r = getViewSize();
        FillRoundRect(c, r, 3, UiPalette::LaneBackground);
        // The drawings stand side by side, measured from the swatch's left edge: dots from 4 to
        // 40, the arc from 51 to 73 (centre 62, radius 11) before its stroke width, and the
        // stroked box from 84 to 120. A change in one therefore does not cover another.
        FillDotPattern(c, CRect(r.left + 4, r.top + 4, r.left + 40, r.bottom - 4), ScaleAlpha(UiPalette::Accent, 0.5));
        StrokeArc(c, CPoint(r.left + 62, r.top + 18), 11, -140, 60, UiPalette::ModulationArc, 1.6);
        StrokeInsetRoundRect(c, CRect(r.left + 84, r.top + 6, r.left + 120, r.bottom - 6), 2, UiPalette::GridLine, 2);
        DrawTextInRect(c, "1/16T", CRect(r.left + 84, r.top + 6, r.left + 120, r.bottom - 6), MakeUiFont(9),
                       UiPalette::TextDim, 0);
        // This override does not call the base draw, so it clears the dirty flag itself.
        setDirty(false);
    }
};

// The sampler panel's meter geometry.
RecMeter* MakeMeter(const CRect& rect) {
    // The inner rectangles are relative to the meter's own corner, which lets two meters at
    // different places share them. Seven segments 11.33 wide at a step of 13.72 take 6 * 13.72 +
    // 11.33 = 93.65, which fills the last rectangle's width of 93.67.
    return new RecMeter(rect, CRect(9.8, 6.6, 105.07, 15.6), CRect(9.8, 17.52, 105.07, 23.92),
                        CRect(10.6, 28.79, 104.27, 34.38), 11.33, 13.72);
}

// The frame takes over the views added to it, and the caller must close() the frame to release
// them all. Views draw in the order they are added, so the panel has to come before whatever
// stands on it.
CFrame* MakeBoard() {
    auto* frame = new CFrame(CRect(0, 0, kBoardWidth, kBoardHeight), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    // Top bar: logo and status line.
    frame->addView(new Caption(CRect(18, 2, 113, 42), "zelk", MakeBoldFont(32), UiPalette::TextBright, 11, kAlignLeft));
    auto* status = new LastChangedLabel(CRect(20, 35, 230, 49));
    status->setTexts("Slot 1 LPF", "72 %");
    frame->addView(status);
    auto* named = new LastChangedLabel(CRect(250, 35, 460, 49));
    // A name without a value, with two- and three-byte characters in it.
    named->setTexts("Kl\xC3\xA4nge \xE2\x80\x93 S\xC3\xBC\xC3\x9F", "");
    frame->addView(named);
    frame->addView(
        new Caption(CRect(250, 8, 500, 24), "SEQUENCER", MakeTitleFont(10), UiPalette::TextTitle, 0, kAlignLeft));

    // Sampler-like panel.
    frame->addView(new Panel(CRect(10, 52, 510, 240), 8));
    frame->addView(new Rule(CRect(11, 200, 509, 201), UiPalette::Hairline));
    // A vertical rule one unit wide at a fractional position, so its edges fall between pixels at
    // both zooms.
    frame->addView(new Rule(CRect(161.95, 62, 162.95, 190), UiPalette::Hairline));
    auto* meter = MakeMeter(CRect(28.59, 62, 143.45, 105.77));
    // At -4 the meter lights five segments, which puts lit and unlit ones side by side in the
    // reference.
    meter->setLevel(-4.0, true);
    frame->addView(meter);
    frame->addView(MakeMeter(CRect(28.59, 112, 143.45, 155.77)));  // input off
    // Six columns at a step of 24, from x = 180 to 300. Only the second select light is on, while
    // the record lights alternate from the first, so both rows show both states.
    for (int i = 0; i < 6; ++i) {
        const double x = 180 + i * 24;
        auto* select = new Led(CRect(x, 64, x + 16, 68));
        select->setOn(i == 1);
        frame->addView(select);
        frame->addView(new Rule(CRect(x, 74, x + 16, 78), UiPalette::SamplerRule));
        auto* record = new Led(CRect(x, 84, x + 16, 88));
        record->setOn(i % 2 == 0);
        frame->addView(record);
    }
    frame->addView(
        new Caption(CRect(330, 62, 500, 73), "START", MakeBoldFont(8.9), UiPalette::LoopCaptionText, 0.7, kAlignLeft));
    frame->addView(new Caption(CRect(460, 65, 496, 72.2), "RANDOM", MakeSemiboldFont(7.2), UiPalette::CaptionMuted, 0.6,
                               kAlignCentre));
    auto* loop =
        new Caption(CRect(330, 80, 500, 91), "LOOP", MakeBoldFont(8.9), UiPalette::LoopCaptionText, 0.7, kAlignLeft);
    loop->setDimmed(true);
    frame->addView(loop);
    frame->addView(
        new Caption(CRect(330, 96, 500, 108), "right aligned", MakeUiFont(9), UiPalette::TextSettings, 0, kAlignRight));
    // The literal is broken after the escapes because C, B, E and 5 are hex digits and would be
    // read as part of them.
    frame->addView(new Caption(CRect(330, 112, 500, 124),
                               "\xC3\x89"
                               "CHO \xC3\x9C"
                               "BER \xE2\x82\xAC"
                               "5",
                               MakeSemiboldFont(9.6), UiPalette::TextDim, 0.6, kAlignCentre));
    frame->addView(new Caption(CRect(180, 100, 228, 110), "CHANNEL", MakeSemiboldFont(7.9), UiPalette::TextMuted, 0.9,
                               kAlignCentre));
    frame->addView(new HelperSwatch(CRect(180, 150, 310, 186)));
    frame->addView(new GroupLabel(CRect(28.59, 208, 128.59, 217), "MIDI"));
    frame->addView(new GroupLabel(CRect(150, 208, 289, 217), "FILTER"));
    // A group label without text still draws its two rules, so it belongs on the board.
    frame->addView(new GroupLabel(CRect(300, 208, 400, 217), ""));
    frame->addView(new GroupLabel(CRect(28.59, 224, 208.59, 233), "S\xC3\x9C\xC3\x9F \xC3\x89T\xC3\x89"));
    return frame;
}

std::string ReferencePath(const std::string& name) { return std::string(ZELK_WIDGETS_REFERENCE_DIR) + "/" + name; }

// Set ZELK_UPDATE_WIDGET_REFERENCE=1 to write the references afresh (then
// look at them before committing).
TEST(StaticViewsBoard, MatchesReferenceAtZoomOneAndTwo) {
    for (const double zoom : {1.0, 2.0}) {
        const std::string name = zoom == 1.0 ? "static_views_1x.png" : "static_views_2x.png";
        SCOPED_TRACE(name);
        // A new board for each zoom, since close() below ends the life of the frame and its views.
        CFrame* board = MakeBoard();
        COffscreenSurface image(static_cast<int>(kBoardWidth * zoom), static_cast<int>(kBoardHeight * zoom));
        board->renderTo(image, zoom);
        // The image no longer needs the board. Closing it before the checks means that a fatal
        // one, which leaves the test early, does not leak it.
        board->close();
        // In update mode nothing is compared: the loop writes one reference and goes on to the
        // next zoom. Any value of the variable turns this on, even "0".
        if (std::getenv("ZELK_UPDATE_WIDGET_REFERENCE")) {
            ASSERT_TRUE(image.writePNG(ReferencePath(name)));
            continue;
        }
        const auto reference = COffscreenSurface::loadPNG(ReferencePath(name));
        // Fatal, because the reference is dereferenced on the next line.
        ASSERT_TRUE(reference) << "missing " << ReferencePath(name);
        // One pixel in 500 may differ: 260 pixels at zoom 1 and 1040 at zoom 2. The mean
        // difference is limited too, which catches a faint change spread over the whole board.
        const ImageDifference d = CompareImages(image, *reference, 24);
        ASSERT_TRUE(d.sameSize);
        // Small tolerance for glyph rasterising differences between library builds.
        EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
        EXPECT_LT(d.meanChannelDifference, 1.0);
        // The checks above this line do not stop the test, so a failing image is written as well.
        // One that differs within the tolerance is also kept, under the reference's name but in
        // another folder.
        if (d.differingPixels > 0) image.writePNG((WidgetResources() / name).string());
    }
}

}  // namespace
}  // namespace zelk::test
