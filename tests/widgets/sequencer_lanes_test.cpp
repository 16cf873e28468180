// The sequencer lanes driven as a user drives them: clicks, drags and
// repeated clicks sent to an off-screen frame in window pixels, with what
// each lane reported through its callbacks, and the setters' clamping.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/lane_grid.h"
#include "ui/widgets/toggle_lane.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// Lanes of 160 units: cell i spans x 10 + 10 i to 20 + 10 i.
constexpr CRect kToggleRect(10, 10, 170, 30);
constexpr CRect kBarRect(10, 40, 170, 140);
// Has to match the inset BarLane uses at the scale AddBar passes, or the heights from BarY are
// off.
constexpr double kBarInset = 2.0;  // scale 1

double CellX(int i) { return 15.0 + 10.0 * i; }
double ToggleY() { return 20.0; }

using StepReports = std::vector<std::pair<int, int>>;

// One lane in a frame at a zoom; points are given in units and sent in pixels.
class LaneBench {
public:
    explicit LaneBench(double zoom = 1.0) : zoom_(zoom) {
        frame_ = new CFrame(CRect(0, 0, 200, 160), nullptr);
        frame_->setZoom(zoom);
    }
    // Closing the frame ends the lanes in it, so the pointers from AddToggle and AddBar are good
    // only while the bench lives.
    ~LaneBench() { frame_->close(); }
    // The lanes' callbacks hold this, and the destructor closes frame_; a copy would close the
    // frame a second time while reports still went to the first bench.
    LaneBench(const LaneBench&) = delete;
    LaneBench& operator=(const LaneBench&) = delete;

    ToggleLane* AddToggle(std::int32_t states) {
        auto* lane = new ToggleLane(kToggleRect, states, UiPalette::Accent);
        lane->stepCallback = [this](int step, int value) { steps.emplace_back(step, value); };
        lane->lengthCallback = [this](int step) { lengths.push_back(step); };
        frame_->addView(lane);
        return lane;
    }
    BarLane* AddBar(std::int32_t minimum, std::int32_t maximum, bool bipolar, bool discrete) {
        auto* lane = new BarLane(kBarRect, minimum, maximum, bipolar, discrete, UiPalette::Accent, 1.0);
        lane->stepCallback = [this](int step, int value) { steps.emplace_back(step, value); };
        lane->lengthCallback = [this](int step) { lengths.push_back(step); };
        lane->doubleClickCallback = [this](int step) { doubles.push_back(step); };
        lane->tripleClickCallback = [this] { ++triples; };
        // Replaces the time source for click counting. nowMs stands still unless a test moves it,
        // so two clicks on one bar without a change count as a quick pair.
        lane->clock = [this] { return nowMs; };
        frame_->addView(lane);
        return lane;
    }
    // The frame takes window pixels and divides by its zoom: at zoom 2 the middle of cell 5, (65,
    // 20), is sent as (130, 40), which without that division would lie below the toggle lane.
    CPoint Px(CPoint units) const { return {units.x * zoom_, units.y * zoom_}; }
    CMouseEventResult Press(CPoint at, std::uint32_t buttons = kLButton) {
        return frame_->platformOnMouseDown(Px(at), CButtonState(buttons));
    }
    CMouseEventResult Move(CPoint at, std::uint32_t buttons = kLButton) {
        return frame_->platformOnMouseMoved(Px(at), CButtonState(buttons));
    }
    CMouseEventResult Release(CPoint at) { return frame_->platformOnMouseUp(Px(at), CButtonState(kLButton)); }
    void Click(CPoint at) {
        Press(at);
        Release(at);
    }

    StepReports steps;
    std::vector<int> lengths;
    std::vector<int> doubles;
    int triples = 0;
    double nowMs = 10000.0;

private:
    double zoom_;
    CFrame* frame_;
};

