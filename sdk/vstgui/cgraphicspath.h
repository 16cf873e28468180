// Vector paths: subpaths of lines, curves, arcs and shapes, filled or
// stroked by a draw context.
#pragma once

#include <vector>

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/cgeometry.h"
#include "sdk/vstgui/cgraphicstransform.h"

using cairo_t = struct _cairo;
using cairo_path_t = struct cairo_path;

namespace VSTGUI {

// Shapes appended straight to cairo's current path.
void AppendEllipse(cairo_t* cr, const CRect& rect);
void AppendRoundRect(cairo_t* cr, const CRect& rect, double radius);

class CGraphicsPath : public CBaseObject {
public:
    CGraphicsPath() = default;
    ~CGraphicsPath() override;
    CGraphicsPath(const CGraphicsPath&) = delete;
    CGraphicsPath& operator=(const CGraphicsPath&) = delete;

    // Angles in degrees: 0 points right (3 o'clock), 90 down; clockwise as
    // seen on screen. With a current point a line joins it to the arc's start.
    void addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise);
    void addEllipse(const CRect& rect);
    void addRect(const CRect& rect);
    void addRoundRect(const CRect& rect, CCoord radius);
    void addLine(const CPoint& to);
    void addBezierCurve(const CPoint& control1, const CPoint& control2, const CPoint& end);
    void beginSubpath(const CPoint& start);
    void closeSubpath();
    void addPath(const CGraphicsPath& other, const CGraphicsTransform* t = nullptr);
    void clear();
    bool empty() const { return elements.empty() && !glyphs; }

    CRect getBoundingBox() const;

    // Replays the path into cairo's current path (in user space).
    void build(cairo_t* cr) const;

    // Glyph outlines made by the draw context's text path maker.
    void adoptGlyphs(cairo_path_t* path);

private:
    enum class Kind { Move, Line, Curve, Arc, Ellipse, Rect, RoundRect, Close, Glyphs };
    struct Element {
        Kind kind;
        CPoint a, b, c;  // points, or rect corners in a/b
        double v0{0}, v1{0};
        bool flag{false};
    };
    std::vector<Element> elements;
    cairo_path_t* glyphs{nullptr};
};

}  // namespace VSTGUI
