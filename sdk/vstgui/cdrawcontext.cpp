/*
 * Draws lines, shapes, text and gradients through cairo. Colours, line style, draw mode and clip
 * live in a state struct that can be saved and restored, while transforms have a stack of their
 * own. Drawing calls run prepare first, which loads the current matrix and clears the path, then
 * add geometry, set a source and fill or stroke. The clip is the exception: it is kept in surface
 * coordinates and pushed to cairo whenever it changes.
 */
#include "sdk/vstgui/cdrawcontext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace VSTGUI {
namespace {

// Curves are flattened to within a quarter pixel: invisible under
// anti-aliasing, and a sixth less work than cairo's default of a tenth.
constexpr double kCurveTolerance = 0.25;

// Cairo's fields run xx, yx, xy, yy, x0, y0, hence m21 before m12. The scale multiplies the
// offsets too: dx 10 at scale 2 moves by 20 device pixels.
cairo_matrix_t toCairo(const CGraphicsTransform& t, double scale) {
    return {t.m11 * scale, t.m21 * scale, t.m12 * scale, t.m22 * scale, t.dx * scale, t.dy * scale};
}

// The global alpha is multiplied in per stop, as a gradient source does not pass through
// setSource.
void addStops(cairo_pattern_t* p, const CGradient& g, float globalAlpha) {
    for (const auto& [offset, c] : g.getColorStops())
        cairo_pattern_add_color_stop_rgba(p, offset, c.normRed(), c.normGreen(), c.normBlue(),
                                          c.normAlpha() * globalAlpha);
}

}  // namespace

// A scale factor of zero or below falls back to 1. The caller's cairo state is saved here and
// restored by the destructor.
CDrawContext::CDrawContext(cairo_t* target, const CRect& rect, double scaleFactor)
    : cr(target), surfaceRect(rect), scale(scaleFactor > 0 ? scaleFactor : 1.0), clipLimit(rect) {
    state.clip = rect;
    cairo_save(cr);  // what the caller had
    cairo_set_tolerance(cr, kCurveTolerance);
    applyClip();
}

// For a bare surface a cairo context is created here, and ownsCairo makes the destructor destroy
// it.
CDrawContext::CDrawContext(cairo_surface_t* surface, const CRect& rect, double scaleFactor)
    : CDrawContext(cairo_create(surface), rect, scaleFactor) {
    ownsCairo = true;
}

CDrawContext::~CDrawContext() {
    cairo_restore(cr);
    if (ownsCairo) {
        // Flushing completes pending drawing, so the surface's pixels may be read directly
        // afterwards.
        cairo_surface_flush(cairo_get_target(cr));
        cairo_destroy(cr);
    }
}

void CDrawContext::applyClip() {
    // appliedClip mirrors what cairo holds, so setting the same clip again costs nothing.
    if (state.clip == appliedClip) return;
    // Resetting is cheaper than a save level per clip; clips are never nested here.
    cairo_reset_clip(cr);
    // The clip is already in surface coordinates and is scaled by hand below. The identity matrix
    // left behind does no harm, since prepare loads the right one before drawing.
    cairo_identity_matrix(cr);
    // Whole device pixels: cairo clips to a pixel-aligned rectangle without a mask.
    CRect c(state.clip.left * scale, state.clip.top * scale, state.clip.right * scale, state.clip.bottom * scale);
    c.makeIntegral();
    // An inverted rectangle becomes an empty one, which clips everything away.
    cairo_rectangle(cr, c.left, c.top, std::max(0.0, c.getWidth()), std::max(0.0, c.getHeight()));
    cairo_clip(cr);
    appliedClip = state.clip;
}

// Converts the stored surface clip back to the coordinates of the current transform; normalize
// reorders edges that a mirroring transform has swapped.
CRect& CDrawContext::getClipRect(CRect& clip) const {
    clip = state.clip;
    getCurrentTransform().inverse().transform(clip);
    clip.normalize();
    return clip;
}

// The rectangle is given in current coordinates and stored in surface coordinates, so a later
// pushTransform does not move the clip.
void CDrawContext::setClipRect(const CRect& clip) {
    CRect c = clip;
    getCurrentTransform().transform(c);
    c.normalize();
    state.clip = c.bound(clipLimit);
    applyClip();
}

