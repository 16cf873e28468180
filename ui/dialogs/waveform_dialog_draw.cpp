// How the sample editor looks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/dialogs/load_sample_dialog.h"
#include "ui/dialogs/overlay_drawing.h"
#include "ui/dialogs/waveform_dialog.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr CColor kTitle{0xdb, 0xdf, 0xe6, 217};
constexpr CColor kHistoryText{0x8a, 0x92, 0x9e, 128};
constexpr CColor kButtonFill{0x1d, 0x1f, 0x27, 0xff};
constexpr CColor kButtonText{0x7f, 0x85, 0x92, 0xff};
constexpr CColor kPressedText{0x10, 0x10, 0x12, 0xff};
constexpr CColor kPlotFill{0x0f, 0x12, 0x14, 0xff};
// Translucent, because it is laid over the finished waveform: 158 of 255 hides about 62 % of what
// lies outside the selection.
constexpr CColor kShade{0x06, 0x07, 0x09, 158};
constexpr CColor kCentreLine{0x6f, 0x76, 0x81, 87};
constexpr CColor kCursor{0x98, 0x2c, 0x2e, 242};
constexpr CColor kMarker{0xeb, 0xee, 0xf3, 235};
constexpr CColor kMarkerAway{0xeb, 0xee, 0xf3, 66};
constexpr CColor kWaveLine{0xff, 0xff, 0xff, 115};
constexpr CColor kWaveJoin{0xff, 0xff, 0xff, 46};
constexpr CColor kInfoValue{0xb4, 0xbc, 0xc8, 153};
constexpr CColor kInfoLabel{0x8a, 0x92, 0x9e, 115};
constexpr CColor kSectionLabel{0xbc, 0xc2, 0xcb, 217};
constexpr CColor kBoxFill{0x0e, 0x10, 0x13, 0xff};
constexpr CColor kBoxOutline{0x63, 0x6d, 0x78, 77};
constexpr CColor kBoxText{0xdb, 0xdf, 0xe6, 230};
constexpr CColor kChevron{0x6d, 0x74, 0x80, 0xff};
// Replaces the alpha of a label or arrow only; the button's own fill stays opaque. 89 of 255 is
// about 35 %.
constexpr std::uint8_t kDisabledAlpha = 89;

// DrawSpacedText is handed neither font nor colour, so both are set on the context first, and they
// stay set after the call.
void Spaced(CDrawContext* context, const std::string& text, const CRect& rect, const FontPtr& font,
            const CColor& colour, double spacing, std::int32_t align) {
    context->setFont(font);
    context->setFontColor(colour);
    DrawSpacedText(context, text, rect, spacing, align);
}

// Joins neighbouring points with separate lines and does not close the shape: three points give
// two lines, and fewer than two give none. The frame colour and line width stay changed on the
// context.
void Polyline(CDrawContext* context, std::initializer_list<CPoint> points, const CColor& colour, double width) {
    context->setFrameColor(colour);
    context->setLineWidth(width);
    const CPoint* previous = nullptr;
    for (const CPoint& p : points) {
        if (previous != nullptr) context->drawLine(*previous, p);
        previous = &p;
    }
}

// A 12 x 12 arrow centred on the button, pointing left or right.
void Arrow(CDrawContext* context, const CPoint& c, bool left, const CColor& colour) {
    // The sign mirrors every x offset. With c.x = 100 and left set, the shaft runs from 106 to 94
    // and the head's arms start at 99 and meet at 94.
    const double s = left ? -1 : 1;
    Polyline(context, {CPoint(c.x - 6 * s, c.y), CPoint(c.x + 6 * s, c.y)}, colour, 1.5);
    Polyline(context, {CPoint(c.x + 1 * s, c.y - 5), CPoint(c.x + 6 * s, c.y), CPoint(c.x + 1 * s, c.y + 5)}, colour,
             1.5);
}

// Uses decimal units: 1,500,000 bytes read "1.5 MB" and 20,000 read "20 KB". The switch comes
// before rounding, so 999,999 still reads "1000 KB", and fewer than 500 bytes read "0 KB".
std::string SizeText(std::uint64_t bytes) {
    char text[32];
    if (bytes >= 1'000'000)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) * 1e-6);
    else
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) * 0.001);
    return text;
}

}  // namespace

