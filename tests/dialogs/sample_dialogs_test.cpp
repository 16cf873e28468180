// The sample browser and the sample editor views: rectangles on the worked
// values, the hit test, the level bar and the markers, gestures that end
// early, long samples drawn, and their look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/dialogs/overlay_fixture.h"
#include "ui/dialogs/load_sample_dialog.h"
#include "ui/dialogs/waveform_dialog.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// The two flags after the size text mark a folder and whether its row carries a cross. Only the
// third root, My Drums, can be removed, so a click at the cross position of row 0 must select that
// row instead.
std::vector<BrowserEntry> Roots() {
    return {{"Factory", "", true, false}, {"Recordings", "", true, false}, {"My Drums", "", true, true}};
}

// Row 0 is a folder and never deletable, whatever the argument says, while the three files after
// it take the flag. So row 0 and row 1 between them cover both outcomes at the delete cross. The
// overlong name gives the drawing a text that does not fit its row.
std::vector<BrowserEntry> Files(bool deletable) {
    return {{"Kits", "", true, false},
            {"Kick.wav", "64 KB", false, deletable},
            {"Snare.WAV", "1.2 MB", false, deletable},
            {"A very long recording name that cannot be shown whole in its row.wav", "9 KB", false, deletable}};
}

// Opens the browser over a counting view and logs each callback as a short string such as "file
// 1". The callbacks only log: none hands a new value back to the dialog, so after a report the
// dialog still holds what the test last set.
class LoadSampleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        beneath = new CountingView(CRect(0, 0, 1024, 754));
        // Added before the dialog and so lying under it, this view counts the presses and wheel
        // turns that the dialog lets through.
        frame->addView(beneath);
        dialog = new LoadSampleDialog(CRect(0, 0, 1024, 754));
        frame->addView(dialog);
        const auto record = [this](const char* what) { return [this, what] { calls.push_back(what); }; };
        // The row or value joins the name, so a single string comparison checks both which
        // callback ran and what it was given.
        const auto recordInt = [this](const char* what) {
            return [this, what](int n) { calls.push_back(std::string(what) + " " + std::to_string(n)); };
        };
        dialog->onFolderClicked = recordInt("root");
        dialog->onRemoveFolder = recordInt("remove");
        dialog->onAddFolder = record("add");
        dialog->onFileClicked = recordInt("file");
        dialog->onDeleteFile = recordInt("delete");
        dialog->onUp = record("up");
        dialog->onToggleChannel = record("channel");
        dialog->onToggleAudition = record("audition");
        dialog->onLevelChanged = recordInt("level");
        dialog->onClosed = record("closed");
        dialog->show(2);
        // The last argument says whether there is a way up; with false, the up row and the path
        // stop answering.
        dialog->setEntries(Roots(), Files(true), 1, "Kick.wav", "Kits/Old", true);
    }
    // Closing the frame also releases the views added to it, so the pointers below must not be
    // deleted by a test.
    void TearDown() override { frame->close(); }
    // Rows are 36 high, and 18 more reaches the middle of row n. With the file rows starting at
    // 222.25, row 1 is hit at 222.25 + 36 + 18 = 276.25. The default x of 600 lies right of the
    // split at 431 and clear of the delete cross.
    CPoint FileRow(int n, double x = 600) const { return CPoint(x, dialog->Layout().fileRows.top + 36 * n + 18); }

    CFrame* frame = nullptr;
    CountingView* beneath = nullptr;
    LoadSampleDialog* dialog = nullptr;
    std::vector<std::string> calls;
};