void CDrawContext::resetClipRect() {
    state.clip = clipLimit;
    applyClip();
}

// Also replaces the current clip with the new limit, so set the limit before any narrower clip.
void CDrawContext::setClipLimit(const CRect& limit) {
    clipLimit = limit;
    clipLimit.bound(surfaceRect);
    resetClipRect();
}

// Transforms are not part of the saved state; they need their own pushTransform and popTransform.
void CDrawContext::saveGlobalState() { stateStack.push_back(state); }

void CDrawContext::restoreGlobalState() {
    if (stateStack.empty()) return;
    state = std::move(stateStack.back());
    stateStack.pop_back();
    // The clip has to be sent to cairo again, whereas colours, line style and draw mode are read
    // afresh by later drawing.
    applyClip();
}

// Each entry already combines the ones below it, so the top alone describes the whole mapping.
void CDrawContext::pushTransform(const CGraphicsTransform& t) { transforms.push_back(t.then(transforms.back())); }

void CDrawContext::popTransform() {
    // The bottom entry stays, because drawing reads transforms.back() without a check.
    if (transforms.size() > 1) transforms.pop_back();
}

void CDrawContext::prepare(const CGraphicsTransform* extra) {
    const CGraphicsTransform t = extra ? extra->then(transforms.back()) : transforms.back();
    cairo_matrix_t m = toCairo(t, scale);
    cairo_set_matrix(cr, &m);
    cairo_set_antialias(cr, state.drawMode.antiAliased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // Discards leftover points, which would otherwise join the next shape.
    cairo_new_path(cr);
}

void CDrawContext::setSource(const CColor& c) {
    cairo_set_source_rgba(cr, c.normRed(), c.normGreen(), c.normBlue(), c.normAlpha() * state.globalAlpha);
}

// In integral mode points sit on pixel centres, so one-pixel lines are crisp.
CPoint CDrawContext::snap(const CPoint& p) const {
    if (!state.drawMode.integralMode() || !transforms.back().isIdentity()) return p;
    // At scale 1, 10.7 becomes 10.5; at scale 2, 10.3 becomes (20 + 0.5) / 2 = 10.25, the centre
    // of a device pixel. Under any pushed transform other than identity, points pass unchanged.
    auto s = [this](double v) { return (std::floor(v * scale) + 0.5) / scale; };
    return {s(p.x), s(p.y)};
}

void CDrawContext::stroke() {
    const CLineStyle& ls = state.lineStyle;
    static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    // The table is indexed by the line style's own enum value, so the two orders must agree; the
    // same goes for the joins.
    cairo_set_line_cap(cr, kCaps[ls.getLineCap()]);
    cairo_set_line_join(cr, kJoins[ls.getLineJoin()]);
    cairo_set_line_width(cr, state.lineWidth);
    std::vector<double> dashes;
    // Dash lengths count in line widths: a dash of 2 at width 3 is 6 units long. An empty list
    // makes cairo draw a solid line.
    for (CCoord d : ls.getDashLengths()) dashes.push_back(d * state.lineWidth);
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), ls.getDashPhase() * state.lineWidth);
    setSource(state.frameColor);
    cairo_stroke(cr);
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) {
    prepare();
    const CPoint a = snap(start), b = snap(end);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    stroke();
}

void CDrawContext::drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines) {
    for (const auto& [a, b] : lines) drawLine(a, b);
}

