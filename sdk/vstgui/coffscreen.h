// An image in memory (premultiplied ARGB, 32 bits a pixel) that a frame can
// be rendered into and that can be written as PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/vstgui/ccolor.h"

using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

class CDrawContext;

class COffscreenSurface {
public:
    COffscreenSurface(int width, int height);
    ~COffscreenSurface();
    COffscreenSurface(const COffscreenSurface&) = delete;
    COffscreenSurface& operator=(const COffscreenSurface&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    cairo_surface_t* getSurface() const { return surface; }
    bool isValid() const;

    // A draw context on the image at scale pixels per unit.
    std::unique_ptr<CDrawContext> createDrawContext(double scale = 1.0);
    void clear(const CColor& color = {0, 0, 0, 0});
    // Un-premultiplied colour of one pixel; transparent outside the image.
    CColor getPixel(int x, int y) const;
    bool writePNG(const std::string& path) const;
    // Null when the file is missing or not a PNG.
    static std::unique_ptr<COffscreenSurface> loadPNG(const std::string& path);

private:
    int width;
    int height;
    cairo_surface_t* surface;
};

}  // namespace VSTGUI