void WaveformDialog::DrawButtons(CDrawContext* context, const WaveformDialogLayout& l) {
    // Fills the button and returns the colour for its content, so it has to run before the label
    // or arrow is drawn; the other way round the fill would cover it.
    const auto button = [&](std::int32_t id, const CRect& r) {
        // Both conditions are needed: while pressedInside is false the button looks released,
        // although pressedButton still names it.
        const bool lit = pressedButton == id && pressedInside;
        FillRoundRect(context, r, 3, lit ? UiPalette::Accent : kButtonFill);
        return lit ? kPressedText : kButtonText;
    };
    const auto textButton = [&](std::int32_t id, const CRect& r, const std::string& label, bool disabled) {
        CColor text = button(id, r);
        if (disabled) text.alpha = kDisabledAlpha;
        Spaced(context, label, r, MakeBoldFont(10.4), text, 0.8, kAlignCentre);
    };
    textButton(kWaveSaveSelection, l.saveSelection, "SAVE SELECTION AS...", false);
    CColor undo = button(kWaveUndo, l.undo);
    if (!undoAvailable) undo.alpha = kDisabledAlpha;
    Arrow(context, l.undo.getCenter(), true, undo);
    CColor redo = button(kWaveRedo, l.redo);
    if (!redoAvailable) redo.alpha = kDisabledAlpha;
    Arrow(context, l.redo.getCenter(), false, redo);
    const CColor close = button(kWaveClose, l.close);
    context->setFont(MakeSemiboldFont(11.2));
    context->setFontColor(close);
    context->drawString("X  close", l.close, kCenterText);
    for (int i = 0; i < kRateButtonCount; ++i) {
        // Label and id both come from the index, so the order of kResampleRates fixes them: i = 0
        // gives 20000 / 1000, "20 KHZ", with id 8, and i = 3 gives "8 KHZ" with id 11.
        const std::string label = std::to_string(kResampleRates[static_cast<std::size_t>(i)] / 1000) + " KHZ";
        textButton(kWaveFirstRate + i, l.rates[static_cast<std::size_t>(i)], label, RateDisabled(i));
    }
    textButton(kWaveLowerRate, l.lowerRate, "SAVE RAM in the 80s", false);
    textButton(kWaveTrim, l.trim, "TRIM", false);
}