// Filling closes the shape implicitly but stroking does not, so repeat the first point to get a
// closed outline.
void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style) {
    if (points.empty()) return;
    prepare();
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    if (style != kDrawStroked) {
        setSource(state.fillColor);
        // cairo_fill uses up the path; the preserving form keeps it for the stroke that follows.
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style != kDrawFilled) stroke();
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    prepare();
    if (style != kDrawStroked) {
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        setSource(state.fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        // The outline is built separately because its corners are snapped while the fill keeps the
        // exact edges. In integral mode at scale 1, 0..10 is stroked from 0.5 to 10.5.
        const CPoint a = snap(rect.getTopLeft()), b = snap(rect.getBottomRight());
        cairo_rectangle(cr, a.x, a.y, b.x - a.x, b.y - a.y);
        stroke();
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    prepare();
    AppendEllipse(cr, rect);
    if (style != kDrawStroked) {
        // The fill rule persists in the cairo context, so an earlier even-odd fill would otherwise
        // still apply.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        setSource(state.fillColor);
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style != kDrawFilled) stroke();
}

// Text is centred vertically whatever the alignment. With a width of 40 in a rectangle from 0 to
// 100, centred text starts at 30 and right-aligned text at 60; text wider than the rectangle runs
// over its edges.
void CDrawContext::drawString(const UTF8String& text, const CRect& rect, CHoriTxtAlign align, bool) {
    if (text.empty()) return;
    const CFontDesc& font = *getFont();
    const double w = TextEngine::stringWidth(font, text.getString());
    const double h = TextEngine::lineHeight(font, text.getString());
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - w) / 2;
    else if (align == kRightText)
        x = rect.right - w;
    prepare();
    setSource(state.fontColor);
    TextEngine::show(cr, font, text.getString(), x, rect.top + (rect.getHeight() - h) / 2);
}

void CDrawContext::drawString(const UTF8String& text, const CPoint& point, bool) {
    if (text.empty()) return;
    const CFontDesc& font = *getFont();
    prepare();
    setSource(state.fontColor);
    // The point marks the baseline, while show takes the top of the text, hence the subtraction.
    TextEngine::show(cr, font, text.getString(), point.x, point.y - TextEngine::baseline(font, text.getString()));
}

CCoord CDrawContext::getStringWidth(const UTF8String& text) {
    return TextEngine::stringWidth(*getFont(), text.getString());
}

// Returns a new path with the text's baseline at y = 0, or nullptr if there is no font, no text or
// no outline.
CGraphicsPath* CDrawContext::createTextPath(const CFontRef font, const UTF8String& text) {
    if (!font || text.empty()) return nullptr;
    PangoLayout* layout = TextEngine::layout(*font, text.getString());
    // A one-pixel surface is enough, as it serves only to give pango a cairo context for building
    // outlines; nothing is painted.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* scratch = cairo_create(s);
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    cairo_move_to(scratch, 0, -baseline);
    pango_cairo_layout_path(scratch, layout);
    cairo_path_t* glyphs = cairo_copy_path(scratch);
    cairo_destroy(scratch);
    cairo_surface_destroy(s);
    // A lone move takes two data elements, so up to two means there are no outlines, as with text
    // made of spaces.
    if (!glyphs || glyphs->status != CAIRO_STATUS_SUCCESS || glyphs->num_data <= 2) {
        if (glyphs) cairo_path_destroy(glyphs);
        return nullptr;
    }
    auto* path = new CGraphicsPath();
    path->adoptGlyphs(glyphs);
    return path;
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode, CGraphicsTransform* t) {
    if (!path) return;
    prepare(t);
    path->build(cr);
    if (mode == kPathStroked) {
        // The stroke width stays in units of the context, not of the path transform.
        cairo_matrix_t m = toCairo(transforms.back(), scale);
        // Cairo transforms points as they are added, so changing the matrix now affects the pen
        // but not the shape. A path scaled by 3 keeps a line of width 1.
        cairo_set_matrix(cr, &m);
        stroke();
        return;
    }
    cairo_set_fill_rule(cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setSource(state.fillColor);
    cairo_fill(cr);
}

void CDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& start,
                                      const CPoint& end, bool evenOdd, CGraphicsTransform* t) {
    if (!path) return;
    prepare(t);
    path->build(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(p, gradient, state.globalAlpha);
    // Cairo fixes a pattern to the matrix in force at this call, so start and end are in the
    // path's coordinates and follow t.
    cairo_set_source(cr, p);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // Drops the creator's reference; cairo keeps its own while the pattern is the source.
    cairo_pattern_destroy(p);
}

void CDrawContext::fillRadialGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& center,
                                      CCoord radius, const CPoint& originOffset, bool evenOdd, CGraphicsTransform* t) {
    if (!path) return;
    prepare(t);
    path->build(cr);
    // The first circle has radius 0 at the offset point and the second is the full circle around
    // center, so colours run from the offset point to the rim. Beyond the rim, cairo's default
    // extend mode continues the last colour.
    cairo_pattern_t* p = cairo_pattern_create_radial(center.x + originOffset.x, center.y + originOffset.y, 0, center.x,
                                                     center.y, radius);
    addStops(p, gradient, state.globalAlpha);
    cairo_set_source(cr, p);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace VSTGUI
