// The popup list: where it opens beside its anchor, what a press, a drag
// and a release choose, the submenu, what reaches the views beneath, and
// its look at zoom 1 and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/dropdown_list.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using vst3::DropdownItem;
using vst3::DropdownOptions;
using namespace zelk::vst3::winui;

// The s in the comments on sizes below: a length given at scale 1 is multiplied by this before it
// is compared.
constexpr double kScale = 0.8;

// Builds rows from short labels: "-" makes a separator, and a leading "~" makes a disabled row and
// is removed from its text. Separators count as rows, so in {"a", "-", "b"} the index of b is 2.
std::vector<DropdownItem> Rows(std::vector<std::string> labels) {
    std::vector<DropdownItem> rows;
    for (std::string& label : labels) {
        DropdownItem item;
        // From here on only item.label may be read, since label has been moved from.
        item.label = std::move(label);
        if (item.label == "-") item.separator = true;
        if (item.label.starts_with("~")) {
            item.enabled = false;
            item.label.erase(0, 1);
        }
        rows.push_back(item);
    }
    return rows;
}

void ExpectNear(const CRect& got, const CRect& want) {
    EXPECT_NEAR(got.left, want.left, 1e-9);
    EXPECT_NEAR(got.top, want.top, 1e-9);
    EXPECT_NEAR(got.right, want.right, 1e-9);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-9);
}

