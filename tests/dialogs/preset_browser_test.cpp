// The preset browser view: its rectangles and hit test on the worked
// values, presses and releases, the wheel (taken whole while open, rows
// only scrolling), names shortened at whole characters, and its look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/browser_row_list.h"
#include "ui/dialogs/preset_browser.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

std::vector<PresetBrowserRow> Presets(int n, bool deletable = true) {
    std::vector<PresetBrowserRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back({"Preset " + std::to_string(i), "12 KB", false, deletable});
    return rows;
}

std::vector<PresetBrowserRow> Folders() {
    return {{"Home", "", true, false}, {"Drums", "", true, true}, {"Keys", "", true, true}};
}

// A small tolerance is used because edges such as 102.4 and 921.6 have no exact binary form.
void ExpectRect(const CRect& r, double left, double top, double right, double bottom) {
    EXPECT_NEAR(r.left, left, 1e-9);
    EXPECT_NEAR(r.top, top, 1e-9);
    EXPECT_NEAR(r.right, right, 1e-9);
    EXPECT_NEAR(r.bottom, bottom, 1e-9);
}

// The box leaves a tenth of the width free at each side: 102.4 to 921.6 of 1024. In the 754 view
// it leaves an eighth of the height above and below (94.25), in the 335 view a twentieth (16.75).
// The header is inset 18 from the box and the list 8, which gives 120.4 and 110.4.
TEST(PresetBrowserLayout, WorkedValues) {
    const PresetBrowserLayout l = LayoutPresetBrowser(CRect(0, 0, 1024, 754), false);
    ExpectRect(l.box, 102.4, 94.25, 921.6, 659.75);
    EXPECT_NEAR(l.header.left, 120.4, 1e-9);
    EXPECT_NEAR(l.header.right, 903.6, 1e-9);
    EXPECT_NEAR(l.list.left, 110.4, 1e-9);
    EXPECT_NEAR(l.list.bottom, 651.75, 1e-9);
    EXPECT_EQ(l.split, 431);
    EXPECT_NEAR(l.nameField.left, 242.4, 1e-9);
    EXPECT_NEAR(l.nameField.right, 448.4, 1e-9);
    EXPECT_NEAR(l.save.left, 716.6, 1e-9);
    EXPECT_NEAR(l.save.right, 812.6, 1e-9);
    EXPECT_NEAR(l.close.left, 822.6, 1e-9);
    EXPECT_EQ(l.close.top, 105.25);
    EXPECT_EQ(l.close.bottom, 135.25);
    EXPECT_EQ(l.newFolder, CRect(379, 154.25, 421, 178.25));
    EXPECT_EQ(l.presetRows.top, 186.25);
    EXPECT_EQ(l.presetRows.getHeight(), 465.5);
    // The back row takes the first 36 of the column, one row height, so the presets start at
    // 186.25 + 36 = 222.25.
    EXPECT_EQ(LayoutPresetBrowser(CRect(0, 0, 1024, 754), true).presetRows.top, 222.25);
    ExpectRect(LayoutPresetBrowser(CRect(0, 0, 1024, 335), false).box, 102.4, 16.75, 921.6, 318.25);
}

// The callbacks write to one shared list, so a test compares what was reported and in which order,
// and a report too many fails it as well. The browser lies above the counting view and starts
// closed.
class PresetBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        frame->addView(beneath);
        browser = new PresetBrowser(CRect(0, 0, 1024, 754));
        frame->addView(browser);
        // Both helpers return a lambda that keeps the pointer, which stays valid because the texts
        // passed are string literals.
        const auto record = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
        const auto recordRow = [this](const char* what) {
            return [this, what](int row) { calls.push_back(std::string(what) + " " + std::to_string(row)); };
        };
        browser->onFolderClicked = recordRow("folder");
        browser->onPresetClicked = recordRow("preset");
        browser->onDeletePreset = recordRow("delete preset");
        browser->onDeleteFolder = recordRow("delete folder");
        browser->onNewFolder = record("new");
        browser->onClosed = record("closed");
        browser->onSave = record("save");
        browser->onDefaultName = record("default");
        browser->onUp = record("up");
    }
    void TearDown() override { frame->close(); }
    void Open(int mode, int presets = 20) { browser->show(mode, Folders(), Presets(presets), 1, "Preset 3"); }
    // The centre of row n of the right column at the current scroll.
    CPoint PresetRow(int n, double x = 600) const {
        // Rows are 36 high, so 18 reaches the middle; subtracting the scroll keeps the point on
        // row n after scrolling. With no scroll, row 2 is at 186.25 + 72 + 18 = 276.25.
        return CPoint(x, browser->Layout().presetRows.top + 36 * n + 18 - browser->fileScroll);
    }
    CPoint FolderRow(int n, double x = 200) const { return CPoint(x, browser->Layout().folderRows.top + 36 * n + 18); }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    PresetBrowser* browser = nullptr;
    std::vector<std::string> calls;
};

