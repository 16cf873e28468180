#include "sdk/vstgui/cgraphicspath.h"

#include <cairo.h>

#include <numbers>

namespace VSTGUI {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

void ellipticArc(cairo_t* cr, const CRect& r, double a0, double a1, bool clockwise) {
  const double w = r.getWidth() / 2, h = r.getHeight() / 2;
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, r.left + w, r.top + h);
  cairo_scale(cr, w, h);
  if (clockwise)
    cairo_arc(cr, 0, 0, 1, a0 * kDegToRad, a1 * kDegToRad);
  else
    cairo_arc_negative(cr, 0, 0, 1, a0 * kDegToRad, a1 * kDegToRad);
  cairo_restore(cr);
}

void roundRect(cairo_t* cr, const CRect& r, double radius) {
  radius = std::min({radius, r.getWidth() / 2, r.getHeight() / 2});
  if (radius <= 0) {
    cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
    return;
  }
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.right - radius, r.top + radius, radius, -pi / 2, 0);
  cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, pi / 2);
  cairo_arc(cr, r.left + radius, r.bottom - radius, radius, pi / 2, pi);
  cairo_arc(cr, r.left + radius, r.top + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

}  // namespace

CGraphicsPath::~CGraphicsPath() {
  if (glyphs) cairo_path_destroy(glyphs);
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise) {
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

void CGraphicsPath::adoptGlyphs(cairo_path_t* path) {
  if (glyphs) cairo_path_destroy(glyphs);
  glyphs = path;
}

void CGraphicsPath::addPath(const CGraphicsPath& other, const CGraphicsTransform* t) {
  // Shapes are kept exact by flattening the other path through cairo.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  build(cr);
  if (t) {
    cairo_matrix_t m{t->m11, t->m21, t->m12, t->m22, t->dx, t->dy};
    cairo_set_matrix(cr, &m);
  }
  other.build(cr);
  cairo_identity_matrix(cr);
  cairo_path_t* merged = cairo_copy_path(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  elements.clear();
  adoptGlyphs(merged);
}

void CGraphicsPath::build(cairo_t* cr) const {
  if (glyphs) cairo_append_path(cr, glyphs);
  for (const auto& e : elements) {
    const CRect r(e.a.x, e.a.y, e.b.x, e.b.y);
    switch (e.kind) {
      case Kind::Move: cairo_move_to(cr, e.a.x, e.a.y); break;
      case Kind::Line:
        if (cairo_has_current_point(cr)) cairo_line_to(cr, e.a.x, e.a.y);
        else cairo_move_to(cr, e.a.x, e.a.y);
        break;
      case Kind::Curve: cairo_curve_to(cr, e.a.x, e.a.y, e.b.x, e.b.y, e.c.x, e.c.y); break;
      case Kind::Arc: ellipticArc(cr, r, e.v0, e.v1, e.flag); break;
      case Kind::Ellipse:
        cairo_new_sub_path(cr);
        ellipticArc(cr, r, 0, 360, true);
        cairo_close_path(cr);
        break;
      case Kind::Rect: cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight()); break;
      case Kind::RoundRect: roundRect(cr, r, e.v0); break;
      case Kind::Close: cairo_close_path(cr); break;
      case Kind::Glyphs: break;
    }
  }
}

CRect CGraphicsPath::getBoundingBox() const {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  build(cr);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return {x0, y0, x1, y1};
}

}  // namespace VSTGUI
