/*
 * Records shapes as a list of elements and replays them into a cairo context on demand, so a path
 * needs no context while it is being put together. The add methods only append to the list; build
 * turns it into cairo calls, and both getBoundingBox and addPath run build on a throwaway context.
 * Besides the list a path may own one ready-made cairo path, which build replays first. The
 * ellipse and round rectangle helpers can also be called directly on a context.
 */
#include "sdk/vstgui/cgraphicspath.h"

#include <cairo.h>

#include <numbers>

namespace VSTGUI {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Adds an arc of the unit circle under a matrix that moves and stretches it to fill the rectangle.
// Restoring the matrix afterwards leaves the added points where they are. An empty rectangle is
// skipped, since scaling by zero would put the cairo context into an error state.
void ellipticArc(cairo_t* cr, const CRect& r, double a0, double a1, bool clockwise) {
    const double w = r.getWidth() / 2, h = r.getHeight() / 2;
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, r.left + w, r.top + h);
    cairo_scale(cr, w, h);
    // cairo raises the end angle by full turns until it is past the start, or lowers it for the
    // negative arc: 270 to 0 clockwise sweeps 90 degrees through the top right, while 0 to 90 the
    // other way sweeps 270.
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, a0 * kDegToRad, a1 * kDegToRad);
    else
        cairo_arc_negative(cr, 0, 0, 1, a0 * kDegToRad, a1 * kDegToRad);
    cairo_restore(cr);
}

// A quarter circle as one cubic curve (error below 0.03 % of the radius):
// cheaper than cairo_arc, which works out its segments with sin and cos.
constexpr double kKappa = 0.5522847498307936;

// The current point must already be at the start of the quarter. For q = 0 the controls are (cx +
// rx, cy + kKappa * ry) and (cx + kKappa * rx, cy + ry), and the end is (cx, cy + ry). The fifth
// direction repeats the first so that q + 1 stays in range for q = 3.
void quarter(cairo_t* cr, double cx, double cy, double rx, double ry, int q) {
    // q: 0 right to bottom, 1 bottom to left, 2 left to top, 3 top to right
    static constexpr double kDirs[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const double* a = kDirs[q];
    const double* b = kDirs[q + 1];
    cairo_curve_to(cr, cx + rx * (a[0] + kKappa * b[0]), cy + ry * (a[1] + kKappa * b[1]),
                   cx + rx * (b[0] + kKappa * a[0]), cy + ry * (b[1] + kKappa * a[1]), cx + rx * b[0], cy + ry * b[1]);
}

}  // namespace

void AppendEllipse(cairo_t* cr, const CRect& r) {
    const double rx = r.getWidth() / 2, ry = r.getHeight() / 2;
    if (rx <= 0 || ry <= 0) return;
    const double cx = r.left + rx, cy = r.top + ry;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + rx, cy);
    for (int q = 0; q < 4; ++q) quarter(cr, cx, cy, rx, ry, q);
    cairo_close_path(cr);
}

void AppendRoundRect(cairo_t* cr, const CRect& r, double radius) {
    // Corners cannot meet beyond the middle of a side: 100 x 20 with radius 30 gets radius 10,
    // which makes the short sides half circles.
    radius = std::min({radius, r.getWidth() / 2, r.getHeight() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        return;
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, r.right - radius, r.top);
    // Runs clockwise from the right end of the top edge, hence quarters 3, 0, 1, 2. Each line ends
    // where the next quarter starts, and closing the path draws the top edge.
    quarter(cr, r.right - radius, r.top + radius, radius, radius, 3);
    cairo_line_to(cr, r.right, r.bottom - radius);
    quarter(cr, r.right - radius, r.bottom - radius, radius, radius, 0);
    cairo_line_to(cr, r.left + radius, r.bottom);
    quarter(cr, r.left + radius, r.bottom - radius, radius, radius, 1);
    cairo_line_to(cr, r.left, r.top + radius);
    quarter(cr, r.left + radius, r.top + radius, radius, radius, 2);
    cairo_close_path(cr);
}

CGraphicsPath::~CGraphicsPath() {
    if (glyphs) cairo_path_destroy(glyphs);
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise) {
    // The corners go into a and b and the angles into v0 and v1, where build reads them back; a
    // round rectangle keeps its radius in v0.
    elements.push_back({Kind::Arc, rect.getTopLeft(), rect.getBottomRight(), {}, startAngle, endAngle, clockwise});
}
void CGraphicsPath::addEllipse(const CRect& rect) {
    elements.push_back({Kind::Ellipse, rect.getTopLeft(), rect.getBottomRight(), {}});
}
void CGraphicsPath::addRect(const CRect& rect) {
    elements.push_back({Kind::Rect, rect.getTopLeft(), rect.getBottomRight(), {}});
}
void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius) {
    elements.push_back({Kind::RoundRect, rect.getTopLeft(), rect.getBottomRight(), {}, radius});
}
void CGraphicsPath::addLine(const CPoint& to) { elements.push_back({Kind::Line, to, {}, {}}); }
void CGraphicsPath::addBezierCurve(const CPoint& c1, const CPoint& c2, const CPoint& end) {
    elements.push_back({Kind::Curve, c1, c2, end});
}
void CGraphicsPath::beginSubpath(const CPoint& start) { elements.push_back({Kind::Move, start, {}, {}}); }
void CGraphicsPath::closeSubpath() { elements.push_back({Kind::Close, {}, {}, {}}); }