TEST(LoadSampleDialogLayout, WorkedValues) {
    const LoadSampleDialogLayout l = LayoutLoadSampleDialog(CRect(0, 0, 1024, 754));
    // Edges such as 120.4 have no exact binary form, hence the small tolerance. The split and the
    // top of the file rows are compared exactly, as 431 and 222.25 can be held without rounding.
    const auto near = [](const CRect& r, double left, double top, double right, double bottom) {
        EXPECT_NEAR(r.left, left, 1e-9);
        EXPECT_NEAR(r.top, top, 1e-9);
        EXPECT_NEAR(r.right, right, 1e-9);
        EXPECT_NEAR(r.bottom, bottom, 1e-9);
    };
    // The values hang together: the bar starts 8 right of the title's end (718.6 + 8 = 726.6), the
    // add button ends 10 short of the split (431 - 10 = 421), and the up row is one row high,
    // 186.25 + 36 = 222.25, which is where the file rows begin.
    near(l.title, 120.4, 102.25, 718.6, 138.25);
    near(l.levelBar, 726.6, 112.25, 804.6, 128.25);
    near(l.close, 822.6, 105.25, 903.6, 135.25);
    EXPECT_EQ(l.split, 431);
    near(l.add, 379, 154.25, 421, 178.25);
    near(l.channel, 810.6, 154.25, 868.6, 178.25);
    near(l.audition, 874.6, 154.25, 903.6, 178.25);
    near(l.upRow, 431, 186.25, 913.6, 222.25);
    EXPECT_EQ(l.fileRows.top, 222.25);
}

TEST_F(LoadSampleDialogTest, ClicksReportTheirPartAndRow) {
    const LoadSampleDialogLayout l = dialog->Layout();
    struct Case {
        CPoint at;
        const char* call;
    } const cases[] = {
        {l.close.getCenter(), "closed"},
        {l.add.getCenter(), "add"},
        {l.channel.getCenter(), "channel"},
        {l.audition.getCenter(), "audition"},
        {CPoint(l.rightHeader.left + 60, l.rightHeader.top + 20), "up"},
        {l.upRow.getCenter(), "up"},
        {CPoint(200, l.folderRows.top + 36 * 2 + 18), "root 2"},
        {CPoint(l.split - 21, l.folderRows.top + 36 * 2 + 18), "remove 2"},
        {CPoint(l.split - 21, l.folderRows.top + 36 * 0 + 18), "root 0"},  // Factory has no cross
        {FileRow(1), "file 1"},
        {FileRow(1, l.list.right - 86), "delete 1"},
        {FileRow(0, l.list.right - 86), "file 0"},  // a folder has no cross
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        calls.clear();
        // The first case closes the dialog, so each case opens it again; otherwise the later
        // clicks would fall through to the view beneath. Opening keeps the entries given in SetUp,
        // which the row cases rely on.
        dialog->show(2);
        Click(*frame, c.at);
        // A fatal check, as the next line would read past the end of an empty log. It also proves
        // that one click never reports two things, for instance a cross and its row.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.call);
    }
    EXPECT_EQ(beneath->presses, 0);
}

TEST_F(LoadSampleDialogTest, WithoutAWayUpTheUpRowAndPathHitNothing) {
    // Two things change from SetUp: there is no way up, and the files cannot be deleted. The last
    // click lands where the cross would be and must count as a click on the row.
    dialog->setEntries(Roots(), Files(false), 0, "", "Kits", false);
    const LoadSampleDialogLayout l = dialog->Layout();
    Click(*frame, l.upRow.getCenter());
    Click(*frame, CPoint(l.rightHeader.left + 60, l.rightHeader.top + 20));
    EXPECT_TRUE(calls.empty());
    Click(*frame, FileRow(1, l.list.right - 86));
    EXPECT_EQ(calls, std::vector<std::string>{"file 1"});
}

