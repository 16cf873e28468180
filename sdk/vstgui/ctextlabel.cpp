/*
 * Stores the look of a text display and paints it in layers: back, frame, then text. The setters
 * for look and text compare first and call invalid only on a real change, so repeated calls cost
 * no redraw. CParamDisplay::draw paints the back and frame alone; CTextLabel adds its text through
 * drawPlatformText within textRect. Each draw ends by clearing the dirty flag.
 */
#include "sdk/vstgui/ctextlabel.h"

namespace VSTGUI {

// Starts with no listener and tag -1; CTextEdit sets its own afterwards.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t s)
    : CControl(size, nullptr, -1, background), fontDesc(getDefaultFont()), style(s) {}

CParamDisplay::CParamDisplay(const CParamDisplay& o) = default;

void CParamDisplay::setFont(CFontRef font) {
    // Null is ignored, so the former font stays in use. Fonts are compared by address, so an equal
    // font in another object still replaces it and redraws.
    if (!font || font == fontDesc.get()) return;
    fontDesc = SharedPointer<CFontDesc>(font);
    invalid();
}

void CParamDisplay::setFontColor(const CColor& c) {
    if (fontColor == c) return;
    fontColor = c;
    invalid();
}

void CParamDisplay::setBackColor(const CColor& c) {
    if (backColor == c) return;
    backColor = c;
    invalid();
}

void CParamDisplay::setFrameColor(const CColor& c) {
    if (frameColor == c) return;
    frameColor = c;
    invalid();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign a) {
    if (horiAlign == a) return;
    horiAlign = a;
    invalid();
}

void CParamDisplay::setTextInset(const CPoint& p) {
    if (textInset == p) return;
    textInset = p;
    invalid();
}

void CParamDisplay::setStyle(int32_t s) {
    if (style == s) return;
    style = s;
    invalid();
}

void CParamDisplay::setRoundRectRadius(CCoord r) {
    if (roundRectRadius == r) return;
    roundRectRadius = r;
    invalid();
}

void CParamDisplay::setFrameWidth(CCoord w) {
    if (frameWidth == w) return;
    frameWidth = w;
    invalid();
}

CRect CParamDisplay::textRect() const {
    CRect r = getViewSize();
    r.inset(textInset.x, textInset.y);
    return r;
}

void CParamDisplay::drawBack(CDrawContext* context) {
    if (style & kNoDrawStyle) return;
    // A frame needs all three: no kNoFrame, a positive width and a colour that is not fully
    // transparent.
    const bool drawFrame = !(style & kNoFrame) && frameWidth > 0 && frameColor.alpha > 0;
    const CRect size = getViewSize();
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    if (style & kRoundRectStyle) {
        CGraphicsPath path;
        CRect r = size;
        // A stroke lies half on each side of its path. Insetting a frame of width 2 by 1 puts its
        // outer edge on the view's edge instead of beyond it.
        if (drawFrame) r.inset(frameWidth / 2, frameWidth / 2);
        path.addRoundRect(r, roundRectRadius);
        if (backColor.alpha > 0) {
            context->setFillColor(backColor);
            context->drawGraphicsPath(&path, CDrawContext::kPathFilled);
        }
        if (drawFrame) {
            context->setFrameColor(frameColor);
            context->setLineWidth(frameWidth);
            context->setLineStyle(kLineSolid);
            context->drawGraphicsPath(&path, CDrawContext::kPathStroked);
        }
        return;
    }
    // The square back fills the whole view, and the frame is stroked over its border afterwards.
    if (backColor.alpha > 0) {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
    if (drawFrame) {
        CRect r = size;
        r.inset(frameWidth / 2, frameWidth / 2);
        context->setFrameColor(frameColor);
        context->setLineWidth(frameWidth);
        context->setLineStyle(kLineSolid);
        context->drawRect(r, kDrawStroked);
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, const UTF8String& text, const CRect& rect) {
    // kNoTextStyle hides the text but leaves the back, just as kNoDrawStyle hides the back but
    // leaves the text.
    if (text.empty() || (style & kNoTextStyle)) return;
    context->setDrawMode(antialias ? (kAntiAliasing | kNonIntegralMode) : kAliasing);
    context->setFont(getFont());
    // The black copy, one unit right and down, goes first so that the real text covers it.
    if (style & kShadowText) {
        CRect shadow = rect;
        shadow.offset(1, 1);
        context->setFontColor(kBlackCColor);
        context->drawString(text, shadow, horiAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text, rect, horiAlign, antialias);
}

void CParamDisplay::draw(CDrawContext* context) {
    drawBack(context);
    setDirty(false);
}

// A null txt becomes an empty text through UTF8String.
CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr txt, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text(txt) {}

void CTextLabel::setText(const UTF8String& txt) {
    // Equal text returns early, so a value set again and again does not cause redraws.
    if (text == txt) return;
    text = txt;
    invalid();
}

void CTextLabel::draw(CDrawContext* context) {
    drawBack(context);
    drawPlatformText(context, text, textRect());
    setDirty(false);
}

}  // namespace VSTGUI
