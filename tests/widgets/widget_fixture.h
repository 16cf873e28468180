// Shared pieces of the widget tests: the bundle's fonts in a temporary
// resource folder, and a transparent image to draw on and probe.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "sdk/vstgui/vstgui.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace zelk::test {

// The bundle's fonts in a resource folder kept for the whole run (the
// toolkit keeps the folder registered once set); also a scratch folder.
const std::filesystem::path& WidgetResources();

// An image of width x height units at scale pixels per unit.
class Canvas {
public:
    Canvas(double width, double height, double scale = 1.0)
        : scale_(scale), image_(static_cast<int>(width * scale), static_cast<int>(height * scale)) {
        image_.clear();
        context_ = image_.createDrawContext(scale);
        context_->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    }
    VSTGUI::CDrawContext* context() { return context_.get(); }
    // Finishes drawing; pixels are read after this.
    const VSTGUI::COffscreenSurface& image() {
        context_.reset();
        return image_;
    }
    VSTGUI::CColor pixel(int x, int y) { return image().getPixel(x, y); }
    int alpha(int x, int y) { return pixel(x, y).alpha; }
    double scale() const { return scale_; }

private:
    double scale_;
    VSTGUI::COffscreenSurface image_;
    std::unique_ptr<VSTGUI::CDrawContext> context_;
};

// A view drawn alone, as its container would draw it.
inline void DrawView(VSTGUI::CView& view, Canvas& canvas) { view.drawRect(canvas.context(), view.getViewSize()); }

}  // namespace zelk::test
