// A board of the value controls in the states the sampler panel shows them
// in, rendered at zoom 1 and 2 against references made by this code, and
// probed where a wrong colour or a misplaced part shows first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/h_slider.h"
#include "ui/widgets/knob.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/seg_display.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

constexpr double kBoardWidth = 420;
constexpr double kBoardHeight = 200;
constexpr CColor kFilterAccent{0x42, 0x99, 0x84, 0xff};
constexpr CColor kTuneAccent{0x6e, 0x71, 0x79, 0xff};

Knob* AddKnob(CFrame* frame, double x, double y, const char* label, float minimum, float maximum, float value,
              const CColor& accent, int ticks) {
    auto* knob = new Knob(CRect(x, y, x + 42, y + 48), nullptr, 6000, minimum, maximum, accent, label, ticks);
    knob->setValue(value);
    frame->addView(knob);
    return knob;
}

CFrame* MakeBoard() {
    auto* frame = new CFrame(CRect(0, 0, kBoardWidth, kBoardHeight), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    // A row of settings knobs: minimum, middle, maximum, modulated both ways, disabled.
    AddKnob(frame, 10, 10, "OCTAVE", -2, 2, -2, kTuneAccent, 5);
    AddKnob(frame, 63, 10, "FINE", -50, 50, 0, kTuneAccent, 11)->setModulation(30);
    AddKnob(frame, 116, 10, "LPF", 0, 100, 100, kFilterAccent, 11)->setModulation(-40);
    AddKnob(frame, 169, 10, "RELEASE", 0, 100, 18, kFilterAccent, 11);
    AddKnob(frame, 222, 10, "DELAY", 0, 100, 60, UiPalette::ChipTextOn, 11)->setDisabled(true, 0.35);
    AddKnob(frame, 275, 10, "INPUT", 0, 100, 75, UiPalette::KnobAccentInput, 11);
    AddKnob(frame, 328, 10, "MONITOR", 0, 100, 40, UiPalette::KnobAccentMonitor, 11);

    // Sliders with the mini knobs beside them.
    auto* start = new HSlider(CRect(10, 80, 242.42, 92.8), nullptr, 6100);
    start->setValue(0);
    frame->addView(start);
    auto* end = new HSlider(CRect(10, 110, 242.42, 122.8), nullptr, 6101);
    end->setValue(900);
    end->setModulation(300);  // runs past 1000: the bar stops at the end position
    frame->addView(end);
    auto* loop = new HSlider(CRect(10, 140, 242.42, 152.8), nullptr, 6102);
    loop->setValue(400);
    loop->setModulation(-250);
    loop->setDimmed(true);
    frame->addView(loop);
    auto* random = new MiniKnob(CRect(258.43, 79.41, 272.43, 93.41), nullptr, 6200, 0, 100);
    random->setValue(100);
    frame->addView(random);
    auto* crossfade = new MiniKnob(CRect(258.43, 139.41, 272.43, 153.41), nullptr, 6201, 0, 100);
    crossfade->setValue(30);
    crossfade->setDisabled(true);
    frame->addView(crossfade);
    auto* master = new MiniKnob(CRect(258.43, 109, 274.43, 125), nullptr, 5008, 0, 1000);
    master->setValue(500);
    frame->addView(master);

    // The channel and root key displays with their captions.
    auto* channel = new SegDisplay(CRect(290, 80, 338, 115), nullptr, 2020, 1, 16, true);
    channel->setValue(5);
    frame->addView(channel);
    frame->addView(new Caption(CRect(290, 123, 338, 133), "CHANNEL", MakeSemiboldFont(7.9), UiPalette::TextMuted, 0.9,
                               kAlignCentre));
    auto* root = new SegDisplay(CRect(350, 85, 377.2, 109.6), nullptr, 2021, 1, 99, false);
    root->setValue(60);
    frame->addView(root);
    auto* wide = new SegDisplay(CRect(350, 140, 377.2, 164.6), nullptr, 2021, 1, 127, false);
    wide->setValue(100);
    frame->addView(wide);
    auto* off = new SegDisplay(CRect(290, 145, 338, 180), nullptr, 2020, 1, 16, true);
    off->setValue(16);
    off->setDisabled(true);
    frame->addView(off);
    return frame;
}

std::string ReferencePath(const std::string& name) { return std::string(ZELK_WIDGETS_REFERENCE_DIR) + "/" + name; }

// Set ZELK_UPDATE_WIDGET_REFERENCE=1 to write the references afresh (then
// look at them before committing).
TEST(ValueControlsBoard, MatchesReferenceAtZoomOneAndTwo) {
    for (const double zoom : {1.0, 2.0}) {
        const std::string name = zoom == 1.0 ? "value_controls_1x.png" : "value_controls_2x.png";
        SCOPED_TRACE(name);
        CFrame* board = MakeBoard();
        COffscreenSurface image(static_cast<int>(kBoardWidth * zoom), static_cast<int>(kBoardHeight * zoom));
        board->renderTo(image, zoom);
        board->close();
        if (std::getenv("ZELK_UPDATE_WIDGET_REFERENCE")) {
            ASSERT_TRUE(image.writePNG(ReferencePath(name)));
            continue;
        }
        const auto reference = COffscreenSurface::loadPNG(ReferencePath(name));
        ASSERT_TRUE(reference) << "missing " << ReferencePath(name);
        const ImageDifference d = CompareImages(image, *reference, 24);
        ASSERT_TRUE(d.sameSize);
        EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
        EXPECT_LT(d.meanChannelDifference, 1.0);
        if (d.differingPixels > 0) image.writePNG((WidgetResources() / name).string());
    }
}

bool Near(const CColor& a, const CColor& b, int tolerance = 6) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// Probes in pixels at zoom 2: the parts land where their geometry puts them.
TEST(ValueControlsBoard, PartsSitWhereTheirGeometryPutsThem) {
    CFrame* board = MakeBoard();
    COffscreenSurface image(static_cast<int>(kBoardWidth * 2), static_cast<int>(kBoardHeight * 2));
    board->renderTo(image, 2.0);
    board->close();
    auto at = [&](double x, double y) { return image.getPixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    // The LPF knob's body, right of its pointer, in its accent colour.
    EXPECT_TRUE(Near(at(116 + 28, 10 + 32.4), kFilterAccent));
    // Its pointer at the maximum points to the lower right (+140 degrees):
    // the body's top centre, where a middle value would point, is accent.
    EXPECT_TRUE(Near(at(116 + 21, 10 + 23.5), kFilterAccent));
    // The disabled DELAY knob is faded towards the background.
    const CColor faded = at(222 + 28, 10 + 32.4);
    EXPECT_LT(faded.green, UiPalette::ChipTextOn.green - 40);
    // The start slider's thumb sits at the left end with its grip lit.
    EXPECT_TRUE(Near(at(10 + 10.4, 86.4), UiPalette::SliderGrip, 10));
    // The end slider's modulation bar runs from the thumb's centre to the end position.
    const double travel = 232.42 - 20.8;
    EXPECT_TRUE(Near(at(10 + travel * 0.9 + 10.4 + 15, 86.4 + 30), UiPalette::ModulationArc, 10));
    EXPECT_FALSE(Near(at(10 + travel + 10.4 + 4, 86.4 + 30), UiPalette::ModulationArc, 40));
}

}  // namespace
}  // namespace zelk::test