TEST_F(LoadSampleDialogTest, TheLevelBarDragsWheelsAndDoubleClicksToTheDefault) {
    // Setting the level or the audition from outside reports nothing, as the log stays empty until
    // a gesture changes the level.
    dialog->setLevel(50);
    const CPoint bar = dialog->Layout().levelBar.getCenter();
    Wheel(*frame, bar, 1);
    EXPECT_TRUE(calls.empty()) << "no bar while the audition is off";
    dialog->setAuditionOn(true);
    // Neither the press at the centre nor the release adds a report; only the move of 3 pixels
    // does, once.
    frame->platformOnMouseDown(bar, kLButton);
    frame->platformOnMouseMoved(CPoint(bar.x + 3, bar.y), kLButton);
    frame->platformOnMouseUp(CPoint(bar.x + 3, bar.y), kLButton);
    EXPECT_EQ(calls, std::vector<std::string>{"level 52"});
    calls.clear();
    Click(*frame, bar);  // the drag before does not count as the first click
    Click(*frame, bar);
    EXPECT_EQ(calls, std::vector<std::string>{"level 71"});
    calls.clear();
    Wheel(*frame, bar, 1);  // 100 / 48 = 2 and a remainder
    Wheel(*frame, bar, 4);  // 8.33 and the remainder
    // Both turns start from 50, since the dialog never took over the 52 and 71 it reported. The
    // first gives 50 + 100 / 48 = 52.08, reported as 52. The second adds 400 / 48 = 8.33 to the
    // 0.08 left over, 8.41 in all, and reports 50 + 8 = 58. Had the dialog kept its own reports,
    // the numbers would differ.
    EXPECT_EQ(calls, (std::vector<std::string>{"level 52", "level 58"}));
    calls.clear();
    dialog->setLevel(99);
    frame->platformOnMouseDown(bar, kLButton);
    // A move far past the end is held at 100 and reported once.
    frame->platformOnMouseMoved(CPoint(bar.x + 300, bar.y), kLButton);
    frame->platformOnMouseUp(CPoint(bar.x + 300, bar.y), kLButton);
    EXPECT_EQ(calls, std::vector<std::string>{"level 100"});
}

TEST_F(LoadSampleDialogTest, AClickOutsideClosesAndWheelsNeverReachBeneath) {
    // The wheel is tried both outside the box and on its title, before the click, because the
    // dialog must still be open to swallow it.
    Wheel(*frame, CPoint(5, 5), 1);
    Wheel(*frame, dialog->Layout().title.getCenter(), 1);
    EXPECT_EQ(beneath->wheels, 0);
    Click(*frame, CPoint(5, 5));
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(beneath->presses, 0);
}

// Opens the editor alone in its frame and logs its callbacks as strings. As in the browser's
// fixture, nothing reported is fed back, so each gesture starts from the values last set.
class WaveformDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
        dialog = new WaveformDialog(CRect(0, 0, 1024, 754));
        frame->addView(dialog);
        dialog->onPlay = [this](bool on) { calls.push_back(on ? "play" : "stop"); };
        dialog->onStartChanged = [this](int n) { calls.push_back("start " + std::to_string(n)); };
        dialog->onEndChanged = [this](int n) { calls.push_back("end " + std::to_string(n)); };
        dialog->onGainChanged = [this](int n) { calls.push_back("gain " + std::to_string(n)); };
        dialog->onResample = [this](int n) { calls.push_back("rate " + std::to_string(n)); };
        dialog->onClose = [this] { calls.push_back("close"); };
        dialog->show();
    }
    void TearDown() override { frame->close(); }
    // Fills the view with n equal samples, so the length given with the selection matches the
    // samples held. Tests using it care about positions and rates, not about the shape of the
    // wave.
    void Hold(std::int32_t n, std::int32_t start, std::int32_t end, std::int32_t rate = 32000) {
        dialog->setSelection(n, start, end);
        dialog->setSamples(std::vector<float>(static_cast<std::size_t>(n), 0.25f), rate);
    }

    CFrame* frame = nullptr;
    WaveformDialog* dialog = nullptr;
    std::vector<std::string> calls;
};

// Play sounds while the button is held, so every way a press can end must send exactly one stop,
// or playback would go on with nobody holding the button. The exact lists also show that neither
// hiding nor a release outside the box reports a close.
TEST_F(WaveformDialogTest, APlayPressEndsAsReleasedWhenCancelledHiddenOrReleasedOutside) {
    Hold(1000, 0, 1000);
    const CPoint play = dialog->Layout().play.getCenter();
    frame->platformOnMouseDown(play, kLButton);
    dialog->onMouseCancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "stop"}));
    calls.clear();
    frame->platformOnMouseDown(play, kLButton);
    dialog->hide();
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "stop"}));
    calls.clear();
    // The case before hid the dialog, and a hidden one would not get the next press.
    dialog->show();
    frame->platformOnMouseDown(play, kLButton);
    frame->platformOnMouseUp(CPoint(2, 2), kLButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "stop"}));
}

