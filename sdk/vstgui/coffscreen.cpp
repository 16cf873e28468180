/*
 * Holds one cairo ARGB32 image surface from construction to destruction and offers drawing,
 * clearing, pixel reads and PNG input and output on it. Draw contexts and short-lived cairo
 * contexts write to the surface, and getPixel and writePNG flush it first so that finished drawing
 * has reached the bytes.
 */
#include "sdk/vstgui/coffscreen.h"

#include <cairo.h>

#include <algorithm>

#include "sdk/vstgui/cdrawcontext.h"

namespace VSTGUI {

// Sizes below 1 become 1, so 0 by -5 gives a 1 by 1 image. The surface is created from the
// members, not the arguments, so width and height must stay declared before it.
COffscreenSurface::COffscreenSurface(int w, int h)
    : width(std::max(w, 1)),
      height(std::max(h, 1)),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

COffscreenSurface::~COffscreenSurface() { cairo_surface_destroy(surface); }

bool COffscreenSurface::isValid() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }

std::unique_ptr<CDrawContext> COffscreenSurface::createDrawContext(double scale) {
    // The rectangle is in units: 200 pixels at scale 2 make 100 units. A scale of zero would
    // divide by zero.
    return std::make_unique<CDrawContext>(surface, CRect(0, 0, width / scale, height / scale), scale);
}

void COffscreenSurface::clear(const CColor& c) {
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces the pixels, alpha included; under cairo's default OVER, a transparent colour
    // would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.normRed(), c.normGreen(), c.normBlue(), c.normAlpha());
    cairo_paint(cr);
    cairo_destroy(cr);
}

CColor COffscreenSurface::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint32_t px;
    std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&px));
    const uint8_t a = px >> 24;
    // Undoes the premultiplication with rounding: v 64 at a 128 gives (16320 + 64) / 128 = 128.
    // Alpha 0 has no colour to recover and yields 0.
    auto un = [a](uint32_t v) { return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0); };
    return {un((px >> 16) & 0xFF), un((px >> 8) & 0xFF), un(px & 0xFF), a};
}

bool COffscreenSurface::writePNG(const std::string& path) const {
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<COffscreenSurface> COffscreenSurface::loadPNG(const std::string& path) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns an error surface, not null, so the status decides.
        cairo_surface_destroy(png);
        return nullptr;
    }
    // Painting into a fresh ARGB32 surface gives the four bytes a pixel that getPixel reads, even
    // if the PNG was loaded in another format.
    auto image =
        std::make_unique<COffscreenSurface>(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    cairo_t* cr = cairo_create(image->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    return image;
}

}  // namespace VSTGUI
