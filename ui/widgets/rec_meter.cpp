/*
 * Turns a stored level and on/off flag into a row of coloured cells on a rounded body. setLevel
 * filters out tiny changes and asks for a redraw; draw then paints the body, labels, tick lines
 * and segments in that order, so each later layer lies on top. The three band rectangles are kept
 * relative to the view and moved to its position at each paint, so the meter can be moved without
 * recomputing them. One segment table supplies both the label texts and the lighting thresholds.
 */
#include "ui/widgets/rec_meter.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {
namespace {

using VSTGUI::CColor;
using VSTGUI::CRect;

struct MeterSegment {
    const char* label;
    double threshold;  // dB
    CColor top;
    CColor bottom;
};

constexpr CColor kGreenTop{0xC7, 0xF1, 0x69}, kGreenBottom{0x9F, 0xE2, 0x37};
constexpr CColor kYellowTop{0xF4, 0xE8, 0x6F}, kYellowBottom{0xDB, 0xCF, 0x42};
constexpr CColor kOrangeTop{0xFF, 0xB2, 0x5A}, kOrangeBottom{0xF9, 0x8A, 0x2B};
constexpr CColor kRedTop{0xFF, 0x84, 0x87}, kRedBottom{0xFF, 0x4A, 0x52};

// Thresholds rise from left to right. Each segment is tested on its own, so this order is what
// makes the lit ones form an unbroken bar from the left.
constexpr MeterSegment kSegments[RecMeter::kSegmentCount] = {
    {"-15", -15, kGreenTop, kGreenBottom}, {"-8", -8, kGreenTop, kGreenBottom}, {"-5", -5, kYellowTop, kYellowBottom},
    {"-3", -3, kOrangeTop, kOrangeBottom}, {"0", 0, kRedTop, kRedBottom},       {"+3", 3, kRedTop, kRedBottom},
    {"+5", 5, kRedTop, kRedBottom},
};

// The segments light a little early: a level reaches a segment 4 dB below
// its label.
constexpr double kLevelHeadroom = 4.0;
constexpr double kBodyRadius = 2.4;
constexpr double kSegmentRadius = 1.0;
constexpr double kLabelFontSize = 7.2;
constexpr float kInactiveOpacity = 0.45f;

// Works on a copy, since offset changes the rectangle it is called on and the stored band must
// stay relative.
CRect Offset(const CRect& band, const CRect& view) {
    CRect r = band;
    return r.offset(view.left, view.top);
}

}  // namespace

// Labels and ticks split their bands into seven equal cells, while segments advance by
// segmentStep. They line up only when the bands share a left edge and width and the step is a
// seventh of that width.
RecMeter::RecMeter(const CRect& rect, const CRect& labelBand, const CRect& tickBand, const CRect& segmentBand,
                   double segmentWidth, double segmentStep)
    : CView(rect),
      labelBand_(labelBand),
      tickBand_(tickBand),
      segmentBand_(segmentBand),
      segmentWidth_(segmentWidth),
      segmentStep_(segmentStep) {
    setMouseEnabled(false);
}

void RecMeter::setLevel(double levelDb, bool active) {
    // Compares with the last stored level, not the last one offered, so a slow drift still gets
    // through: two rises of 0.03 dB are skipped once, then stored as 0.06.
    if (std::abs(levelDb - level_) < kLevelStep && active == active_) return;
    level_ = levelDb;
    active_ = active;
    invalid();
}

void RecMeter::draw(VSTGUI::CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    FillRoundRect(context, view, kBodyRadius, UiPalette::MeterFill);
    StrokeInsetRoundRect(context, view, kBodyRadius, UiPalette::MeterBorder, 1.0);
    drawLabels(context);
    drawScale(context);
    const float opacity = context->getGlobalAlpha();
    // Multiplies the inherited opacity instead of replacing it, so a meter inside a view at 0.8
    // draws its idle segments at 0.36. Labels and scale are already painted and keep full
    // strength.
    if (!active_) context->setGlobalAlpha(opacity * kInactiveOpacity);
    drawSegments(context);
    context->setGlobalAlpha(opacity);
    setDirty(false);
}

void RecMeter::drawLabels(VSTGUI::CDrawContext* context) const {
    const FontPtr font = MakeSemiboldFont(kLabelFontSize);
    context->setFont(font);
    context->setFontColor(UiPalette::MeterText);
    const CRect band = Offset(labelBand_, getViewSize());
    const double cell = band.getWidth() / kSegmentCount;
    for (int i = 0; i < kSegmentCount; ++i) {
        const CRect box(band.left + i * cell, band.top, band.left + (i + 1) * cell, band.bottom);
        context->drawString(kSegments[i].label, box, VSTGUI::kCenterText, true);
    }
}

void RecMeter::drawScale(VSTGUI::CDrawContext* context) const {
    const CRect band = Offset(tickBand_, getViewSize());
    context->setFrameColor(UiPalette::MeterScale);
    context->setLineWidth(1.0);
    // Eight lines bound the seven cells; the last stays inside the band.
    for (int i = 0; i <= kSegmentCount; ++i) {
        // In a band 70 wide the lines fall at 0, 10 and so on to 60, then at 69.5, where half the
        // line width still fits.
        const double x = std::min(band.left + band.getWidth() * i / kSegmentCount, band.right - 0.5);
        context->drawLine(VSTGUI::CPoint(x, band.top), VSTGUI::CPoint(x, band.bottom));
    }
}

void RecMeter::drawSegments(VSTGUI::CDrawContext* context) const {
    const CRect band = Offset(segmentBand_, getViewSize());
    for (int i = 0; i < kSegmentCount; ++i) {
        // The step runs from left edge to left edge, so the gap is step minus width: width 10 and
        // step 12 leave 2.
        const double left = band.left + i * segmentStep_;
        const CRect segment(left, band.top, left + segmentWidth_, band.bottom);
        const MeterSegment& s = kSegments[i];
        // With the headroom, -19 dB lights "-15" and +1 dB lights "+5"; at -10 dB the first two
        // are lit. The silent level of -96 lights none.
        if (active_ && level_ + kLevelHeadroom >= s.threshold)
            FillGradientRoundRect(context, segment, kSegmentRadius, s.top, s.bottom);
        else
            FillRoundRect(context, segment, kSegmentRadius, UiPalette::MeterTrack);
        StrokeInsetRoundRect(context, segment, kSegmentRadius, UiPalette::MeterTrackBorder, 1.0);
    }
}

}  // namespace zelk::vst3::winui