TEST_F(WaveformDialogTest, MarkersAreGrabbedByTheRulesForSharedPositions) {
    const WaveformDialogLayout l = dialog->Layout();
    // The presses land 9 below the top of the wave area, where the markers can be grabbed.
    const double strip = l.wave.top + 9;
    struct Case {
        const char* what;
        std::int32_t length, start, end;
        const char* first;
    } const cases[] = {
        {"both at the end: the start moves", 1000, 999, 1000, "start 1000"},
        {"both at the start: the end moves", 1000, 0, 1, "end 1"},
        {"the end is tried first", 1000, 500, 510, "end 510"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.length, c.start, c.end);
        calls.clear();
        // The area's right edge lies outside it.
        const CPoint at(std::min(dialog->XOf(c.end), l.wave.right - 1), strip);
        frame->platformOnMouseDown(at, kLButton);
        frame->platformOnMouseUp(at, kLButton);
        // The check must stop the test here, as the next line reads the first entry. Only that
        // first report matters, because it tells which marker was taken.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], c.first);
    }
}

TEST_F(WaveformDialogTest, ZoomStopsAtSixteenSamplesInViewAndDisabledRatesSwallowClicks) {
    Hold(32000, 0, 32000);
    // The limit is the length divided by 16: 32000 / 16 = 2000. A sample of just 16 gives 1, so it
    // cannot be zoomed at all.
    EXPECT_EQ(dialog->MaxZoom(), 2000);
    // Far more turns than are needed to reach the limit, to show that the zoom stays there.
    for (int i = 0; i < 200; ++i) Wheel(*frame, dialog->Layout().wave.getCenter(), 6);
    EXPECT_EQ(dialog->zoom, 2000);
    EXPECT_NEAR(dialog->visibleRange().second, 16, 1e-9);
    Hold(16, 0, 16);
    EXPECT_EQ(dialog->MaxZoom(), 1);

    Hold(100, 0, 100, 16000);
    calls.clear();
    // With samples held at 16000, only the two lower rates answer. Clicks on the other buttons are
    // taken without any report, a close included.
    for (const CRect& r : dialog->Layout().rates) Click(*frame, r.getCenter());
    EXPECT_EQ(calls, (std::vector<std::string>{"rate 10000", "rate 8000"}));
}