TEST(ToggleLane, ClicksCycleThroughTheStatesAndReportEachChange) {
    struct Case {
        std::int32_t states;
        std::vector<int> values;  // after each click on one cell
    };
    // Each click adds one and wraps at the number of states: with three, an empty cell goes 1, 2,
    // 0, 1.
    const Case cases[] = {
        {2, {1, 0, 1}}, {3, {1, 2, 0, 1}}, {1, {1, 0}},  // fewer than two states become two
    };
    for (const Case& c : cases) {
        for (const double zoom : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << c.states << " states at zoom " << zoom);
            LaneBench bench(zoom);
            ToggleLane* lane = bench.AddToggle(c.states);
            StepReports expected;
            for (int v : c.values) {
                bench.Click(CPoint(CellX(5), ToggleY()));
                EXPECT_EQ(lane->value(5), v);
                expected.emplace_back(5, v);
            }
            EXPECT_EQ(bench.steps, expected);
            EXPECT_FALSE(lane->isPainting());
        }
    }
}

TEST(ToggleLane, ADragPaintsTheFirstClicksValueIntoFurtherCells) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> start;  // the first cells' values
        std::int32_t states;
        int from, to;
        StepReports reported;
    };
    // The press works out the value from the first cell, and the drag writes that same value
    // instead of cycling each cell. From {1, 1, 0, 1} the press turns cell 0 to 0, cells 1 and 3
    // follow, and cell 2 holds 0 already.
    const Case cases[] = {
        {"from an empty cell", {0, 0, 0, 0}, 2, 0, 3, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"from a set cell", {1, 1, 0, 1}, 2, 0, 3, {{0, 0}, {1, 0}, {3, 0}}},
        {"cells holding the value already are not reported", {0, 1, 1, 0}, 2, 0, 3, {{0, 1}, {3, 1}}},
        {"a three-state lane paints the arch", {1, 0, 2, 0}, 3, 0, 3, {{0, 2}, {1, 2}, {3, 2}}},
        {"right to left", {0, 0, 0, 0}, 2, 3, 1, {{3, 1}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaneBench bench;
        ToggleLane* lane = bench.AddToggle(c.states);
        // Setting values from code makes no step report, so the list compared below holds the drag
        // alone.
        lane->setValues(c.start.data(), static_cast<int>(c.start.size()), 0);
        bench.Press(CPoint(CellX(c.from), ToggleY()));
        const int step = c.to > c.from ? 1 : -1;
        // The press has dealt with the first cell, so moves start one further on; stopping at to +
        // step includes the last cell in either direction.
        for (int i = c.from + step; i != c.to + step; i += step) bench.Move(CPoint(CellX(i), ToggleY()));
        bench.Release(CPoint(CellX(c.to), ToggleY()));
        EXPECT_EQ(bench.steps, c.reported);
        // Moves after the release paint nothing.
        bench.Move(CPoint(CellX(8), ToggleY()), 0);
        EXPECT_EQ(lane->value(8), 0);
    }
}

TEST(ToggleLane, CellsPastTheActiveStepsIgnoreClicksAndDragsButLengthClicksReportThem) {
    LaneBench bench;
    ToggleLane* lane = bench.AddToggle(2);
    lane->setActiveSteps(4);
    EXPECT_EQ(bench.Press(CPoint(CellX(4), ToggleY())), kMouseEventNotHandled);
    bench.Release(CPoint(CellX(4), ToggleY()));
    // A drag from an active cell stops painting at the lane's end.
    bench.Press(CPoint(CellX(2), ToggleY()));
    for (int i = 3; i < 8; ++i) bench.Move(CPoint(CellX(i), ToggleY()));
    bench.Release(CPoint(CellX(7), ToggleY()));
    EXPECT_EQ(bench.steps, (StepReports{{2, 1}, {3, 1}}));
    EXPECT_EQ(bench.Press(CPoint(CellX(5), ToggleY()), kRButton), kMouseEventNotHandled);

    // Length mode reports the clamped cell, even with no active step, and paints nothing.
    lane->setActiveSteps(0);
    lane->setLengthMode(true);
    bench.Click(CPoint(CellX(9), ToggleY()));
    // 165 + 4.9 is 169.9, just short of the lane's right edge at 170, and still the last cell.
    bench.Click(CPoint(CellX(15) + 4.9, ToggleY()));
    EXPECT_EQ(bench.lengths, (std::vector<int>{9, 15}));
    EXPECT_EQ(bench.steps.size(), 2u);
    EXPECT_FALSE(lane->isPainting());

    // Without a length callback the click falls through to an ordinary value click.
    lane->lengthCallback = nullptr;
    // Length mode is still on here. The cells have to be active again, since the value click this
    // turns into is ignored past the active steps.
    lane->setActiveSteps(16);
    bench.Click(CPoint(CellX(9), ToggleY()));
    EXPECT_EQ(bench.steps.back(), (std::pair<int, int>{9, 1}));
}

TEST(ToggleLane, SetValuesTakesSixteenFromStartAndClampsToTheStates) {
    struct Case {
        std::int32_t states;
        std::vector<std::int32_t> values;
        int start;
        std::vector<std::int32_t> expected;  // the first cells; the rest 0
    };
    // Cell i takes values[start + i], held to 0 up to states - 1. With twenty ones and start 16,
    // indices 16 to 19 fill four cells and the rest have no source.
    const Case cases[] = {
        {3, {5, -1, 2, 1}, 0, {2, 0, 2, 1}},
        {2, {5, -1, 2, 1}, 0, {1, 0, 1, 1}},
        {2, std::vector<std::int32_t>(20, 1), 16, {1, 1, 1, 1, 0, 0}},  // past count gives 0
        {3, {1, 2}, 1, {2, 0}},
    };
    for (const Case& c : cases) {
        LaneBench bench;
        ToggleLane* lane = bench.AddToggle(c.states);
        // Filled with ones first, so a cell that the second setValues merely skipped would show 1
        // instead of 0.
        std::vector<std::int32_t> ones(16, 1);
        lane->setValues(ones.data(), 16, 0);
        lane->setValues(c.values.data(), static_cast<int>(c.values.size()), c.start);
        for (int i = 0; i < kLaneCells; ++i) {
            const std::int32_t want = i < static_cast<int>(c.expected.size()) ? c.expected[static_cast<size_t>(i)] : 0;
            EXPECT_EQ(lane->value(i), want) << "cell " << i;
        }
    }
}

TEST(LaneGrid, ActiveStepsOnAPageAndTheColumnUnderTheMouse) {
    // Sixteen steps to a page: length 20 leaves 20 - 16 = 4 for page 1 and nothing after it. A
    // negative length counts as empty, and a negative page gives no more than a full page.
    const std::tuple<int, int, int> pages[] = {{20, 0, 16}, {20, 1, 4}, {20, 2, 0}, {20, 3, 0},
                                               {64, 3, 16}, {0, 0, 0},  {-5, 0, 0}, {16, -1, 16}};
    for (const auto& [length, page, active] : pages)
        EXPECT_EQ(ActiveStepsOnPage(length, page), active) << length << " on page " << page;

    // Columns are 10 wide. x 89 gives -1.1 and so -1, but 95 gives -0.5 and so 0: a point less
    // than a column left of the lane still counts as column 0. On the right, 300 would be column
    // 20 and is held to 16, one past the end.
    const CRect rect(100, 0, 260, 10);
    EXPECT_EQ(LaneColumnAt(rect, 100).index, 0);
    EXPECT_EQ(LaneColumnAt(rect, 109.99).index, 0);
    EXPECT_EQ(LaneColumnAt(rect, 110).index, 1);
    EXPECT_EQ(LaneColumnAt(rect, 95).index, 0) << "truncated toward zero";
    EXPECT_EQ(LaneColumnAt(rect, 89).index, -1);
    EXPECT_EQ(LaneColumnAt(rect, 300).index, 16);
    EXPECT_EQ(ClampedLaneColumn(rect, 300), 15);
    EXPECT_EQ(ClampedLaneColumn(rect, 0), 0);
    // A lane without width has no column size to divide by: valid tells the caller, while the
    // clamped form settles on column 0.
    EXPECT_FALSE(LaneColumnAt(CRect(5, 0, 5, 10), 5).valid);
    EXPECT_EQ(ClampedLaneColumn(CRect(5, 0, 5, 10), 50), 0);
}

// y of a point that fraction u of the way up bar i's inset cell.
double BarY(double u) {
    const double top = kBarRect.top + kBarInset, bottom = kBarRect.bottom - kBarInset;
    // y grows downwards, so the fraction is taken off the bottom. The inset cell runs from 42 to
    // 138, 96 units, and u 0.25 gives 138 - 24 = 114.
    return bottom - u * (bottom - top);
}

TEST(BarLane, AClickSetsTheValueUnderTheMouse) {
    struct Case {
        const char* name;
        std::int32_t minimum, maximum;
        bool bipolar, discrete;
        double y;
        std::int32_t expected;
    };
    const double cellTop = kBarRect.top + kBarInset;
    // Discrete lanes split the height into maximum - minimum + 1 rows: halfway up 25 rows is row
    // 12, and -12 + 12 is 0. The exact top would be row 7 of 0 to 6 and is held to 6. Other lanes
    // run linearly and round: 2/3 of 127 is 84.67 and gives 85. Points in the inset margin take
    // the nearest end.
    const Case cases[] = {
        {"discrete, the very top edge is the top row", 0, 6, false, true, cellTop, 6},
        {"discrete, just below the top row", 0, 6, false, true, BarY(6.0 / 7 - 0.001), 5},
        {"discrete, the bottom", 0, 6, false, true, BarY(0.001), 0},
        {"discrete, below the inset cell", 0, 6, false, true, kBarRect.bottom - 0.5, 0},
        {"discrete pitch, the middle row", -12, 12, true, true, BarY(0.5), 0},
        {"bipolar, the middle", -12, 12, true, false, BarY(0.5), 0},
        {"bipolar, the top", -12, 12, true, false, cellTop, 12},
        {"bipolar, above the inset cell", -100, 100, true, false, kBarRect.top + 0.5, 100},
        {"bipolar, the bottom", -12, 12, true, false, BarY(0), -12},
        {"bipolar, a quarter up rounds", -100, 100, true, false, BarY(0.25), -50},
        {"velocity, two thirds up", 0, 127, false, false, BarY(2.0 / 3), 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaneBench bench(2.0);
        BarLane* lane = bench.AddBar(c.minimum, c.maximum, c.bipolar, c.discrete);
        EXPECT_EQ(bench.Press(CPoint(CellX(7), c.y)), kMouseEventHandled);
        bench.Release(CPoint(CellX(7), c.y));
        EXPECT_EQ(lane->value(7), c.expected);
        // Bars start at the minimum, so these clicks change nothing; the press is handled all the
        // same.
        if (c.expected == c.minimum)
            EXPECT_TRUE(bench.steps.empty()) << "an unchanged bar reports nothing";
        else
            EXPECT_EQ(bench.steps, (StepReports{{7, c.expected}}));
    }
}

TEST(BarLane, ADragSetsEveryBarItCrossesAndInactiveBarsStayPut) {
    LaneBench bench;
    BarLane* lane = bench.AddBar(0, 100, false, false);
    lane->setActiveSteps(3);
    bench.Press(CPoint(CellX(0), BarY(0.5)));
    bench.Move(CPoint(CellX(1), BarY(1.0)));
    bench.Move(CPoint(CellX(2), BarY(0.25)));
    bench.Move(CPoint(CellX(3), BarY(1.0)));
    bench.Move(CPoint(400, BarY(1.0)));  // far right: the last bar, inactive
    bench.Release(CPoint(400, BarY(1.0)));
    EXPECT_EQ(bench.steps, (StepReports{{0, 50}, {1, 100}, {2, 25}}));
    EXPECT_EQ(lane->value(3), 0);
    // This height would set 10, so the 100 checked at the end shows that neither the free move nor
    // the right button wrote to the bar.
    EXPECT_EQ(bench.Move(CPoint(CellX(1), BarY(0.1)), 0), kMouseEventNotHandled);
    EXPECT_EQ(bench.Press(CPoint(CellX(1), BarY(0.1)), kRButton), kMouseEventNotHandled);
    EXPECT_EQ(lane->value(1), 100);
}

TEST(BarLane, RepeatedClicksOnOneBarWithin400MsCountUpToATripleClick) {
    struct Click {
        double atMs;
        int bar;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<int> doubles;
        int triples;
    };
    // The gap is measured from the previous click and has to be under 400 ms: 0, 399 and 798 make
    // a triple though the last is 798 ms after the first. A triple's second click has reported a
    // double by then, so both handlers run. The triple empties the count, which makes clicks four
    // and five a first and a second.
    const Case cases[] = {
        {"three quick clicks, then a fourth is a first again", {{0, 4}, {100, 4}, {200, 4}, {300, 4}}, {4}, 1},
        {"400 ms apart start again", {{0, 4}, {400, 4}, {800, 4}}, {}, 0},
        {"399 ms apart still count", {{0, 4}, {399, 4}, {798, 4}}, {4}, 1},
        {"another bar starts again", {{0, 4}, {100, 5}, {200, 5}}, {5}, 0},
        {"a fifth quick click is a second again", {{0, 2}, {50, 2}, {100, 2}, {150, 2}, {200, 2}}, {2, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaneBench bench;
        bench.AddBar(0, 127, false, false);
        for (const Click& click : c.clicks) {
            bench.nowMs = 10000.0 + click.atMs;
            bench.Click(CPoint(CellX(click.bar), BarY(0.5)));
        }
        EXPECT_EQ(bench.doubles, c.doubles);
        EXPECT_EQ(bench.triples, c.triples);
    }
}

TEST(BarLane, LengthModeReportsTheBarAndStartsTheClickCountAgain) {
    LaneBench bench;
    BarLane* lane = bench.AddBar(0, 127, false, false);
    lane->setActiveSteps(0);
    bench.Click(CPoint(CellX(3), BarY(0.5)));
    EXPECT_TRUE(bench.steps.empty()) << "no bar is active";
    lane->setLengthMode(true);
    bench.nowMs += 50;
    bench.Click(CPoint(CellX(3), BarY(0.5)));
    bench.Press(CPoint(kBarRect.left + 0.5, BarY(0.5)));
    bench.Move(CPoint(CellX(6), BarY(0.9)));  // a drag in length mode sets nothing
    bench.Release(CPoint(CellX(6), BarY(0.9)));
    EXPECT_EQ(bench.lengths, (std::vector<int>{3, 0}));
    // Length clicks leave no count behind, so they cannot become part of a double or triple.
    EXPECT_EQ(lane->clickCount(), 0);
    lane->setLengthMode(false);
    lane->setActiveSteps(16);
    // Within 400 ms of the first click on bar 3, but the length clicks
    // started the count again.
    bench.nowMs += 50;
    bench.Click(CPoint(CellX(3), BarY(0.5)));
    EXPECT_TRUE(bench.doubles.empty());
    // Half of 127 is 63.5, which rounds up to 64.
    EXPECT_EQ(bench.steps, (StepReports{{3, 64}}));
}

TEST(BarLane, SetValuesClampsAndSetRangeLeavesTheValuesForTheNextSetValues) {
    LaneBench bench;
    BarLane* lane = bench.AddBar(0, 127, false, false);
    for (int i = 0; i < kLaneCells; ++i) EXPECT_EQ(lane->value(i), 0) << "bars start at the minimum";
    const std::vector<std::int32_t> values = {200, -5, 64, 127};
    lane->setValues(values.data(), 4, 0);
    EXPECT_EQ(lane->value(0), 127);
    EXPECT_EQ(lane->value(1), 0);
    EXPECT_EQ(lane->value(2), 64);
    EXPECT_EQ(lane->value(4), 0) << "past count: the minimum";

    // A caller that changes the range has to send the values again: until then bar 0 keeps 127
    // though the maximum is 3. The row count follows at once, 3 - (-3) + 1 = 7, even on a lane
    // that is not discrete.
    lane->setRange(-3, 3, true, false);
    EXPECT_EQ(lane->value(0), 127) << "not clamped by setRange";
    EXPECT_EQ(lane->rowCount(), 7);
    lane->setValues(values.data(), 4, 0);
    EXPECT_EQ(lane->value(0), 3);
    EXPECT_EQ(lane->value(1), -3);
    EXPECT_EQ(lane->value(4), -3);
    // From index 2 the bars take 64 and 127, both held to 3; the source ends there, so the bars
    // from 2 on fall to the new minimum.
    lane->setValues(values.data(), 4, 2);
    EXPECT_EQ(lane->value(0), 3);
    EXPECT_EQ(lane->value(1), 3);
    EXPECT_EQ(lane->value(2), -3);
}

}  // namespace
}  // namespace zelk::test