void CGraphicsPath::clear() {
    elements.clear();
    if (glyphs) cairo_path_destroy(glyphs);
    glyphs = nullptr;
}

// Takes ownership of the path and frees the one held before. The recorded elements stay and are
// replayed after it.
void CGraphicsPath::adoptGlyphs(cairo_path_t* path) {
    if (glyphs) cairo_path_destroy(glyphs);
    glyphs = path;
}

void CGraphicsPath::addPath(const CGraphicsPath& other, const CGraphicsTransform* t) {
    // Shapes are kept exact by flattening the other path through cairo.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // cairo needs a surface to make a context; nothing is drawn, and its 1 x 1 size does not limit
    // the path.
    cairo_t* cr = cairo_create(s);
    build(cr);
    if (t) {
        // cairo's matrix is given column by column (xx, yx, xy, yy, x0, y0), so m21 comes before
        // m12.
        cairo_matrix_t m{t->m11, t->m21, t->m12, t->m22, t->dx, t->dy};
        cairo_set_matrix(cr, &m);
    }
    other.build(cr);
    // cairo_copy_path returns points in the current user space. Resetting the matrix first keeps t
    // in the copied points; otherwise it would be undone again.
    cairo_identity_matrix(cr);
    cairo_path_t* merged = cairo_copy_path(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // The merged path already contains this path's own shapes, so keeping the elements would draw
    // them twice.
    elements.clear();
    adoptGlyphs(merged);
}

void CGraphicsPath::build(cairo_t* cr) const {
    // Must come before the elements: after addPath these outlines stand for everything added
    // earlier, and a following line continues from their last point.
    if (glyphs) cairo_append_path(cr, glyphs);
    for (const auto& e : elements) {
        const CRect r(e.a.x, e.a.y, e.b.x, e.b.y);
        switch (e.kind) {
            case Kind::Move:
                cairo_move_to(cr, e.a.x, e.a.y);
                break;
            case Kind::Line:
                // A line with nothing before it has no start, so its end becomes the start of the
                // subpath.
                if (cairo_has_current_point(cr))
                    cairo_line_to(cr, e.a.x, e.a.y);
                else
                    cairo_move_to(cr, e.a.x, e.a.y);
                break;
            case Kind::Curve:
                cairo_curve_to(cr, e.a.x, e.a.y, e.b.x, e.b.y, e.c.x, e.c.y);
                break;
            case Kind::Arc:
                ellipticArc(cr, r, e.v0, e.v1, e.flag);
                break;
            case Kind::Ellipse:
                AppendEllipse(cr, r);
                break;
            case Kind::Rect:
                cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
                break;
            case Kind::RoundRect:
                AppendRoundRect(cr, r, e.v0);
                break;
            case Kind::Close:
                cairo_close_path(cr);
                break;
            // Outlines are held in glyphs and were replayed before the loop.
            case Kind::Glyphs:
                break;
        }
    }
}

CRect CGraphicsPath::getBoundingBox() const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    build(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Measures the geometry alone, without any line width. An empty path gives 0, 0, 0, 0.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return {x0, y0, x1, y1};
}

}  // namespace VSTGUI
