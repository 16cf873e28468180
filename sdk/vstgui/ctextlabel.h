// Text displays: CParamDisplay draws a back, a frame and one line of text in
// a font, colours and alignment; CTextLabel shows a fixed text.
#pragma once

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/cstring.h"

namespace VSTGUI {

// Bits to be combined with |: kRoundRectStyle | kNoFrame is 128 + 256 = 384, a rounded back
// without a frame. Test them with &, not ==.
enum CParamDisplayStyle : int32_t {
    kShadowText = 1 << 2,
    k3DIn = 1 << 3,
    k3DOut = 1 << 4,
    kNoTextStyle = 1 << 5,
    kNoDrawStyle = 1 << 6,
    kRoundRectStyle = 1 << 7,
    kNoFrame = 1 << 8,
};

// Base for displays that share a font, colours and a back. Subclasses override draw and build it
// from the protected helpers, as CTextLabel and CTextEdit do.
class CParamDisplay : public CControl {
public:
    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& o);

    virtual void setFont(CFontRef font);
    // The pointer is borrowed: fontDesc keeps the font alive, and a later setFont may let it go.
    CFontRef getFont() const { return fontDesc.get(); }
    virtual void setFontColor(const CColor& c);
    const CColor& getFontColor() const { return fontColor; }
    virtual void setBackColor(const CColor& c);
    const CColor& getBackColor() const { return backColor; }
    virtual void setFrameColor(const CColor& c);
    const CColor& getFrameColor() const { return frameColor; }
    virtual void setHoriAlign(CHoriTxtAlign a);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    virtual void setTextInset(const CPoint& p);
    const CPoint& getTextInset() const { return textInset; }
    virtual void setStyle(int32_t s);
    int32_t getStyle() const { return style; }
    virtual void setRoundRectRadius(CCoord r);
    CCoord getRoundRectRadius() const { return roundRectRadius; }
    virtual void setFrameWidth(CCoord w);
    CCoord getFrameWidth() const { return frameWidth; }
    // Stores the flag without asking for a redraw, so it shows at the next draw. It affects the
    // text only; the back is antialiased regardless.
    void setAntialias(bool state) { antialias = state; }
    bool getAntialias() const { return antialias; }

    void draw(CDrawContext* context) override;

protected:
    // Sets draw mode, colours and line width on the context without restoring them, so code that
    // draws afterwards must set its own.
    void drawBack(CDrawContext* context);
    void drawPlatformText(CDrawContext* context, const UTF8String& text, const CRect& rect);
    // The text area: the view inset by the text inset.
    CRect textRect() const;

private:
    // Begins as the default font, and setFont refuses null.
    SharedPointer<CFontDesc> fontDesc;
    CColor fontColor{kWhiteCColor};
    CColor backColor{kBlackCColor};
    CColor frameColor{kBlackCColor};
    CHoriTxtAlign horiAlign{kCenterText};
    CPoint textInset;
    int32_t style;
    // Used only with kRoundRectStyle.
    CCoord roundRectRadius{6};
    // Zero or less draws no frame.
    CCoord frameWidth{1};
    bool antialias{true};
};

class CTextLabel : public CParamDisplay {
public:
    explicit CTextLabel(const CRect& size, UTF8StringPtr txt = nullptr, CBitmap* background = nullptr,
                        int32_t style = 0);
    CTextLabel(const CTextLabel& o) = default;

    // Virtual so that CTextEdit can also pull its caret and selection back into the new text.
    virtual void setText(const UTF8String& txt);
    virtual const UTF8String& getText() const { return text; }

    void draw(CDrawContext* context) override;
    // Each subclass overrides this to copy its own type; CTextEdit would otherwise be copied as a
    // plain label.
    CBaseObject* newCopy() const override { return new CTextLabel(*this); }

private:
    UTF8String text;
};

}  // namespace VSTGUI