// Draws the samples in view in one of two ways. Below half a pixel per sample, each pixel column
// shows the minimum and maximum of its samples; from there on, a line joins the single samples and
// dots fade in on top. It relies on the clip set by DrawWave, since the second way also draws
// samples just outside the view.
void WaveformDialog::DrawWaveform(CDrawContext* context, const CRect& plot, double first, double count) {
    const auto n = static_cast<std::int64_t>(samples.size());
    // Without samples the upper bound n - 1 below would be -1, under the clamp's lower bound of 0,
    // which std::clamp does not allow.
    if (n == 0) return;
    const auto w = static_cast<std::int64_t>(std::max(std::floor(plot.getWidth()), 1.0));
    // i0 is the first sample in view and i1 is one past the last. With first = 10.4, count = 5.2
    // and 100 samples they are 10 and 16. i1 is at least i0 + 1, so there is always a sample to
    // draw.
    const std::int64_t i0 = std::clamp(static_cast<std::int64_t>(std::floor(first)), std::int64_t{0}, n - 1);
    const std::int64_t i1 = std::max(i0 + 1, std::min(static_cast<std::int64_t>(std::ceil(first + count)), n));
    if (i1 <= i0) return;
    // The gain is shown by scaling the drawing; the stored samples are not touched. Decibels
    // become a factor by 10^(dB / 20): +6 gives about 2.0 and -12 about 0.25.
    const double preview = std::pow(10.0, std::clamp(gain, -12, 12) * 0.05);
    const double mid = (plot.top + plot.bottom) / 2.0;
    const auto y = [&](std::int64_t i) {
        // Values past full scale after the gain flatten at the plot's edge instead of leaving it.
        // Positive values go up, hence the subtraction from mid.
        const double v = std::clamp(samples[static_cast<std::size_t>(i)] * preview, -1.0, 1.0);
        return mid - v * plot.getHeight() / 2.0;
    };
    // 800 pixels for 4000 samples give 0.2 and the column drawing; for 400 samples they give 2 and
    // the joined line.
    const double pixelsPerSample = static_cast<double>(w) / std::max(count, 1.0);
    auto path = owned(context->createGraphicsPath());
    if (pixelsPerSample < 0.5) {
        // One column per pixel; the split is 64-bit so long samples do not wrap.
        const std::int64_t span = i1 - i0;
        for (std::int64_t c = 0; c < w; ++c) {
            // Each column ends where the next begins, so no sample is skipped: 1000 samples over
            // 300 columns split as 0 to 3, 3 to 6, 6 to 10. The from + 1 keeps one sample in a
            // column when there are fewer samples than columns.
            const std::int64_t from = i0 + span * c / w;
            const std::int64_t to = std::min(std::max(from + 1, i0 + span * (c + 1) / w), i1);
            double top = y(from), bottom = top;
            for (std::int64_t i = from; i < to; ++i) {
                top = std::min(top, y(i));
                bottom = std::max(bottom, y(i));
            }
            // The half pixel puts the one-unit line in the middle of its column.
            const double x = plot.left + static_cast<double>(c) + 0.5;
            if (c == 0)
                path->beginSubpath(CPoint(x, top));
            else
                path->addLine(CPoint(x, top));
            path->addLine(CPoint(x, bottom));
            // Steps across at the bottom, so the next column's first line rises vertically at its
            // own x. Without this step a slanted line would join the two columns.
            path->addLine(CPoint(x + 1, bottom));
        }
        context->setFrameColor(kWaveLine);
        context->setLineWidth(1);
        context->drawGraphicsPath(path, CDrawContext::kPathStroked);
        return;
    }
    // Takes one more sample on either side where there is one, so that the joining line runs on to
    // the plot's edges instead of stopping at the outermost sample in view.
    const std::int64_t from = std::max(i0 - 1, std::int64_t{0});
    const std::int64_t to = std::min(i1, n - 1);
    // Uses the fractional first, so the view can scroll by less than a sample: at 4 pixels per
    // sample and first = 10.5, sample 10 lies 2 pixels left of the plot.
    const auto x = [&](std::int64_t i) { return plot.left + (static_cast<double>(i) - first) * pixelsPerSample; };
    for (std::int64_t i = from; i <= to; ++i) {
        if (i == from)
            path->beginSubpath(CPoint(x(i), y(i)));
        else
            path->addLine(CPoint(x(i), y(i)));
    }
    context->setFrameColor(kWaveJoin);
    context->setLineWidth(1);
    context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    // Grows from 0 at half a pixel per sample to 1 at two pixels, so the dots do not pop in while
    // zooming. At 1.25 pixels f is 0.5, which gives alpha 58 and squares 1.25 wide.
    const double f = std::clamp((pixelsPerSample - 0.5) * 2.0 / 3.0, 0.0, 1.0);
    if (f <= 0) return;
    const double half = 0.25 * f + 0.5;
    context->setFillColor(CColor(0xff, 0xff, 0xff, static_cast<std::uint8_t>(std::lround(115 * f))));
    for (std::int64_t i = from; i <= to; ++i)
        context->drawRect(CRect(x(i) - half, y(i) - half, x(i) + half, y(i) + half), kDrawFilled);
}