// Left edges count as inside and right edges do not: the preset cross covers 813.6 up to but not
// including 841.6, and a point on 841.6 falls to the row itself. At y 200 the point is in row 0
// (186.25 to 222.25), at y 240 in row 1 (222.25 to 258.25). Three folders end at 294.25, so y 400
// is below them.
TEST_F(PresetBrowserTest, HitTestOnTheWorkedValues) {
    Open(0);
    struct Case {
        CPoint at;
        PresetBrowserHit hit;
    } const cases[] = {
        {CPoint(813.6, 200), {kPartDeletePreset, 0}},
        {CPoint(841.5, 200), {kPartDeletePreset, 0}},
        {CPoint(841.6, 200), {kPartPresetRow, 0}},
        {CPoint(813.5, 200), {kPartPresetRow, 0}},
        {CPoint(401, 240), {kPartDeleteFolder, 1}},
        {CPoint(418.9, 240), {kPartDeleteFolder, 1}},
        {CPoint(419, 240), {kPartFolderRow, 1}},
        {CPoint(410, 200), {kPartFolderRow, 0}},  // Home has no cross
        {CPoint(300, 120), {kPartNone, -1}},      // the name field exists in save mode only
        {CPoint(760, 120), {kPartNone, -1}},
        {CPoint(860, 120), {kPartClose, -1}},
        {CPoint(400, 166), {kPartNewFolder, -1}},
        {CPoint(200, 400), {kPartNone, -1}},  // below the last folder
        {CPoint(50, 50), {kPartNone, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(browser->HitTest(c.at), c.hit);
    }
    browser->show(1, Folders(), Presets(2), 0, "");
    EXPECT_EQ(browser->HitTest(CPoint(300, 120)), (PresetBrowserHit{kPartNameField, -1}));
    EXPECT_EQ(browser->HitTest(CPoint(760, 120)), (PresetBrowserHit{kPartSave, -1}));
    EXPECT_EQ(browser->HitTest(CPoint(480, 120)), (PresetBrowserHit{kPartDefaultName, -1}));
    // Inside the factory: the back row and, below its root, the path text.
    browser->setModeText(true, true, "Drums");
    EXPECT_EQ(browser->HitTest(CPoint(600, 200)), (PresetBrowserHit{kPartBackRow, -1}));
    EXPECT_EQ(browser->HitTest(CPoint(500, 166)), (PresetBrowserHit{kPartPathText, -1}));
    // The back row moved the presets down by 36, so y 240, which was row 1 before, is now row 0.
    EXPECT_EQ(browser->HitTest(CPoint(600, 240)), (PresetBrowserHit{kPartPresetRow, 0}));
    // At the factory's root there is no way back, but the strip is still reserved: y 200 hits
    // neither a back row nor preset 0.
    browser->setModeText(true, false, "");
    EXPECT_EQ(browser->HitTest(CPoint(600, 200)), (PresetBrowserHit{kPartNone, -1}));
}

TEST_F(PresetBrowserTest, ClicksReportOnReleaseOverWhatWasPressed) {
    Open(0);
    Click(*frame, PresetRow(2));
    Click(*frame, FolderRow(2));
    Click(*frame, CPoint(830, PresetRow(4).y));  // a delete cross
    Click(*frame, browser->Layout().newFolder.getCenter());
    // Pressed on row 2, released on row 3: nothing.
    frame->platformOnMouseDown(PresetRow(2), kLButton);
    frame->platformOnMouseMoved(PresetRow(3), kLButton);
    // The pressed row stays remembered while the pointer moves; pressedInside tells whether the
    // pointer is still over that same part and row.
    EXPECT_FALSE(browser->pressedInside);
    frame->platformOnMouseUp(PresetRow(3), kLButton);
    // Off and back before the release: reported.
    frame->platformOnMouseDown(PresetRow(5), kLButton);
    frame->platformOnMouseMoved(PresetRow(6), kLButton);
    frame->platformOnMouseMoved(PresetRow(5), kLButton);
    frame->platformOnMouseUp(PresetRow(5), kLButton);
    // A cross pressed, released on the same row's text: the part differs.
    frame->platformOnMouseDown(CPoint(830, PresetRow(1).y), kLButton);
    // A release needs the same part as well as the same row, so neither the delete nor the choice
    // is reported.
    frame->platformOnMouseUp(PresetRow(1), kLButton);
    // Not the left button: swallowed.
    Click(*frame, PresetRow(1), kRButton);
    // Five entries for the clicks above: the press dragged away, the cross left for the text and
    // the right click added none.
    EXPECT_EQ(calls, (std::vector<std::string>{"preset 2", "folder 2", "delete preset 4", "new", "preset 5"}));
    EXPECT_EQ(beneath->presses, 0);

    // A press the platform cancelled leaves nothing pressed.
    frame->platformOnMouseDown(PresetRow(7), kLButton);
    frame->platformOnMouseCancel();
    EXPECT_EQ(browser->pressedPart, kPartNone);
    EXPECT_EQ(browser->pressedRow, -1);

    calls.clear();
    frame->platformOnMouseDown(CPoint(20, 20), kLButton);  // outside the box
    EXPECT_FALSE(browser->isOpen());
    frame->platformOnMouseUp(CPoint(20, 20), kLButton);
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
    Click(*frame, CPoint(20, 20));  // closed: through to the panels
    EXPECT_EQ(beneath->presses, 1);
}

TEST_F(PresetBrowserTest, InSaveModeAnyOtherClickDisarmsTheOverwriteQuestion) {
    browser->show(1, Folders(), Presets(3), 0, "Preset 1");
    const PresetBrowserLayout l = browser->Layout();
    for (const CPoint p : {FolderRow(1), l.newFolder.getCenter(), l.defaultName.getCenter()}) {
        browser->setOverwriteArmed(true);
        Click(*frame, p);
        EXPECT_FALSE(browser->overwriteArmed);
    }
    browser->setOverwriteArmed(true);
    Click(*frame, l.save.getCenter());
    EXPECT_TRUE(browser->overwriteArmed);    // the question stays for the editor to answer
    Click(*frame, l.nameField.getCenter());  // the editor's field lies there: no press
    EXPECT_TRUE(browser->overwriteArmed);
    Click(*frame, l.close.getCenter());
    EXPECT_FALSE(browser->isOpen());
    EXPECT_FALSE(browser->overwriteArmed);
    EXPECT_EQ(calls, (std::vector<std::string>{"folder 1", "new", "default", "save", "closed"}));
}

TEST_F(PresetBrowserTest, TheWheelScrollsOnlyTheRowsAndNeverReachesBeneathWhileOpen) {
    Wheel(*frame, CPoint(600, 300), -1);
    EXPECT_EQ(beneath->wheels, 1);
    Open(0);
    const CPoint rows(600, 300);
    Wheel(*frame, rows, -1);
    EXPECT_EQ(browser->fileScroll, 36);
    // One notch moves one row of 36. Ten more would give 36 + 360 = 396, but the end is 20 * 36 -
    // 465.5 = 254.5, so it stops there.
    Wheel(*frame, rows, -10);
    EXPECT_EQ(browser->fileScroll, 254.5);
    // A delta of 3 is one row back: 254.5 - 36 = 218.5.
    Wheel(*frame, rows, 3, true);  // precise deltas come three to a row
    EXPECT_EQ(browser->fileScroll, 218.5);
    Wheel(*frame, FolderRow(0), -5);
    EXPECT_EQ(browser->folderScroll, 0);  // three folders fit
    // The header, the column titles and outside the box: taken, nothing moves.
    browser->setModeText(true, false, "");
    for (const CPoint p : {CPoint(500, 120), CPoint(600, 166), CPoint(600, 200), CPoint(20, 20), CPoint(1000, 700)})
        Wheel(*frame, p, -1);
    EXPECT_EQ(browser->fileScroll, 218.5);
    EXPECT_EQ(beneath->wheels, 1);

    browser->setEntries(Folders(), Presets(2), 0, "");
    EXPECT_EQ(browser->fileScroll, 218.5);  // kept until the next wheel or scroll
    // Takes the strip away, so the rows are 465.5 high again and the end for 20 presets is back at
    // 254.5; with it they would be 429.5 high and end at 290.5.
    browser->setModeText(false, false, "");
    browser->setEntries(Folders(), Presets(20), 0, "");
    browser->fileScroll = 0;
    // Scrolls just far enough to bring row 19 in at the bottom: its lower edge is 720, and 720 -
    // 465.5 = 254.5.
    browser->scrollToRow(19);
    EXPECT_EQ(browser->fileScroll, 254.5);
    // Row 12 spans 432 to 468, inside the visible 254.5 to 720.
    browser->scrollToRow(12);  // in view: stays
    EXPECT_EQ(browser->fileScroll, 254.5);
    browser->scrollToRow(0);
    EXPECT_EQ(browser->fileScroll, 0);
    // Rows run from 0 to 19, so both numbers are out of range and leave the scroll alone.
    browser->scrollToRow(20);
    browser->scrollToRow(-1);
    EXPECT_EQ(browser->fileScroll, 0);
    browser->show(0, Folders(), Presets(20), 0, "");
    EXPECT_EQ(browser->fileScroll, 0);
}

TEST(ShortenToWidth, WholeCharactersThenTheEllipsis) {
    // The measuring is passed in; counting bytes keeps the numbers exact and free of fonts.
    const auto bytes = [](std::string_view s) { return static_cast<double>(s.size()); };
    const std::string e = "\xE2\x80\xA6";
    // The ellipsis is 3 bytes, so "Kicks" in 4 leaves 1 for "K", and in 2 the ellipsis is shown
    // although it is wider. A four-byte character that does not fit goes whole: width 5 leaves 2
    // beside the ellipsis, enough for "a" alone. The literals are split before "b" because b is a
    // hex digit and would be read as part of the escape.
    struct Case {
        std::string text;
        double width;
        std::string shown;
    } const cases[] = {
        {"", 0, ""},
        {"Kick", 4, "Kick"},
        {"Kicks", 4, "K" + e},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9" + e},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 6, "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"a\xF0\x9F\x8E\xB9"
         "b",
         6,
         "a\xF0\x9F\x8E\xB9"
         "b"},
        {"a\xF0\x9F\x8E\xB9"
         "b",
         5, "a" + e},
        {"Kicks", 2, e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortenToWidth(c.text, c.width, bytes), c.shown);
    }
}

// One function builds both pictures, so they share size, panel and file names. In the load picture
// a folder row goes in front and nothing in the right column can be deleted.
CFrame* MakeBrowserBoard(bool save) {
    auto* frame = new CFrame(CRect(0, 0, 1024, 335), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 1014, 325), 8));
    auto* browser = new PresetBrowser(CRect(0, 0, 1024, 335));
    frame->addView(browser);
    std::vector<PresetBrowserRow> files = {
        {"Basic Beat", "48 KB", false, !save ? false : true},
        {"A name far too long to be shown whole in its row, so it ends in an ellipsis \xC3\xA9\xC3\xA9", "1.2 MB",
         false, true},
        {"Kl\xC3\xA4nge", "7 KB", false, true},
        {"Deep Pad", "310 KB", false, true},
    };
    if (save) {
        browser->show(1, Folders(), files, 1, "Deep Pad");
        browser->setOverwriteArmed(true);
    } else {
        files.insert(files.begin(), {"Drums", "", true, false});
        for (auto& row : files) row.deletable = false;
        browser->setModeText(true, true, "Drums/Kits");
        std::vector<PresetBrowserRow> folders = Folders();
        folders.push_back({"Factory", "", true, false});
        browser->show(0, folders, files, 3, "Basic Beat");
        browser->pressedPart = kPartPresetRow;
        // "Drums" was put in front, so row 3 is the third file of the list above; setting the
        // fields directly draws the pressed look without mouse events.
        browser->pressedRow = 3;
    }
    return frame;
}

