// The sequencer lanes in the states the panel shows them in, rendered at
// zoom 1 and 2 against references made by this code, and single lanes
// probed where a misplaced bar, marker, label or glyph shows first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/toggle_lane.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

constexpr double kBoardWidth = 460;
constexpr double kBoardHeight = 480;
constexpr CColor kLaneColour{0xbc, 0xb6, 0xa3, 0xff};
constexpr double kPanelScale = 0.8;

std::vector<std::int32_t> Values(std::initializer_list<std::int32_t> v) { return v; }

CFrame* MakeBoard() {
    auto* frame = new CFrame(CRect(0, 0, kBoardWidth, kBoardHeight), nullptr);
    frame->setBackgroundColor(UiPalette::DialogFill);
    // A gate lane twelve steps long with the playhead on step 5.
    auto* gate = new ToggleLane(CRect(10, 10, 450, 30), 2, kLaneColour);
    const auto gates = Values({1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1});
    gate->setValues(gates.data(), 16, 0);
    gate->setActiveSteps(12);
    gate->setPlayStep(5);
    frame->addView(gate);
    // A hold lane with both ties and legato steps.
    auto* hold = new ToggleLane(CRect(10, 40, 450, 60), 3, kLaneColour);
    const auto holds = Values({0, 1, 2, 0, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2});
    hold->setValues(holds.data(), 16, 0);
    frame->addView(hold);
    // Velocity, ten steps long: full, middle, low bars and one under six units.
    auto* velocity = new BarLane(CRect(10, 70, 450, 170), 0, 127, false, false, kLaneColour, kPanelScale);
    const auto velocities = Values({127, 100, 64, 20, 4, 0, 90, 110, 30, 75, 127, 50, 0, 0, 0, 0});
    velocity->setValues(velocities.data(), 16, 0);
    velocity->setActiveSteps(10);
    velocity->setPlayStep(2);
    frame->addView(velocity);
    // Pitch: discrete and bipolar, twenty-five rows (too many for row lines).
    auto* pitch = new BarLane(CRect(10, 180, 450, 280), -12, 12, true, true, kLaneColour, kPanelScale);
    const auto pitches = Values({0, 12, -12, 7, -5, 3, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    pitch->setValues(pitches.data(), 16, 0);
    frame->addView(pitch);
    // Probability with its seven condition labels and row lines.
    auto* probability = new BarLane(CRect(10, 290, 450, 390), 0, 6, false, true, kLaneColour, kPanelScale);
    probability->setLabels({"1/1", "1/2", "2/2", "1/4", "2/4", "3/4", "4/4"});
    const auto conditions = Values({0, 1, 2, 3, 4, 5, 6, 0, 0, 6, 0, 0, 3, 0, 0, 1});
    probability->setValues(conditions.data(), 16, 0);
    probability->setActiveSteps(16);
    frame->addView(probability);
    // A controller lane past its length on this page: every bar faint, no marker.
    auto* controller = new BarLane(CRect(10, 400, 450, 470), -100, 100, true, false, kLaneColour, kPanelScale);
    const auto moves = Values({-100, -50, 0, 50, 100, 10, -10, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    controller->setValues(moves.data(), 16, 0);
    controller->setActiveSteps(0);
    frame->addView(controller);
    return frame;
}

std::string ReferencePath(const std::string& name) { return std::string(ZELK_WIDGETS_REFERENCE_DIR) + "/" + name; }

// Set ZELK_UPDATE_WIDGET_REFERENCE=1 to write the references afresh (then
// look at them before committing).
TEST(SequencerLanesBoard, MatchesReferenceAtZoomOneAndTwo) {
    for (const double zoom : {1.0, 2.0}) {
        const std::string name = zoom == 1.0 ? "sequencer_lanes_1x.png" : "sequencer_lanes_2x.png";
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

// A single view drawn at zoom 2 on a clear image.
using Image = std::unique_ptr<COffscreenSurface>;
Image Render(CView* view, double width, double height) {
    auto* frame = new CFrame(CRect(0, 0, width, height), nullptr);
    frame->addView(view);
    auto image = std::make_unique<COffscreenSurface>(static_cast<int>(width * 2), static_cast<int>(height * 2));
    image->clear();
    frame->renderTo(*image, 2.0);
    frame->close();
    return image;
}

constexpr CColor kProbeColour{0xff, 0x00, 0x00, 0xff};
bool IsProbeColour(const CColor& c) { return c.red > 0x90 && c.green < 0x50 && c.blue < 0x50; }

// Pixels in the probe colour within a rectangle given in units.
int Ink(const Image& image, const CRect& units) {
    int ink = 0;
    for (int y = static_cast<int>(units.top * 2); y < static_cast<int>(units.bottom * 2); ++y)
        for (int x = static_cast<int>(units.left * 2); x < static_cast<int>(units.right * 2); ++x)
            if (IsProbeColour(image->getPixel(x, y))) ++ink;
    return ink;
}

// Bar 0 of a 160 x 104 lane at scale 1: the inset cell is (2, 2, 8, 102),
// its middle at y 52; the other bars hold 0.
TEST(SequencerLanesDrawing, BipolarBarsGrowUpOrDownFromTheCentreLine) {
    struct Case {
        std::int32_t value;
        double top, bottom;  // where the bar's ink lies
    };
    const Case cases[] = {{6, 27, 52}, {12, 2, 52}, {-12, 52, 102}, {-6, 52, 77}, {0, 52, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* lane = new BarLane(CRect(0, 0, 160, 104), -12, 12, true, false, kProbeColour, 1.0);
        std::vector<std::int32_t> values(16, 0);
        values[0] = c.value;
        lane->setValues(values.data(), 16, 0);
        const Image image = Render(lane, 160, 104);
        const CRect cell(2, 2, 8, 102);
        if (c.top < c.bottom) {
            EXPECT_GT(Ink(image, CRect(cell.left, c.top + 1, cell.right, c.bottom - 1)), 12);
        }
        EXPECT_EQ(Ink(image, CRect(cell.left, cell.top, cell.right, c.top - 1)), 0) << "above the bar";
        EXPECT_EQ(Ink(image, CRect(cell.left, c.bottom + 1, cell.right, cell.bottom)), 0) << "below the bar";
        // The centre line is grey, drawn whatever the value (bar 1 holds 0).
        const CColor line = image->getPixel(30, 104);
        EXPECT_GT(line.red, 0x40);
        EXPECT_EQ(line.red, line.blue);
    }
}

TEST(SequencerLanesDrawing, RowLabelsNeedOneLabelPerRow) {
    auto render = [](std::vector<std::string> labels) {
        auto* lane = new BarLane(CRect(0, 0, 320, 172), 0, 6, false, true, kLaneColour, 1.0);
        lane->setLabels(labels);
        return Render(lane, 320, 172);
    };
    const Image none = render({});
    const Image six = render({"1/1", "1/2", "2/2", "1/4", "2/4", "3/4"});
    const Image seven = render({"1/1", "1/2", "2/2", "1/4", "2/4", "3/4", "4/4"});
    EXPECT_EQ(CompareImages(*six, *none, 0).differingPixels, 0u);
    EXPECT_GT(CompareImages(*seven, *none, 0).differingPixels, 100u);
}

TEST(SequencerLanesDrawing, TheLengthMarkerFollowsTheActiveSteps) {
    struct Case {
        std::int32_t active;
        double markerX;  // units; negative: no marker
    };
    // 160 units wide: a column is 10 units.
    const Case cases[] = {{16, 159}, {5, 50}, {1, 10}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        auto* lane = new ToggleLane(CRect(0, 0, 160, 20), 2, kLaneColour);
        lane->setActiveSteps(c.active);
        const Image image = Render(lane, 160, 20);
        int markerColumns = 0;
        for (int x = 0; x < image->getWidth(); ++x) {
            const CColor p = image->getPixel(x, 20);
            if (p.red == UiPalette::LaneEndMarker.red && p.green == UiPalette::LaneEndMarker.green) {
                ++markerColumns;
                EXPECT_EQ(x / 2, static_cast<int>(c.markerX));
            }
        }
        EXPECT_EQ(markerColumns, c.markerX < 0 ? 0 : 2);
    }
}

TEST(SequencerLanesDrawing, OnlyTheThirdStateDrawsTheArch) {
    auto* lane = new ToggleLane(CRect(0, 0, 320, 20), 3, kProbeColour);
    const std::vector<std::int32_t> values = {0, 1, 2, 0};
    lane->setValues(values.data(), 4, 0);
    const Image image = Render(lane, 320, 20);
    // Cells of 20 units; the arch lies in the inner area's upper middle.
    auto inner = [](int i) { return CRect(20.0 * i + 8, 5, 20.0 * i + 12, 15); };
    EXPECT_EQ(Ink(image, inner(0)), 0);
    const int dots = Ink(image, inner(1));
    EXPECT_GT(dots, 0);
    EXPECT_GT(Ink(image, inner(2)), dots + 6) << "the arch fills between the dots";
}

TEST(SequencerLanesDrawing, StepsPastTheLengthAreFaint) {
    auto render = [](std::int32_t active) {
        auto* lane = new BarLane(CRect(0, 0, 160, 104), 0, 127, false, false, kProbeColour, 1.0);
        const std::int32_t full = 127;
        lane->setValues(&full, 1, 0);
        lane->setActiveSteps(active);
        return Render(lane, 160, 104);
    };
    EXPECT_GT(Ink(render(16), CRect(2, 2, 8, 102)), 100);
    EXPECT_EQ(Ink(render(0), CRect(2, 2, 8, 102)), 0);
}

}  // namespace
}  // namespace zelk::test