void WaveformDialog::DrawMarkers(CDrawContext* context, const WaveformDialogLayout& l) {
    const CRect& wave = l.wave;
    const double top = wave.top + 1;
    const auto flag = [&](double lineX, bool pointsRight, const CColor& colour) {
        // A flag is 9 wide and 14 high and starts 1 below the top, so it ends at 15, inside the
        // 18-high marker strip and clear of the waveform.
        const double tip = pointsRight ? lineX + 9 : lineX - 9;
        context->setFillColor(colour);
        context->drawPolygon({CPoint(lineX, top), CPoint(tip, top + 7), CPoint(lineX, top + 14)}, kDrawFilled);
    };
    const auto marker = [&](double index, bool isStart, std::int32_t mode) {
        const double x = XOf(index);
        if (x >= wave.left && x <= wave.right) {
            const CColor colour = dragMode == mode ? UiPalette::Accent : kMarker;
            context->setFillColor(colour);
            context->drawRect(CRect(x - 1, top, x + 1, wave.bottom), kDrawFilled);
            // The flag starts at the edge of the two-wide line and points into the selection:
            // right from the start, left from the end.
            flag(isStart ? x + 1 : x - 1, isStart, colour);
        } else if (isStart) {
            // A marker out of view keeps only a faint flag without its line, the start at the left
            // edge and the end at the right.
            flag(wave.left, true, kMarkerAway);
        } else {
            flag(wave.right, false, kMarkerAway);
        }
    };
    marker(selectionStart, true, kDragStart);
    marker(selectionEnd, false, kDragEnd);
}

// Paints from back to front: plot, waveform, shade, centre line, play cursor, markers. The shade
// has to follow the waveform to darken it, and the markers come last so nothing covers them.
void WaveformDialog::DrawWave(CDrawContext* context, const WaveformDialogLayout& l) {
    const CRect& wave = l.wave;
    const CRect plot = l.Plot();
    CRect previousClip;
    context->getClipRect(previousClip);
    context->setClipRect(wave);
    context->setFillColor(kPlotFill);
    context->drawRect(plot, kDrawFilled);
    const auto [first, count] = visibleRange();
    // The narrower clip keeps dots at full scale, which reach past the plot's top, out of the
    // marker strip.
    context->setClipRect(plot);
    DrawWaveform(context, plot, first, count);
    context->setClipRect(wave);
    // Clamping lets the two tests below handle markers out of view: a start left of the view
    // shades nothing, and a selection wholly to the right shades the whole plot.
    const double startX = std::clamp(XOf(selectionStart), wave.left, wave.right);
    const double endX = std::clamp(XOf(selectionEnd), wave.left, wave.right);
    context->setFillColor(kShade);
    if (startX > plot.left) context->drawRect(CRect(plot.left, plot.top, startX, plot.bottom), kDrawFilled);
    if (endX < plot.right) context->drawRect(CRect(endX, plot.top, plot.right, plot.bottom), kDrawFilled);
    const double mid = (plot.top + plot.bottom) / 2.0;
    Polyline(context, {CPoint(plot.left, mid), CPoint(plot.right, mid)}, kCentreLine, 1);
    // A negative position, the initial -1 included, means there is no cursor to show. One outside
    // the view rests at the nearer edge.
    if (playing && playPosition >= 0 && length >= 1) {
        const double x = std::clamp(XOf(playPosition), plot.left, plot.right);
        context->setFillColor(kCursor);
        context->drawRect(CRect(x - 1, plot.top, x + 1, plot.bottom), kDrawFilled);
    }
    if (length >= 1) DrawMarkers(context, l);
    // The info row and the controls lie outside the wave area and are drawn next on the same
    // context, so the old clip has to come back.
    context->setClipRect(previousClip);
}

