// Affine transform. Each operation is applied after those already held:
// translate(-c).rotate(a).translate(c) rotates about c.
#pragma once

#include <cmath>
#include <numbers>

#include "sdk/vstgui/cgeometry.h"

namespace VSTGUI {

// An affine transform held as six numbers, the identity by default. translate, scale and rotate
// each make a small transform and pass it to then, which multiplies it in after what is already
// held, so the order of calls matters: translate(10, 0).scale(2, 2) takes x = 1 to 22, the reverse
// order to 12.
struct CGraphicsTransform {
    double m11{1}, m12{0}, m21{0}, m22{1}, dx{0}, dy{0};

    constexpr CGraphicsTransform() = default;
    constexpr CGraphicsTransform(double a, double b, double c, double d, double tx, double ty)
        : m11(a), m12(b), m21(c), m22(d), dx(tx), dy(ty) {}

    // x' = m11 x + m12 y + dx, y' = m21 x + m22 y + dy
    CPoint transform(const CPoint& p) const { return {m11 * p.x + m12 * p.y + dx, m21 * p.x + m22 * p.y + dy}; }
    // The cast picks the overload that returns a point; a plain p would match this one.
    void transform(CPoint& p) const { p = transform(static_cast<const CPoint&>(p)); }
    // Bounding box of the transformed corners.
    void transform(CRect& r) const {
        // All four corners are worked out before r is written, and all are needed: a 10 x 10
        // square turned by 45 degrees needs a box about 14.14 wide.
        CPoint a = transform(r.getTopLeft()), b = transform(r.getTopRight());
        CPoint c = transform(r.getBottomLeft()), d = transform(r.getBottomRight());
        r.left = std::min({a.x, b.x, c.x, d.x});
        r.right = std::max({a.x, b.x, c.x, d.x});
        r.top = std::min({a.y, b.y, c.y, d.y});
        r.bottom = std::max({a.y, b.y, c.y, d.y});
    }

    // this first, then t.
    CGraphicsTransform then(const CGraphicsTransform& t) const {
        return {t.m11 * m11 + t.m12 * m21, t.m11 * m12 + t.m12 * m22,      t.m21 * m11 + t.m22 * m21,
                t.m21 * m12 + t.m22 * m22, t.m11 * dx + t.m12 * dy + t.dx, t.m21 * dx + t.m22 * dy + t.dy};
    }
    CGraphicsTransform& translate(double x, double y) { return *this = then({1, 0, 0, 1, x, y}); }
    CGraphicsTransform& translate(const CPoint& p) { return translate(p.x, p.y); }
    CGraphicsTransform& scale(double x, double y) { return *this = then({x, 0, 0, y, 0, 0}); }
    // Degrees; positive turns clockwise on screen (y grows downwards).
    CGraphicsTransform& rotate(double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        // At 90 degrees (1, 0) goes to (0, 1), from right to down.
        return *this = then({c, -s, s, c, 0, 0});
    }
    CGraphicsTransform& rotate(double degrees, const CPoint& center) {
        translate(-center.x, -center.y);
        rotate(degrees);
        return translate(center);
    }
    CGraphicsTransform inverse() const {
        const double det = m11 * m22 - m12 * m21;
        // A transform that flattens the plane, such as scale(0, 1), has no inverse; the identity
        // is returned instead.
        if (det == 0) return {};
        const double i11 = m22 / det, i12 = -m12 / det, i21 = -m21 / det, i22 = m11 / det;
        // The offset is taken back through the inverted matrix: x' = 2x + 10 becomes x = 0.5x' -
        // 5.
        return {i11, i12, i21, i22, -(i11 * dx + i12 * dy), -(i21 * dx + i22 * dy)};
    }
    // Exact comparison: rotate(360) leaves a tiny sine behind and does not count.
    bool isIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
};

}  // namespace VSTGUI