TEST_F(WaveformDialogTest, GainDragsRoundHalvesAwayAndTwoClicksResetIt) {
    dialog->setGain(0);
    const CPoint box = dialog->Layout().gainBox.getCenter();
    struct Case {
        double dy;
        const char* call;
    } const cases[] = {{-24, "gain 2"}, {-25, "gain 3"}, {40, "gain -4"}, {-400, "gain 12"}};
    for (const Case& c : cases) {
        calls.clear();
        frame->platformOnMouseDown(box, kLButton);
        frame->platformOnMouseMoved(CPoint(box.x, box.y + c.dy), kLButton);
        frame->platformOnMouseUp(CPoint(box.x, box.y + c.dy), kLButton);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
    calls.clear();
    // A gain other than 0 makes the reset a real change. The first click must report nothing, so
    // the last drag above has not counted as half of a double click.
    dialog->setGain(5);
    Click(*frame, box);
    EXPECT_TRUE(calls.empty());
    Click(*frame, box);
    EXPECT_EQ(calls, std::vector<std::string>{"gain 0"});
}

TEST_F(WaveformDialogTest, ADoubleClickIsTwoClicksOnTheSameControl) {
    dialog->onVolumeChanged = [this](int n) { calls.push_back("volume " + std::to_string(n)); };
    dialog->setGain(5);
    // The volume starts away from 71, the value a double click resets it to, so the reset shows in
    // the log.
    dialog->setVolumeDisplay(40, true);
    const WaveformDialogLayout l = dialog->Layout();
    Click(*frame, l.gainBox.getCenter());
    Click(*frame, l.volume.getCenter());
    EXPECT_TRUE(calls.empty()) << "a gain click then a volume click";
    Click(*frame, l.volume.getCenter());
    EXPECT_EQ(calls, std::vector<std::string>{"volume 71"});
}

// Millions of samples in a few hundred columns: each column's range is
// computed without wrapping, so every sample drawn lies in the vector.
TEST_F(WaveformDialogTest, ALongSampleIsDrawnWithinItsSamples) {
    // Large enough for 32-bit arithmetic to matter: the length times a column number passes
    // 2,147,483,647 from column 716 on.
    const std::size_t n = 3'000'000;
    std::vector<float> values(n, 0.0f);
    values[n - 1] = 1.0f;  // only the last column shows a peak
    dialog->setSelection(static_cast<std::int32_t>(n), 0, static_cast<std::int32_t>(n));
    dialog->setSamples(std::move(values), 32000);
    COffscreenSurface image(1024, 754);
    frame->renderTo(image, 1);
    const CRect plot = dialog->Layout().Plot();
    // Columns are taken at their middles, so half a pixel back from the last whole column's right
    // edge gives its pixel index.
    const int lastColumn = static_cast<int>(plot.left + std::floor(plot.getWidth()) - 0.5);
    // Two pixels below the top of the plot only a peak near full scale is drawn. The silent
    // samples stay at the middle line, so the column 40 to the left must be dark at this height.
    EXPECT_GT(image.getPixel(lastColumn, static_cast<int>(plot.top) + 2).red, 0x40);
    EXPECT_LT(image.getPixel(lastColumn - 40, static_cast<int>(plot.top) + 2).red, 0x40);
    // A length larger than the samples held reads nothing past them.
    dialog->setSelection(static_cast<std::int32_t>(n) * 2, 0, static_cast<std::int32_t>(n) * 2);
    // Nothing is compared after this second drawing; it has to finish with a selection twice as
    // long as the samples.
    frame->renderTo(image, 1);
}

// Builds the browser in the state the reference pictures show. The audition is switched on because
// the level bar appears only then. Changing an entry, the level or the label here changes the
// picture, so the references must change with it. Closing the frame is left to the caller.
CFrame* MakeSampleBrowserBoard() {
    auto* frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 1014, 744), 8));
    auto* dialog = new LoadSampleDialog(CRect(0, 0, 1024, 754));
    frame->addView(dialog);
    dialog->show(2);
    dialog->setEntries(Roots(), Files(true), 1, "Kick.wav", "Kits/Old", true);
    dialog->setAuditionOn(true);
    dialog->setLevel(50);
    dialog->setChannelLabel("RIGHT");
    return frame;
}

CFrame* MakeSampleEditorBoard() {
    auto* frame = new CFrame(CRect(0, 0, 1024, 754), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    frame->addView(new Panel(CRect(10, 10, 1014, 744), 8));
    auto* dialog = new WaveformDialog(CRect(0, 0, 1024, 754));
    frame->addView(dialog);
    // A sine that dies away: one cycle takes about 314 samples (2 pi / 0.02), so 6000 hold some 19
    // cycles, and the height falls to about a third after 2500. The picture thus shows both tall
    // and nearly flat parts, the same on every run.
    std::vector<float> wave(6000);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<float>(std::sin(i * 0.02) * std::exp(-static_cast<double>(i) / 2500.0) * 0.9);
    dialog->show();
    dialog->setTitle("SAMPLE 3 : Round Bass");
    dialog->setSelection(6000, 1200, 4500);
    dialog->setSamples(std::move(wave), 32000);
    dialog->setGain(3);
    dialog->setSizeBytes(12044);
    dialog->setHistoryInfo(true, false, "undo/redo 17.2 MB", 1);
    dialog->setVolumeDisplay(60, true);
    // The cursor at 2000 falls inside the selection from 1200 to 4500, so the picture shows it
    // between the two markers.
    dialog->setPlayCursor(true, 2000);
    return frame;
}

TEST(SampleDialogsLook, TheSampleBrowserMatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences(MakeSampleBrowserBoard, "sample_browser");
}

TEST(SampleDialogsLook, TheSampleEditorMatchesReferenceAtZoomOneAndTwo) {
    ExpectMatchesReferences(MakeSampleEditorBoard, "sample_editor");
}

}  // namespace
}  // namespace zelk::test