TEST(DropdownListPlacement, BesideTheAnchorWithinTheWindow) {
    const CRect anchor(100, 100, 160, 128);
    // The list opens 6 s = 4.8 px from the anchor: 128 + 4.8 = 132.8 below it, 100 - 4.8 = 95.2
    // above it. Offsets are added after that, so -50 and 10 move it by -40 and 8. It keeps 12.8 px
    // from the window's right edge and top; 40 rows are 964 px high, so their list starts at 12.8
    // and ends at 976.8, below the window's 754.
    struct Case {
        const char* what;
        int rows;
        DropdownOptions options;
        CRect anchor;
        CRect list;
    } const cases[] = {
        // 3 rows: 6 s + 3 x 29 s + 2 s = 95 s high; the anchor's width.
        {"below, anchor wide", 3, {}, anchor, CRect(100, 132.8, 160, 132.8 + 76)},
        {"columns 0 is a list", 3, {.columns = 0}, anchor, CRect(100, 132.8, 160, 132.8 + 76)},
        {"above, width 200, centred",
         3,
         {.above = true, .centered = true, .width = 200},
         anchor,
         CRect(50, 100 - 76 - 4.8, 210, 100 - 4.8)},
        {"offsets are scaled",
         1,
         {.width = 100, .offsetX = -50, .offsetY = 10},
         anchor,
         CRect(60, 128 + 4.8 + 8, 140, 128 + 4.8 + 8 + 28)},
        // A grid of 2 columns and 2 rows: 131 s wide, 65 s high, centred.
        {"grid", 4, {.columns = 2}, anchor, CRect(130 - 52.4, 132.8, 130 + 52.4, 132.8 + 52)},
        {"pinned right",
         1,
         {.width = 200},
         CRect(1000, 10, 1020, 20),
         CRect(1024 - 12.8 - 160, 24.8, 1024 - 12.8, 24.8 + 28)},
        {"pinned below the top", 40, {}, CRect(20, 700, 80, 720), CRect(20, 12.8, 80, 12.8 + 0.8 * (6 + 40 * 30 - 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so no options or position carry over. It needs no frame,
        // because the placement uses the view's own rectangle as the window.
        DropdownList list(CRect(0, 0, 1024, 754), kScale, UiPalette::Accent);
        std::vector<std::string> labels;
        for (int i = 0; i < c.rows; ++i) labels.push_back("r" + std::to_string(i));
        list.showAt(c.anchor, Rows(labels), c.options);
        ASSERT_TRUE(list.isOpen());
        ExpectNear(list.listRect, c.list);
    }
}

TEST(DropdownListPlacement, RowsSeparatorsCellsAndTheSubmenu) {
    DropdownList list(CRect(0, 0, 1024, 754), kScale, UiPalette::Accent);
    list.showAt(CRect(400, 100, 460, 120), Rows({"a", "-", "b"}), {.width = 200});
    // 3 s margin; a separator is 3 s high; rows are 1 s apart.
    ExpectNear(list.itemRect(0), CRect(402.4, 127.2, 557.6, 150.4));
    ExpectNear(list.itemRect(1), CRect(402.4, 151.2, 557.6, 153.6));
    ExpectNear(list.itemRect(2), CRect(402.4, 154.4, 557.6, 177.6));

    // The submenu opens to the left, its first row level with its parent.
    list.showSubmenu(2, Rows({"x", "y"}), 100);
    // The submenu touches the list without a gap, and its width of 100 is scaled to 80 like the
    // list's own.
    EXPECT_NEAR(list.submenuRect.right, list.listRect.left, 1e-9);
    EXPECT_NEAR(list.submenuRect.getWidth(), 80, 1e-9);
    EXPECT_NEAR(list.submenuItemRect(0).top, list.itemRect(2).top, 1e-9);

    // Not on a grid, a closed list, or past the last row; no rows change nothing.
    for (const int row : {3, -1}) {
        list.showSubmenu(row, Rows({"z"}), 100);
        EXPECT_EQ(list.submenuItems.size(), 2u);
    }
    // Showing no rows is ignored as well: the open list keeps its three rows.
    list.showAt(CRect(400, 100, 460, 120), {}, {});
    EXPECT_EQ(list.items.size(), 3u);
    list.showAt(CRect(400, 100, 460, 120), Rows({"a", "b", "c"}), {.columns = 3});
    // Opening the list anew drops the submenu that belonged to the rows before.
    EXPECT_TRUE(list.submenuItems.empty());
    list.showSubmenu(0, Rows({"z"}), 100);
    EXPECT_TRUE(list.submenuItems.empty());
    // A cell is 62 s = 49.6 wide. Three of them with gaps and margins make 155.2, centred on the
    // anchor's middle at 430, so the list starts at 352.4 and its second cell at 352.4 + 2.4 +
    // 49.6 + 0.8 = 405.2.
    ExpectNear(list.itemRect(1), CRect(405.2, 127.2, 454.8, 150.4));
    list.hide();
    list.showSubmenu(0, Rows({"z"}), 100);
    EXPECT_TRUE(list.submenuItems.empty());
    // A list never shown before stays closed and hidden when given no rows, so it cannot end up
    // open with nothing to choose.
    DropdownList closed(CRect(0, 0, 1024, 754), kScale, UiPalette::Accent);
    closed.showAt(CRect(0, 0, 10, 10), {}, {});
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(closed.isVisible());
}

// The list over a view that counts what gets through, choices recorded.
class DropdownListTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        frame->addView(beneath);
        list = new DropdownList(CRect(0, 0, 1024, 754), kScale, UiPalette::Accent);
        // Choices from the list and from the submenu are kept apart, since both count their rows
        // from 0 and the index alone would not tell them apart.
        list->onSelect = [this](int row) { chosen.push_back(row); };
        list->onSubmenuSelect = [this](int row) { chosenInSubmenu.push_back(row); };
        frame->addView(list);
    }
    void TearDown() override { frame->close(); }
    void Open(std::vector<DropdownItem> rows) {
        list->showAt(CRect(400, 100, 460, 120), std::move(rows), {.width = 200});
    }
    CPoint Centre(const CRect& r) const { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // Asks the list for the row's rectangle at the time of the call, so the list has to be open
    // with that row in it.
    CPoint Row(int n) const { return Centre(list->itemRect(n)); }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    DropdownList* list = nullptr;
    std::vector<int> chosen;
    std::vector<int> chosenInSubmenu;
};

TEST_F(DropdownListTest, PressesDragsAndReleases) {
    // The list opened by these cases has five rows and ends at y = 228, so y = 400 is clearly
    // below it.
    const CPoint off(560, 400);  // inside the window, outside the list
    struct Step {
        enum Kind { kDown, kMove, kUp, kCancel } kind;
        int row;  // -2: outside the list
    };
    // The rows are a, a separator, b, c and the disabled d, so 1 and 4 cannot be chosen. What
    // counts is the row under the release, provided a press came before it. Letting go anywhere
    // else leaves the list open.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> chosen;
        bool open;
    } const cases[] = {
        {"click", {{Step::kDown, 2}, {Step::kUp, 2}}, {2}, false},
        {"drag to another row", {{Step::kDown, 0}, {Step::kMove, 3}, {Step::kUp, 3}}, {3}, false},
        {"drag off and release", {{Step::kDown, 0}, {Step::kMove, -2}, {Step::kUp, -2}}, {}, true},
        {"drag off and back", {{Step::kDown, 0}, {Step::kMove, -2}, {Step::kMove, 0}, {Step::kUp, 0}}, {0}, false},
        {"drag off, onto another", {{Step::kDown, 0}, {Step::kMove, -2}, {Step::kMove, 3}, {Step::kUp, 3}}, {3}, false},
        {"separator is no row", {{Step::kDown, 1}, {Step::kUp, 1}}, {}, true},
        {"disabled is no row", {{Step::kDown, 4}, {Step::kUp, 4}}, {}, true},
        {"drag over the disabled row", {{Step::kDown, 3}, {Step::kMove, 4}, {Step::kUp, 4}}, {}, true},
        {"cancelled press", {{Step::kDown, 2}, {Step::kCancel, 0}, {Step::kMove, 2}, {Step::kUp, 2}}, {}, true},
        {"release without press", {{Step::kUp, 2}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chosen.clear();
        Open(Rows({"a", "-", "b", "c", "~d"}));
        for (const Step& step : c.steps) {
            // Any negative row means the point outside. The row given with a cancel is not used.
            const CPoint where = step.row >= 0 ? Row(step.row) : off;
            switch (step.kind) {
                case Step::kDown:
                    frame->platformOnMouseDown(where, kLButton);
                    break;
                case Step::kMove:
                    frame->platformOnMouseMoved(where, kLButton);
                    break;
                case Step::kUp:
                    frame->platformOnMouseUp(where, kLButton);
                    break;
                case Step::kCancel:
                    list->onMouseCancel();
                    break;
            }
        }
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(list->isOpen(), c.open);
        // However the sequence ended, no row may stay held, or the next press or drawing would
        // start from an old one.
        EXPECT_EQ(list->pressedRow, -1);
        // Several cases leave the list open, so it is closed here before the next one begins.
        list->hide();
    }
    EXPECT_EQ(beneath->presses, 0);
}

TEST_F(DropdownListTest, OutsideClicksRightClicksAndTheWheelStayWithTheList) {
    Open(Rows({"a", "b"}));
    // A right click on a row neither chooses it nor closes the list, and it leaves no row held.
    Click(*frame, Row(0), kRButton);
    EXPECT_TRUE(list->isOpen());
    EXPECT_EQ(list->pressedRow, -1);
    Wheel(*frame, Row(0), 1);
    Wheel(*frame, CPoint(20, 700), -1);
    EXPECT_EQ(beneath->wheels, 0) << "the wheel is taken while the list is open";
    Click(*frame, CPoint(20, 700));
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(beneath->presses, 0) << "the closing click stays with the list";
    // Closed, it lets everything through.
    Click(*frame, CPoint(20, 700));
    Wheel(*frame, CPoint(20, 700), 1);
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_EQ(beneath->wheels, 1);
}

TEST_F(DropdownListTest, AKeptOpenRowOpensTheSubmenuWhoseChoiceClosesBoth) {
    std::vector<DropdownItem> rows = Rows({"a", "More  >", "b"});
    // Choosing a row with keepOpen still calls onSelect but leaves the list open, which lets the
    // callback attach a submenu to it. showSubmenu does nothing on a closed list.
    rows[1].keepOpen = true;
    list->onSelect = [this](int row) {
        chosen.push_back(row);
        if (row == 1) list->showSubmenu(1, Rows({"x", "-", "y"}), 220);
    };
    Open(rows);
    Click(*frame, Row(1));
    EXPECT_EQ(chosen, std::vector<int>{1});
    ASSERT_TRUE(list->isOpen());
    // Has to hold before the submenu's rectangles are used further down.
    ASSERT_EQ(list->submenuItems.size(), 3u);
    // A press inside the main box drops the submenu, then counts there.
    frame->platformOnMouseDown(Row(0), kLButton);
    EXPECT_TRUE(list->submenuItems.empty());
    frame->platformOnMouseUp(Row(0), kLButton);
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_FALSE(list->isOpen());

    chosen.clear();
    Open(rows);
    Click(*frame, Row(1));
    // A separator in the submenu behaves as in the list: the click chooses nothing and closes
    // nothing.
    Click(*frame, Centre(list->submenuItemRect(1)));  // the separator
    EXPECT_TRUE(list->isOpen());
    Click(*frame, Centre(list->submenuItemRect(2)));
    // The index counts within the submenu, separator included, so y is 2.
    EXPECT_EQ(chosenInSubmenu, std::vector<int>{2});
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(list->submenuItems.empty());
    // The list closes before it calls back, so a callback may open it again.
    list->onSelect = [this](int row) {
        chosen.push_back(row);
        Open(Rows({"again"}));
    };
    Open(Rows({"a"}));
    // Had the list closed after the callback instead of before it, the rows opened by the callback
    // would be gone again at this point.
    Click(*frame, Row(0));
    EXPECT_TRUE(list->isOpen());
    EXPECT_EQ(list->items[0].label, "again");
}

CFrame* ListBoard() {
    auto* frame = new CFrame(CRect(0, 0, 520, 260), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 510, 250), 8));
    std::vector<DropdownItem> rows = Rows(
        {"Initialize", "-", "Copy slot 1", "~Paste into slot 1", "-", "MIDI Learn", "Export/Import  >", "Settings"});
    // The indices count the separators: 5 is "MIDI Learn" and 6, used for the submenu below, is
    // "Export/Import  >".
    rows[5].marked = true;
    auto* list = new DropdownList(CRect(0, 0, 520, 260), kScale, UiPalette::Accent);
    frame->addView(list);
    // The offset of -168 moves the list 134.4 px left to x = 265.6, so it ends at 425.6. The
    // submenu is 176 wide and starts at 89.6, which keeps both within the 520 px frame.
    list->showAt(CRect(400, 12, 432, 40), rows, {.width = 200, .offsetX = -168});
    list->showSubmenu(6, Rows({"Export current preset", "-", "Import all presets"}), 220);
    // Set directly instead of through a press, so the picture shows a held row without any event
    // being sent.
    list->pressedRow = 2;
    return frame;
}

CFrame* SwatchBoard() {
    auto* frame = new CFrame(CRect(0, 0, 240, 240), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    std::vector<DropdownItem> rows;
    for (const std::uint32_t colour : {0x5394A7FFu, 0xA45B5EFFu, 0x6EA49BFFu, 0xCBCACBFFu}) {
        DropdownItem item;
        char text[8];
        // The colours carry alpha in the lowest byte; shifting it out leaves at most six hex
        // digits, which fit the buffer with their terminator. 0x5394A7FF becomes "5394a7".
        std::snprintf(text, sizeof text, "%06x", colour >> 8);
        item.label = text;
        item.hasSwatch = true;
        item.swatchColor = colour;
        // Marks just the second row, so the picture has a marked swatch among unmarked ones.
        item.marked = colour == 0xA45B5EFFu;
        rows.push_back(item);
    }
    auto* list = new DropdownList(CRect(0, 0, 240, 240), kScale, UiPalette::Accent);
    frame->addView(list);
    list->showAt(CRect(40, 10, 200, 30), rows, {.width = 130});
    return frame;
}

TEST(DropdownListLook, AListWithItsSubmenuAndASwatchList) {
    ExpectMatchesReferences(ListBoard, "dropdown_list");
    ExpectMatchesReferences(SwatchBoard, "dropdown_swatches");
}

}  // namespace
}  // namespace zelk::test