TEST(PresetBrowserLook, SaveModeMatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences([] { return MakeBrowserBoard(true); }, "preset_browser_save");
}

TEST(PresetBrowserLook, LoadModeInTheFactoryMatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences([] { return MakeBrowserBoard(false); }, "preset_browser_load");
}

TEST(PresetBrowserLook, AnEmptyFolderSaysSoAndClosedDrawsNothing) {
    CFrame* frame = new CFrame(CRect(0, 0, 1024, 335), nullptr);
    frame->setBackgroundColor(kWhiteCColor);
    auto* browser = new PresetBrowser(CRect(0, 0, 1024, 335));
    frame->addView(browser);
    COffscreenSurface image(1024, 335);
    frame->renderTo(image, 1);
    EXPECT_EQ(image.getPixel(5, 5), kWhiteCColor);
    browser->show(0, Folders(), {}, 0, "");
    frame->renderTo(image, 1);
    EXPECT_NEAR(image.getPixel(5, 5).red, 51, 1);  // black at alpha 204 over white
    // "No presets" in the first row of the right column.
    bool text = false;
    // One bright pixel in this patch is enough, so the check does not depend on the exact shape of
    // the letters. It starts at x 445 to stay right of the split between the columns.
    for (int x = 445; x < 520; ++x)
        for (int y = 110; y < 130; ++y) text = text || image.getPixel(x, y).red > 0x40;
    EXPECT_TRUE(text);
    frame->close();
}

}  // namespace
}  // namespace zelk::test
