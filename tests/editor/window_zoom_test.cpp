// The window's size rules: the starting zoom, the caps, the host's size
// proposals snapped to the window's proportions, and the content scale.
#include <gtest/gtest.h>

#include "ui/editor/window_zoom.h"

namespace zelk::test {
namespace {

using Steinberg::ViewRect;
using vst3::WindowZoom;

bool Same(const ViewRect& a, const ViewRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(WindowZoomTest, StartingZoomFromTheStoredSizeUnderTheWidthCap) {
    struct Case {
        double storedWidth, storedHeight;
        std::int32_t uiMaxWidth;
        double zoom;
        ViewRect rect;
    };
    const Case cases[] = {
        {0, 0, 2000, 1.1, {0, 0, 1126, 829}},
        {0, 0, 1000, 1000.0 / 1024, {0, 0, 1000, 736}},
        {2048, 1508, 2000, 1.953125, {0, 0, 2000, 1473}},  // the cap, not 2
        {300, 200, 2000, 0.85, {0, 0, 870, 641}},
        {1536, 0, 2000, 1.1, {0, 0, 1126, 829}},  // a size needs both values
    };
    for (const Case& c : cases) {
        WindowZoom window;
        window.uiMaxWidth = c.uiMaxWidth;
        window.zoom = vst3::InitialZoom(c.storedWidth, c.storedHeight, c.uiMaxWidth);
        EXPECT_DOUBLE_EQ(window.zoom, c.zoom) << c.storedWidth;
        EXPECT_TRUE(Same(window.ZoomedRect(), c.rect)) << c.storedWidth;
    }
}

TEST(WindowZoomTest, HostProposalsSnapToTheWindowsProportions) {
    struct Case {
        ViewRect proposal;
        bool sequencer;
        std::int32_t uiMaxWidth;
        double scale;
        ViewRect result;
    };
    const Case cases[] = {
        {{10, 20, 510, 320}, true, 2000, 1.0, {10, 20, 880, 661}},  // below 0.85: the smallest, corner kept
        {{0, 0, 500, 300}, false, 2000, 1.0, {0, 0, 870, 285}},
        {{0, 0, 4096, 999}, false, 1000, 1.0, {0, 0, 2048, 670}},  // hidden: the cap is 2 whatever the width
        {{0, 0, 4096, 999}, true, 2000, 1.0, {0, 0, 2000, 1473}},
        {{0, 0, 1536, 10}, true, 2000, 1.0, {0, 0, 1536, 1131}},
        {{0, 0, 2253, 0}, true, 2000, 2.0, {0, 0, 2253, 1659}},  // 1.1 at content scale 2
    };
    for (const Case& c : cases) {
        WindowZoom window;
        window.useSequencer = c.sequencer;
        window.uiMaxWidth = c.uiMaxWidth;
        window.contentScale = c.scale;
        const ViewRect r = window.Constrain(c.proposal);
        EXPECT_TRUE(Same(r, c.result)) << c.proposal.right << " -> " << r.right << " x " << r.bottom;
    }
}

TEST(WindowZoomTest, ContentScaleMultipliesTheFrameZoomAndTheHostSize) {
    WindowZoom window;
    window.zoom = vst3::InitialZoom(2048, 1508, 2000);
    window.contentScale = 2.0;
    EXPECT_DOUBLE_EQ(window.FrameZoom(), 3.90625);
    EXPECT_TRUE(Same(window.ZoomedRect(), {0, 0, 4000, 2945}));
    window.useSequencer = false;
    EXPECT_DOUBLE_EQ(window.UiZoom(), 2.0);
    EXPECT_TRUE(Same(window.ZoomedRect(), {0, 0, 4000, 1309}));
    // What the engine keeps: base units at the zoom, whatever the scale.
    EXPECT_DOUBLE_EQ(window.StoredWidth(), 2000.0);
    EXPECT_DOUBLE_EQ(window.StoredHeight(), 1.953125 * 335);
    EXPECT_DOUBLE_EQ(window.ZoomForWidth(1536 * 2), 1.5);
}

}  // namespace
}  // namespace zelk::test
