// An off-screen frame with a view beneath the overlay that counts what
// reaches it, so a test sees what an overlay lets through; and the
// reference images of the dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sdk/vstgui/vstgui.h"
#include "tests/widgets/widget_fixture.h"

namespace zelk::test {

// Stands for a knob under the overlay: takes presses and wheel turns.
class CountingView : public VSTGUI::CView {
public:
    using CView::CView;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        ++presses;
        return VSTGUI::kMouseEventHandled;
    }
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override {
        ++wheels;
        event.consumed = true;
    }
    int presses = 0;
    int wheels = 0;
};

inline void Wheel(VSTGUI::CFrame& frame, VSTGUI::CPoint where, double deltaY, bool precise = false) {
    VSTGUI::MouseWheelEvent event;
    event.mousePosition = where;
    event.deltaY = deltaY;
    if (precise) event.flags = VSTGUI::MouseWheelEvent::PreciseDeltas;
    frame.platformOnMouseWheel(event);
}

inline void Click(VSTGUI::CFrame& frame, VSTGUI::CPoint where, VSTGUI::CButtonState buttons = VSTGUI::kLButton) {
    frame.platformOnMouseDown(where, buttons);
    frame.platformOnMouseUp(where, buttons);
}

inline std::string DialogReferencePath(const std::string& name) {
    return std::string(ZELK_DIALOGS_REFERENCE_DIR) + "/" + name;
}

// Renders the frame at zoom 1 and 2 against "<stem>_1x.png" and
// "<stem>_2x.png". Set ZELK_UPDATE_WIDGET_REFERENCE=1 to write them afresh
// (then look at them before committing).
inline void ExpectMatchesReferences(const std::function<VSTGUI::CFrame*()>& make, const std::string& stem) {
    for (const double zoom : {1.0, 2.0}) {
        const std::string name = stem + (zoom == 1.0 ? "_1x.png" : "_2x.png");
        SCOPED_TRACE(name);
        VSTGUI::CFrame* frame = make();
        const VSTGUI::CRect size = frame->getViewSize();
        VSTGUI::COffscreenSurface image(static_cast<int>(size.getWidth() * zoom),
                                        static_cast<int>(size.getHeight() * zoom));
        frame->renderTo(image, zoom);
        frame->close();
        if (std::getenv("ZELK_UPDATE_WIDGET_REFERENCE")) {
            ASSERT_TRUE(image.writePNG(DialogReferencePath(name)));
            continue;
        }
        const auto reference = VSTGUI::COffscreenSurface::loadPNG(DialogReferencePath(name));
        ASSERT_TRUE(reference) << "missing " << DialogReferencePath(name);
        const ImageDifference d = CompareImages(image, *reference, 24);
        ASSERT_TRUE(d.sameSize);
        // Small tolerance for glyph rasterising differences between library builds.
        EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
        EXPECT_LT(d.meanChannelDifference, 1.0);
        if (d.differingPixels > 0) image.writePNG((WidgetResources() / name).string());
    }
}

}  // namespace zelk::test
