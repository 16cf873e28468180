// A small view tree drawn the way the editor's widgets draw: rounded
// rectangles, inset strokes, arcs with round caps, rotated pointers,
// gradients, glyph outlines and text in every face the editor uses.
#pragma once

#include <cstdio>
#include <string>

#include "sdk/vstgui/vstgui.h"

namespace zelk::test {

using namespace VSTGUI;

// createGraphicsPath hands over a reference; owned() takes it without adding another, so the path
// is released on return.
inline void FillRound(CDrawContext* c, const CRect& r, double radius, const CColor& color) {
    auto path = owned(c->createGraphicsPath());
    path->addRoundRect(r, radius);
    c->setFillColor(color);
    c->drawGraphicsPath(path, CDrawContext::kPathFilled);
}

// A stroke is centred on its path, so the rectangle shrinks by half the width on each side and the
// line stays inside r. A width of 1 insets by 0.5.
inline void StrokeRound(CDrawContext* c, CRect r, double radius, const CColor& color, double width) {
    r.inset(width / 2, width / 2);
    auto path = owned(c->createGraphicsPath());
    path->addRoundRect(r, radius);
    c->setFrameColor(color);
    c->setLineWidth(width);
    c->drawGraphicsPath(path, CDrawContext::kPathStroked);
}

// Maps the normalized value onto a sweep of 280 degrees, from -140 to 140 with 0 pointing straight
// up; ticks, pointer and ring share that scale.
class DemoKnob : public CControl {
public:
    DemoKnob(const CRect& r, float v) : CControl(r) { setValue(v); }
    void draw(CDrawContext* c) override {
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        const CRect r = getViewSize();
        const CPoint centre = r.getCenter();
        // The margin of 3 holds the ticks, which reach 2.1 beyond the radius. A 42 x 42 view gives
        // a radius of 18.
        const double radius = std::min(r.getWidth(), r.getHeight()) / 2 - 3;
        for (int i = 0; i < 11; ++i) {
            CGraphicsTransform t;
            // Eleven ticks 28 degrees apart: i = 0 lies at -140, i = 5 at the top and i = 10 at
            // 140. Only the position is rotated, as the dots are round.
            t.rotate(-140 + i * 28.0, centre);
            const CPoint p = t.transform(CPoint(centre.x, centre.y - radius - 1.5));
            c->setFillColor({127, 132, 139, 160});
            c->drawEllipse(CRect(p.x - 0.6, p.y - 0.6, p.x + 0.6, p.y + 0.6), kDrawFilled);
        }
        CRect body(centre.x - radius + 2, centre.y - radius + 2, centre.x + radius - 2, centre.y + radius - 2);
        auto path = owned(c->createGraphicsPath());
        path->addEllipse(body);
        c->setFillColor({188, 182, 163});
        c->drawGraphicsPath(path, CDrawContext::kPathFilled);
        // A value of 0.3 gives -56 degrees, 0.85 gives 98.
        const double angle = getValueNormalized() * 280 - 140;
        {
            // The rotation lasts until the end of this block, so the ring below is drawn
            // unrotated.
            CDrawContext::Transform rotate(*c, CGraphicsTransform().rotate(angle, centre));
            FillRound(c, CRect(centre.x - 0.8, body.top + 3, centre.x + 0.8, centre.y - 2), 1, {16, 16, 18});
        }
        auto arc = owned(c->createGraphicsPath());
        CRect ring(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
        // Arc angles count from the right-hand side, the pointer's from the top, hence the 90
        // taken off both ends. At 0.3 the arc runs clockwise from -230 to -146.
        arc->addArc(ring, -140 - 90, angle - 90, true);
        c->setFrameColor({224, 161, 94});
        c->setLineWidth(1.6);
        c->setLineStyle(CLineStyle(CLineStyle::kLineCapRound));
        c->drawGraphicsPath(arc, CDrawContext::kPathStroked);
        // The context is shared with views drawn later, so the round caps must not stay set.
        c->setLineStyle(kLineSolid);
        setDirty(false);
    }
};

// A labelled on/off chip: the control's value holds the state as 1 or 0, and draw() picks the
// colours by comparing it with 0.5.
class DemoChip : public CControl {
public:
    DemoChip(const CRect& r, std::string t, bool on) : CControl(r), text(std::move(t)) { setValue(on ? 1.f : 0.f); }
    void draw(CDrawContext* c) override {
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        const bool on = getValue() > 0.5f;
        FillRound(c, getViewSize(), 2, on ? CColor(100, 165, 182) : CColor(22, 24, 28));
        StrokeRound(c, getViewSize(), 2, {138, 143, 152, 26}, 1);
        auto font = makeOwned<CFontDesc>("Segoe UI Semibold", 8);
        c->setFont(font);
        c->setFontColor(on ? CColor(17, 17, 17) : CColor(60, 67, 80));
        c->drawString(text, getViewSize(), kCenterText);
        // Progress part, clipped to the left half.
        CRect old;
        // Saved so that the narrower clip below can be undone; otherwise later drawing would be
        // cut to this half.
        c->getClipRect(old);
        CRect half = getViewSize();
        half.setWidth(half.getWidth() / 2);
        c->setClipRect(half);
        // Fills the whole chip shape and lets the clip cut it, so the left corners stay round and
        // the right edge is straight. A chip 60 wide shows 30.
        FillRound(c, getViewSize(), 2, {188, 182, 163, 60});
        c->setClipRect(old);
        setDirty(false);
    }

private:
    std::string text;
};

// A two-digit segment display on a radial gradient, all drawn at 60 percent opacity; the global
// alpha goes back to 1 at the end because it belongs to the shared context.
class DemoSegment : public CView {
public:
    DemoSegment(const CRect& r, int v) : CView(r), value(v) { setMouseEnabled(false); }
    void draw(CDrawContext* c) override {
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        c->setGlobalAlpha(0.6f);
        const CRect r = getViewSize();
        auto path = owned(c->createGraphicsPath());
        path->addRoundRect(r, 1.6);
        auto gradient = owned(CGradient::create(0, 1, {24, 11, 11}, {10, 4, 5}));
        c->fillRadialGradient(path, *gradient, CPoint(r.left + r.getWidth() / 2, r.top + r.getHeight() * 0.45), 34);
        auto font = makeOwned<CFontDesc>("DSEG7 Classic", 16.6);
        c->setFont(font);
        // A faint "88" shows every segment as if unlit. It has to come before the real digits,
        // which are drawn over it in the same place.
        c->setFontColor({255, 74, 67, 20});
        c->drawString("88", r, kCenterText);
        char digits[8];
        // Pads to two digits, so 7 becomes "07"; snprintf cuts longer text to fit the buffer.
        std::snprintf(digits, sizeof(digits), "%02d", value);
        c->setFontColor({255, 74, 67});
        c->drawString(digits, r, kCenterText);
        c->setGlobalAlpha(1.f);
        setDirty(false);
    }

private:
    int value;
};

// Draws its text as stroked glyph outlines instead of filled text.
class DemoTitle : public CView {
public:
    DemoTitle(const CRect& r, std::string t) : CView(r), text(std::move(t)) { setMouseEnabled(false); }
    void draw(CDrawContext* c) override {
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        auto font = makeOwned<CFontDesc>("Michroma", 18);
        auto glyphs = owned(c->createTextPath(font, text));
        if (!glyphs) return;
        const CRect box = glyphs->getBoundingBox();
        const CRect r = getViewSize();
        // Puts the outline's box at the view's left edge and centres it vertically. Subtracting
        // box.left and box.top matters because the box need not start at zero: for a view from 6
        // to 34 and a box 14 high with top -14, the shift is 6 + 7 + 14 = 27 and the glyphs span
        // 13 to 27.
        CGraphicsTransform t =
            CGraphicsTransform().translate(r.left - box.left, r.top + (r.getHeight() - box.getHeight()) / 2 - box.top);
        c->setFrameColor({207, 193, 158, 115});
        c->setLineWidth(1.5);
        c->drawGraphicsPath(glyphs, CDrawContext::kPathStroked, &t);
        // A second, thinner stroke over the same outline makes the middle of the line stronger
        // than its edges.
        c->setFrameColor({207, 193, 158, 71});
        c->setLineWidth(0.8);
        c->drawGraphicsPath(glyphs, CDrawContext::kPathStroked, &t);
        setDirty(false);
    }

private:
    std::string text;
};

// A small rounded light, with a linear gradient running from the lighter red at the top to the
// darker one at the bottom.
class DemoLed : public CView {
public:
    explicit DemoLed(const CRect& r) : CView(r) { setMouseEnabled(false); }
    void draw(CDrawContext* c) override {
        c->setDrawMode(kAntiAliasing | kNonIntegralMode);
        auto path = owned(c->createGraphicsPath());
        path->addRoundRect(getViewSize(), 1);
        auto gradient = owned(CGradient::create(0, 1, {255, 111, 119}, {200, 41, 47}));
        c->fillLinearGradient(path, *gradient, getViewSize().getTopLeft(), getViewSize().getBottomLeft());
        setDirty(false);
    }
};

// 320 x 160 units.
inline CFrame* MakeDemoFrame() {
    // The frame takes over the views added to it, so they are not released here; the frame itself
    // passes to the caller.
    auto* frame = new CFrame(CRect(0, 0, 320, 160), nullptr);
    frame->setBackgroundColor({16, 17, 19});
    frame->addView(new DemoTitle(CRect(10, 6, 200, 34), "SAMPLE 1"));
    frame->addView(new DemoKnob(CRect(10, 40, 52, 82), 0.3f));
    frame->addView(new DemoKnob(CRect(60, 40, 102, 82), 0.85f));
    frame->addView(new DemoChip(CRect(110, 44, 170, 62), "MUTE", true));
    frame->addView(new DemoChip(CRect(110, 66, 170, 84), "SOLO", false));
    frame->addView(new DemoSegment(CRect(180, 42, 224, 72), 7));
    frame->addView(new DemoLed(CRect(232, 50, 240, 58)));
    // The escapes are UTF-8 for a right-pointing triangle, an ellipsis and a left arrow, so the
    // label also exercises glyphs outside ASCII.
    auto* label = new CTextLabel(CRect(10, 92, 200, 110), "Sample \xE2\x96\xB6 \xE2\x80\xA6 \xE2\x86\x90");
    label->setFont(makeOwned<CFontDesc>("Segoe UI", 12));
    label->setFontColor({215, 217, 221});
    // Alpha 0 leaves the label's background and frame invisible, so only the text shows.
    label->setBackColor({255, 255, 255, 0});
    label->setFrameColor({255, 255, 255, 0});
    label->setHoriAlign(kLeftText);
    frame->addView(label);
    auto* bold = new CTextLabel(CRect(200, 92, 310, 110), "Bold right");
    bold->setFont(makeOwned<CFontDesc>("Segoe UI", 11, kBoldFace));
    bold->setFontColor({208, 208, 211});
    bold->setBackColor({255, 255, 255, 0});
    bold->setFrameColor({255, 255, 255, 0});
    bold->setHoriAlign(kRightText);
    frame->addView(bold);
    auto* edit = new CTextEdit(CRect(10, 118, 200, 148), nullptr, 5011, "New Preset");
    edit->setStyle(kRoundRectStyle);
    edit->setRoundRectRadius(4);
    edit->setFrameWidth(1);
    edit->setBackColor({22, 24, 28});
    edit->setFrameColor({138, 143, 152, 26});
    edit->setFont(makeOwned<CFontDesc>("Segoe UI", 14));
    edit->setFontColor({215, 217, 221});
    edit->setHoriAlign(kLeftText);
    edit->setTextInset(CPoint(10, 0));
    frame->addView(edit);
    return frame;
}

}  // namespace zelk::test
