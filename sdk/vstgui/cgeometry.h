// Points and rectangles in view units (double precision, y grows downwards).
#pragma once

#include <algorithm>
#include <cmath>

namespace VSTGUI {

using CCoord = double;

// Plain value types for points and rectangles. Methods that change an object do so in place and
// return a reference to it, so calls can be chained, while + and - and the getters return new
// values. A rectangle stores its four edges, so width and height are worked out from them and
// change when one edge moves alone. Nothing forces left <= right or top <= bottom: an inverted
// rectangle counts as empty until normalize swaps its edges.
struct CPoint {
    CCoord x{0};
    CCoord y{0};

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py) : x(px), y(py) {}

    CPoint& offset(CCoord dx, CCoord dy) {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& d) { return offset(d.x, d.y); }
    CPoint& operator+=(const CPoint& o) { return offset(o); }
    CPoint& operator-=(const CPoint& o) { return offset(-o.x, -o.y); }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    CPoint operator-() const { return {-x, -y}; }
    // Exact comparison of doubles: two results that differ only by rounding are unequal, as 0.1 +
    // 0.2 and 0.3 are.
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

// Left and top inclusive, right and bottom exclusive.
struct CRect {
    CCoord left{0};
    CCoord top{0};
    CCoord right{0};
    CCoord bottom{0};

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // The second point is a size, not a corner: origin (10, 20) with size (30, 40) gives the edges
    // 10, 20, 40, 60.
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord w) {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h) {
        bottom = top + h;
        return *this;
    }
    CPoint getTopLeft() const { return {left, top}; }
    CPoint getTopRight() const { return {right, top}; }
    CPoint getBottomLeft() const { return {left, bottom}; }
    CPoint getBottomRight() const { return {right, bottom}; }
    CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    CRect& setSize(const CPoint& size) { return setWidth(size.x).setHeight(size.y); }
    // Moves this rectangle so that its centre is the other one's.
    CRect& centerInside(const CRect& r) {
        const CPoint c = r.getCenter();
        // The size stays as it is. A 10 x 10 rectangle at the origin, centred in 0, 0, 100, 50,
        // moves by (45, 20).
        return offset(c.x - getCenter().x, c.y - getCenter().y);
    }
    // Moves two edges only, so the size changes; moveTo shifts the whole rectangle instead.
    CRect& setTopLeft(const CPoint& p) {
        left = p.x;
        top = p.y;
        return *this;
    }
    CRect& setBottomRight(const CPoint& p) {
        right = p.x;
        bottom = p.y;
        return *this;
    }

    CRect& offset(CCoord dx, CCoord dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    CRect& offset(const CPoint& d) { return offset(d.x, d.y); }
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    // Each side moves, so the width shrinks by twice dx. Too large an inset crosses the edges:
    // 0..10 with dx 6 becomes 6..4, which isEmpty reports as empty.
    CRect& inset(CCoord dx, CCoord dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& inset(const CPoint& d) { return inset(d.x, d.y); }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    CRect& originize() { return offset(-left, -top); }

    bool isEmpty() const { return right <= left || bottom <= top; }
    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Strict comparisons, so rectangles that only share an edge, such as 0..10 and 10..20, do not
    // overlap.
    bool rectOverlap(const CRect& o) const {
        return o.right > left && o.left < right && o.bottom > top && o.top < bottom;
    }
    // Intersection; an empty result collapses to a zero-sized rectangle.
    CRect& bound(const CRect& o) {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        // Uses the left edge already raised above, which keeps right from falling below it: 0..10
        // bound to 20..30 gives left 20 and right max(20, 10) = 20.
        right = std::max(left, std::min(right, o.right));
        bottom = std::max(top, std::min(bottom, o.bottom));
        return *this;
    }
    CRect& unite(const CRect& o) {
        // Empty rectangles are left out of the union; otherwise a default one at 0, 0 would
        // stretch the result to the origin.
        if (o.isEmpty()) return *this;
        if (isEmpty()) return *this = o;
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
        return *this;
    }
    CRect& normalize() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        return *this;
    }
    // Grows outwards to whole units.
    CRect& makeIntegral() {
        // Floor and ceil also hold for negative edges: -0.5..3.1 becomes -1..4.
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
        return *this;
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

}  // namespace VSTGUI