void WaveformDialog::DrawInfo(CDrawContext* context, const WaveformDialogLayout& l) {
    struct Item {
        const char* label;
        std::string value;
    };
    // "length" is that of the selection, held at 0 when the end lies before the start; "total" is
    // that of the sample.
    std::vector<Item> items = {{"start", std::to_string(selectionStart)},
                               {"end", std::to_string(selectionEnd)},
                               {"length", std::to_string(std::max(selectionEnd - selectionStart, 0))},
                               {"total", std::to_string(length)}};
    if (sampleRate > 0) items.push_back({"samplerate", std::to_string(sampleRate) + " Hz"});
    items.push_back({"size", SizeText(size)});
    const FontPtr font = MakeSemiboldFont(8.6);
    double x = l.info.right;
    // Goes backwards because the row is anchored at its right end: the last item is placed first
    // and x moves left. Leaving out the sample rate therefore leaves no hole.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Widths are estimated at 5 units a character plus 4, not measured. "44100 Hz" takes 44
        // and "samplerate" 54, so with the gap of 12 the next item ends 110 further left.
        const double valueWidth = 5.0 * static_cast<double>(it->value.size()) + 4;
        const double labelWidth = 5.0 * static_cast<double>(std::string(it->label).size()) + 4;
        Spaced(context, it->value, CRect(l.info.left, l.info.top, x, l.info.bottom), font, kInfoValue, 0.35,
               kAlignRight);
        Spaced(context, it->label, CRect(l.info.left, l.info.top, x - valueWidth, l.info.bottom), font, kInfoLabel,
               0.35, kAlignRight);
        x -= valueWidth + labelWidth + 12;
    }
}

void WaveformDialog::DrawControls(CDrawContext* context, const WaveformDialogLayout& l) {
    // Lit by the playing state, not by pressedButton as the other buttons are.
    FillRoundRect(context, l.play, 3, playing ? UiPalette::Accent : kButtonFill);
    const CColor playText = playing ? kPressedText : kButtonText;
    const double middle = (l.play.top + l.play.bottom) / 2.0;
    context->setFont(MakeBoldFont(15));
    context->setFontColor(playText);
    context->drawString("\xE2\x96\xB6", CRect(l.play.left, l.play.top, l.play.right, middle + 6), kCenterText);
    Spaced(context, "PLAY", CRect(l.play.left, middle + 6, l.play.right, l.play.bottom), MakeBoldFont(10), playText,
           0.8, kAlignCentre);
    Spaced(context, "GAIN", l.gainLabel, MakeBoldFont(10.2), kSectionLabel, 0.8, kAlignLeft);
    Spaced(context, "NAME", l.nameLabel, MakeBoldFont(10.2), kSectionLabel, 0.8, kAlignLeft);
    Spaced(context, "RESAMPLE", l.resampleLabel, MakeBoldFont(10.2), kSectionLabel, 0.8, kAlignLeft);
    for (const CRect* box : {&l.gainBox, &l.nameBox}) {
        FillRoundRect(context, *box, 6, kBoxFill);
        StrokeInsetRoundRect(context, *box, 6, kBoxOutline, 1);
    }
    char text[16];
    // The sign is always written, so zero reads "+0 dB". Even the longest 32-bit value fits the 16
    // bytes.
    std::snprintf(text, sizeof text, "%+d dB", static_cast<int>(gain));
    context->setFont(MakeUiFont(11.8));
    context->setFontColor(kBoxText);
    context->drawString(text, l.gainBox, kCenterText);
    const double cx = l.gainBox.right - 14;
    const double m = (l.gainBox.top + l.gainBox.bottom) / 2.0;
    Polyline(context, {CPoint(cx - 3, m - 2), CPoint(cx, m - 5), CPoint(cx + 3, m - 2)}, kChevron, 1.2);
    Polyline(context, {CPoint(cx - 3, m + 2), CPoint(cx, m + 5), CPoint(cx + 3, m + 2)}, kChevron, 1.2);
    if (volumeShown) DrawLevelBar(context, l.volume, volume);
}

void WaveformDialog::draw(CDrawContext* context) {
    // A closed dialog paints nothing but still clears its dirty flag, as a finished paint does.
    if (!open) {
        setDirty(false);
        return;
    }
    // One layout is handed to all the parts, so they agree on the rectangles within a paint.
    const WaveformDialogLayout l = Layout();
    DrawDimmedBox(context, getViewSize(), l.panel);
    Spaced(context, title, l.title, MakeBoldFont(10.6), kTitle, 1.3, kAlignLeft);
    if (historyLevel != 0)
        Spaced(context, historyText, l.history, MakeSemiboldFont(8.6),
               historyLevel == 2 ? UiPalette::MuteRed : kHistoryText, 0.35, kAlignRight);
    DrawButtons(context, l);
    DrawWave(context, l);
    DrawInfo(context, l);
    DrawControls(context, l);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
