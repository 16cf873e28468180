// Drawing on a cairo target in view units: colours, line styles, clipping,
// transforms, shapes, text, paths and gradients.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cfont.h"
#include "sdk/vstgui/cgeometry.h"
#include "sdk/vstgui/cgradient.h"
#include "sdk/vstgui/cgraphicspath.h"
#include "sdk/vstgui/cgraphicstransform.h"
#include "sdk/vstgui/cstring.h"

using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

enum CDrawModeFlags : uint32_t {
    kAliasing = 0,
    kAntiAliasing = 1,
    kNonIntegralMode = 0xF000000,
};

class CDrawMode {
public:
    constexpr CDrawMode(uint32_t m = kAliasing) : mode(m) {}
    uint32_t modeIgnoringIntegralMode() const { return mode & ~kNonIntegralMode; }
    bool integralMode() const { return (mode & kNonIntegralMode) == 0; }
    bool antiAliased() const { return (mode & kAntiAliasing) != 0; }
    uint32_t operator()() const { return mode; }
    bool operator==(const CDrawMode& o) const { return mode == o.mode; }

private:
    uint32_t mode;
};

enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

class CLineStyle {
public:
    enum LineCap { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };
    using CoordVector = std::vector<CCoord>;

    CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter, CCoord dashPhase = 0,
               CoordVector dashes = {})
        : lineCap(cap), lineJoin(join), phase(dashPhase), dashLengths(std::move(dashes)) {}

    LineCap getLineCap() const { return lineCap; }
    LineJoin getLineJoin() const { return lineJoin; }
    CCoord getDashPhase() const { return phase; }
    const CoordVector& getDashLengths() const { return dashLengths; }
    void setLineCap(LineCap c) { lineCap = c; }
    void setLineJoin(LineJoin j) { lineJoin = j; }
    bool operator==(const CLineStyle& o) const {
        return lineCap == o.lineCap && lineJoin == o.lineJoin && phase == o.phase && dashLengths == o.dashLengths;
    }

private:
    LineCap lineCap;
    LineJoin lineJoin;
    CCoord phase;
    CoordVector dashLengths;  // in multiples of the line width
};

inline const CLineStyle kLineSolid{};
inline const CLineStyle kLineOnOffDash{CLineStyle::kLineCapButt, CLineStyle::kLineJoinMiter, 0, {1, 1}};

class CDrawContext {
public:
    enum PathDrawMode { kPathFilled, kPathFilledEvenOdd, kPathStroked };

    // Draws on cr; surfaceRect is the area in units, scale the device pixels
    // per unit. The context leaves cr's state as it found it, except that a
    // clip set on cr beforehand does not limit the drawing.
    CDrawContext(cairo_t* cr, const CRect& surfaceRect, double scaleFactor);
    // Draws on an image surface through a cairo context of its own.
    CDrawContext(cairo_surface_t* surface, const CRect& surfaceRect, double scaleFactor);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setDrawMode(CDrawMode mode) { state.drawMode = mode; }
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setGlobalAlpha(float alpha) { state.globalAlpha = alpha; }
    float getGlobalAlpha() const { return state.globalAlpha; }
    void setFillColor(const CColor& c) { state.fillColor = c; }
    CColor getFillColor() const { return state.fillColor; }
    void setFrameColor(const CColor& c) { state.frameColor = c; }
    CColor getFrameColor() const { return state.frameColor; }
    void setFontColor(const CColor& c) { state.fontColor = c; }
    CColor getFontColor() const { return state.fontColor; }
    void setLineWidth(CCoord w) { state.lineWidth = w; }
    CCoord getLineWidth() const { return state.lineWidth; }
    void setLineStyle(const CLineStyle& s) { state.lineStyle = s; }
    const CLineStyle& getLineStyle() const { return state.lineStyle; }
    void setFont(const CFontRef font) { state.font = SharedPointer<CFontDesc>(font); }
    CFontRef getFont() const { return state.font ? state.font.get() : getDefaultFont(); }

    // Clip rectangles in the current (transformed) coordinates. A clip never
    // reaches outside the area the owning view may draw in.
    CRect& getClipRect(CRect& clip) const;
    void setClipRect(const CRect& clip);
    void resetClipRect();
    // The outer bound of every clip, in untransformed units (set by containers).
    void setClipLimit(const CRect& limit);
    const CRect& getClipLimit() const { return clipLimit; }

    void saveGlobalState();
    void restoreGlobalState();

    // Applies a transform for its lifetime: coordinates go through it first.
    class Transform {
    public:
        Transform(CDrawContext& c, const CGraphicsTransform& t) : context(c) { context.pushTransform(t); }
        ~Transform() { context.popTransform(); }
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
    };
    void pushTransform(const CGraphicsTransform& t);
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const { return transforms.back(); }

    void drawLine(const CPoint& start, const CPoint& end);
    void drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines);
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // One line of text, vertically centred in rect, aligned horizontally.
    void drawString(const UTF8String& text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    // One line of text with its baseline starting at point.
    void drawString(const UTF8String& text, const CPoint& point, bool antialias = true);
    CCoord getStringWidth(const UTF8String& text);

    // New paths hold one reference for the caller.
    CGraphicsPath* createGraphicsPath() { return new CGraphicsPath(); }
    // Glyph outlines of the text, baseline at y = 0; null without glyphs.
    CGraphicsPath* createTextPath(const CFontRef font, const UTF8String& text);
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                          CGraphicsTransform* transformation = nullptr);
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                            const CPoint& endPoint, bool evenOdd = false, CGraphicsTransform* transformation = nullptr);
    void fillRadialGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& center, CCoord radius,
                            const CPoint& originOffset = CPoint(0, 0), bool evenOdd = false,
                            CGraphicsTransform* transformation = nullptr);

    double getScaleFactor() const { return scale; }
    const CRect& getSurfaceRect() const { return surfaceRect; }
    cairo_t* getCairo() const { return cr; }

private:
    struct State {
        CDrawMode drawMode{kAliasing};
        float globalAlpha{1.f};
        CColor fillColor{kWhiteCColor};
        CColor frameColor{kBlackCColor};
        CColor fontColor{kWhiteCColor};
        CCoord lineWidth{1};
        CLineStyle lineStyle{};
        SharedPointer<CFontDesc> font;
        CRect clip;  // untransformed units
    };

    void applyClip();
    void prepare(const CGraphicsTransform* extra = nullptr);
    void setSource(const CColor& c);
    void stroke();
    CPoint snap(const CPoint& p) const;

    cairo_t* cr;
    bool ownsCairo{false};
    CRect surfaceRect;
    double scale;
    CRect clipLimit;
    CRect appliedClip{-1, -1, -1, -1};
    State state;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transforms{CGraphicsTransform()};
};

}  // namespace VSTGUI
