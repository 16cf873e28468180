// The window drawn at a scale against a stored reference, made by the test
// itself with ZELK_UPDATE_EDITOR_REFERENCE set; a failing render is kept in
// the given folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sdk/vstgui/vstgui.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace zelk::test {

inline std::string ReferencePath(const std::string& name) {
    return std::string(ZELK_EDITOR_REFERENCE_DIR) + "/" + name;
}

inline void ExpectMatchesReference(VSTGUI::CFrame* frame, double scale, const std::string& name,
                                   const std::filesystem::path& keep) {
    SCOPED_TRACE(name);
    const VSTGUI::CRect size = frame->getViewSize();
    VSTGUI::COffscreenSurface image(static_cast<int>(size.getWidth() * scale),
                                    static_cast<int>(size.getHeight() * scale));
    frame->renderTo(image, scale);
    if (std::getenv("ZELK_UPDATE_EDITOR_REFERENCE")) {
        ASSERT_TRUE(image.writePNG(ReferencePath(name)));
        return;
    }
    auto reference = VSTGUI::COffscreenSurface::loadPNG(ReferencePath(name));
    ASSERT_TRUE(reference) << "missing " << ReferencePath(name);
    const ImageDifference d = CompareImages(image, *reference, 24);
    ASSERT_TRUE(d.sameSize);
    // Small tolerance for glyph rasterising differences between library builds.
    EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
    EXPECT_LT(d.meanChannelDifference, 1.0);
    if (d.differingPixels > 0) image.writePNG((keep / name).string());
}

}  // namespace zelk::test
