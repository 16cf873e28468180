// The menus, the About box and the settings dialog in the window opened
// off-screen on the real engine: each menu opened from its control, rows
// chosen by a click and by a drag and release, the choice landing in the
// document, the preferences or the window's size, and Escape closing.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "document/preset_json.h"
#include "document/sequencer_json_writer.h"
#include "library/preferences.h"
#include "library/slot_clipboard.h"
#include "sdk/vstgui/ctextlabel.h"
#include "tests/document/sequencer_fixture.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/menu_commands.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using vst3::ControlTag;
using vst3::DropdownItem;
using vst3::DropdownPurpose;
using VSTGUI::CPoint;
using VSTGUI::CRect;

// Opens menus and dialogs from their controls in a real editor window and checks where each choice
// lands: the document, the preferences file, the zoom or an outside program. The fixture loads a
// small project with or without the sequencer and sizes the window so that zoom starts at 1.
// Helpers then find rows by label and turn layout points into window pixels, so clicks and drags
// go through the frame's mouse handling and keep working after a zoom. Tests that change
// preferences, PATH or the slot clipboard touch state outside the editor, so the order of their
// steps matters.
constexpr Steinberg::int16 kHostEscape = 6;

// One track with one fresh pattern is enough for the sequencer menus. Its accent colour equals the
// second row of the colour menu, which lets a test look for the mark there.
std::string Sequencer() {
    SequencerDocument sequencer;
    SequencerTrack track;
    track.id = "0A1B2C3D-0000-4000-8000-000000000001";
    track.name = "Kick";
    track.accent_color = 0xA45B5E;
    track.patterns = {MakeFreshPattern()};
    sequencer.tracks.push_back(track);
    return SequencerToJsonText(sequencer);
}

// The one thing that varies is the output of slot index 1; a value other than 0 makes the menu
// offer the row that bypasses individual outputs.
std::string Project(std::int32_t slotOneOutput) {
    PresetRecord record;
    record.preset_name = "Board";
    record.slots[1].output = slotOneOutput;
    return PresetToJsonText(record);
}

CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// PATH pointed at one folder while it lives.
class ScopedPath {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid afterwards.
    explicit ScopedPath(const fs::path& folder) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", folder.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

private:
    // Restored by the destructor, so the change ends with the enclosing block even when an
    // assertion leaves the test early.
    std::string old_;
};

class EditorMenusTest : public EditorViewTest {
protected:
    // Project, sequencer switch and counter are all set in the engine before the editor is made,
    // so the window opens straight into that state.
    void Open(bool useSequencer, std::int32_t slotOneOutput = 0) {
        const std::string text = StateDocumentToJsonText(
            Project(slotOneOutput), useSequencer ? std::optional(Sequencer()) : std::nullopt, useSequencer);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().GetSequencer().SetUseSequencer(useSequencer);
        TheEngine().Documents().RaiseStateCounter();
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        // The base height depends on whether the sequencer is shown, so it is asked of the editor
        // instead of written as 754. Either way the zoom comes out as 1.
        Steinberg::ViewRect size{0, 0, 1024, vst3::RoundToPixels(editor->Zoom().BaseHeight())};
        ASSERT_EQ(editor->onSize(&size), Steinberg::kResultOk);
        ASSERT_DOUBLE_EQ(Frame()->getZoom(), 1.0);
    }
    vst3::EditorCore& Core() { return editor->Core(); }
    vst3::winui::DropdownList* List() { return editor->Overlays().Menus().PopupList(); }
    vst3::winui::SettingsDialog* Settings() { return editor->Overlays().Menus().Settings(); }
    vst3::winui::AboutDialog* About() { return editor->Overlays().Menus().About(); }

    // The window's control of that tag.
    VSTGUI::CControl* Tagged(std::int32_t tag) {
        // Looks at the frame's direct children and returns the first match, or null when no
        // control carries the tag.
        for (std::uint32_t i = 0; i < Frame()->getNbViews(); ++i)
            if (auto* control = dynamic_cast<VSTGUI::CControl*>(Frame()->getView(i));
                control && control->getTag() == tag)
                return control;
        return nullptr;
    }
    // A control of that tag at that place, as the panels' buttons report.
    VSTGUI::CControl* Button(std::int32_t tag, const CRect& where) {
        auto* control = new VSTGUI::CTextLabel(where, "");
        control->setTag(tag);
        Frame()->addView(control);
        return control;
    }
    void Press(VSTGUI::CControl* control) {
        // Goes through 1 and back to 0, as a momentary button does, and reports both changes. A
        // menu opened by the 1 therefore has to survive the 0.
        control->setValue(1);
        editor->valueChanged(control);
        control->setValue(0);
        editor->valueChanged(control);
    }
    void PressMenuChip() { ClickAt(CPoint(998, 25)); }  // the top bar's menu chip
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        // Separators become "-", so the labels keep the same indexes as the list's items and the
        // row actions.
        for (const DropdownItem& item : List()->items) labels.push_back(item.separator ? "-" : item.label);
        return labels;
    }
    int RowOf(const std::string& label) {
        const std::vector<std::string> labels = Labels();
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == label) return static_cast<int>(i);
        // Marks the test as failed but lets it go on with row 0, which keeps the callers' indexing
        // valid for a list that has rows.
        ADD_FAILURE() << "no row " << label;
        return 0;
    }
    // The window's pixel over a point of the layout.
    CPoint Pixel(const CPoint& p) { return CPoint(p.x * Frame()->getZoom(), p.y * Frame()->getZoom()); }
    // Press and release at the same point, in layout units.
    void ClickAt(const CPoint& p) {
        Frame()->platformOnMouseDown(Pixel(p), VSTGUI::kLButton);
        Frame()->platformOnMouseUp(Pixel(p), VSTGUI::kLButton);
    }
    void ClickRow(const std::string& label) { ClickAt(Centre(List()->itemRect(RowOf(label)))); }
    // Pressed on one row, released on another.
    void DragToRow(const std::string& from, const std::string& to) {
        // Both rectangles are taken before the press, while the list is certain to be open.
        const CPoint start = Centre(List()->itemRect(RowOf(from)));
        const CPoint end = Centre(List()->itemRect(RowOf(to)));
        Frame()->platformOnMouseDown(Pixel(start), VSTGUI::kLButton);
        // Stops halfway first, so the list sees the pointer travel over the rows between instead
        // of jumping to the last one.
        Frame()->platformOnMouseMoved(Pixel(CPoint(end.x, (start.y + end.y) / 2)), VSTGUI::kLButton);
        Frame()->platformOnMouseMoved(Pixel(end), VSTGUI::kLButton);
        Frame()->platformOnMouseUp(Pixel(end), VSTGUI::kLButton);
    }
    bool Escape() { return editor->onKeyDown(0, kHostEscape, 0) == Steinberg::kResultTrue; }
};

TEST_F(EditorMenusTest, TheMainMenuShowsWhatAppliesAndItsRowsAct) {
    // A clipboard file left by an earlier run would enable the paste row that is expected to be
    // disabled here.
    fs::remove(SlotClipboardPath());
    Open(true);
    PressMenuChip();
    ASSERT_TRUE(List()->isOpen());
    EXPECT_EQ(Core().State().dropdownPurpose, DropdownPurpose::kMainMenu);
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"Initialize", "Initialize sequencer", "-", "Copy slot 1", "Paste into slot 1",
                                        "-", "MIDI Learn", "-", "Export/Import  >", "-", "Settings", "About"}));
    // One action per row, with 0 on the separators, so a row's index leads directly to its
    // command.
    EXPECT_EQ(Core().State().menuRowActions, (std::vector<int>{1, 2, 0, 3, 4, 0, 6, 0, 7, 0, 8, 9}));
    EXPECT_FALSE(List()->items[4].enabled) << "no slot on the clipboard yet";
    // Anchored at the menu chip: 200 wide at scale 0.8, shifted left.
    EXPECT_NEAR(List()->listRect.left, 982 - 168 * 0.8, 1e-9);
    EXPECT_NEAR(List()->listRect.top, 39 + 6 * 0.8, 1e-9);
    ClickRow("Paste into slot 1");
    EXPECT_TRUE(List()->isOpen()) << "a disabled row is never chosen";

    ClickRow("Copy slot 1");
    EXPECT_FALSE(List()->isOpen());
    EXPECT_EQ(Core().State().dropdownPurpose, DropdownPurpose::kNone);
    EXPECT_TRUE(SlotClipboardExists());
    PressMenuChip();
    // The menu is built anew when it opens, so the slot just copied now enables the paste row.
    EXPECT_TRUE(List()->items[4].enabled);

    // The row under the release is the one that counts, not the row where the button went down.
    DragToRow("Copy slot 1", "MIDI Learn");
    EXPECT_TRUE(Core().State().midiLearnMode);
    EXPECT_EQ(Core().State().learnTarget, -1);
    PressMenuChip();
    // While learning is on, the same row carries another label and a mark, so it has to be looked
    // up by the new text.
    EXPECT_TRUE(List()->items[RowOf("Exit MIDI Learn")].marked);
    ClickRow("Exit MIDI Learn");
    EXPECT_FALSE(Core().State().midiLearnMode);

    // The resets ask first.
    PressMenuChip();
    ClickRow("Initialize sequencer");
    ASSERT_TRUE(editor->Overlays().Box()->isOpen());
    EXPECT_EQ(editor->Overlays().Box()->title, "Initialize sequencer");
    // Cancelled, so the sequencer the later steps depend on is not reset.
    editor->Overlays().Box()->cancel();
    PressMenuChip();
    ClickRow("Initialize");
    ASSERT_TRUE(editor->Overlays().Box()->isOpen());
    EXPECT_EQ(editor->Overlays().Box()->title, "Initialize");
    editor->Overlays().Box()->cancel();

    PressMenuChip();
    ClickRow("About");
    ASSERT_TRUE(About()->isOpen());
    EXPECT_EQ(About()->versionText, "version 1.24 (18)");
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(About()->isOpen());

    Core().Document().sequencerDocument.tracks[0].accent_color = 0xA45B5E;
    PressMenuChip();
    ClickRow("Settings");
    ASSERT_TRUE(Settings()->isOpen());
    EXPECT_EQ(Settings()->color, 0xA45B5E) << "the first track's colour, not the shared one";
    EXPECT_TRUE(Settings()->sequencerShown);
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(Settings()->isOpen());

    // Escape closes an open menu and forgets what it was for, before the
    // browser beneath it.
    Core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    // Opened over the preset browser to check the order: the first Escape takes the menu, the
    // second the browser, and the third finds nothing and is left to the host.
    vst3::ShowMainMenu(Core());
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(List()->isOpen());
    EXPECT_EQ(Core().State().dropdownPurpose, DropdownPurpose::kNone);
    EXPECT_TRUE(editor->Overlays().PresetBrowserView()->isOpen());
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(editor->Overlays().PresetBrowserView()->isOpen());
    EXPECT_FALSE(Escape());
}

TEST_F(EditorMenusTest, WithoutTheSequencerAndWithAnIndividualOutputTheRowsShift) {
    // No sequencer, and slot index 1 routed to output 2: one row goes away and another appears.
    Open(false, 2);
    for (VSTGUI::CView* overlay : {static_cast<VSTGUI::CView*>(List()), static_cast<VSTGUI::CView*>(Settings()),
                                   static_cast<VSTGUI::CView*>(About())})
        EXPECT_EQ(overlay->getViewSize(), CRect(0, 0, 1024, 335)) << "the overlays cover the shorter window";
    PressMenuChip();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Initialize", "-", "Copy slot 1", "Paste into slot 1", "-",
                                                  "MIDI Learn", "-", "Bypass individual outputs", "-",
                                                  "Export/Import  >", "-", "Settings", "About"}));
    // The actions belong to the commands, not to the positions. "Initialize sequencer" (2) is gone
    // and the bypass row (5) has come in with its separator, so "Export/Import" keeps action 7
    // while its row moves from 8 to 9.
    EXPECT_EQ(Core().State().menuRowActions, (std::vector<int>{1, 0, 3, 4, 0, 6, 0, 5, 0, 7, 0, 8, 9}));
    EXPECT_EQ(Core().State().exportImportRow, 9);
    ClickRow("Bypass individual outputs");
    EXPECT_TRUE(Core().State().bypassIndividualOuts);
    PressMenuChip();
    EXPECT_TRUE(List()->items[RowOf("Bypass individual outputs")].marked);
    ClickRow("Settings");
    EXPECT_FALSE(Settings()->sequencerShown);
    // With no sequencer the dialog shows the shared colour instead of a track's.
    EXPECT_EQ(Settings()->color, Core().SharedSequencerColor());
}

TEST_F(EditorMenusTest, ExportImportOpensBesideItsRowAndItsRowsRunTheCommands) {
    Open(true);
    PressMenuChip();
    // Remembered now, so the submenu can be compared with the row it belongs to.
    const int row = RowOf("Export/Import  >");
    ClickRow("Export/Import  >");
    ASSERT_TRUE(List()->isOpen()) << "the row keeps the menu open";
    EXPECT_EQ(Core().State().dropdownPurpose, DropdownPurpose::kMainMenu);
    ASSERT_EQ(List()->submenuItems.size(), 5u);
    EXPECT_NEAR(List()->submenuItemRect(0).top, List()->itemRect(row).top, 1e-9);
    // The submenu opens to the left of the list, their edges touching, with its first row level
    // with the row that opened it.
    EXPECT_NEAR(List()->submenuRect.right, List()->listRect.left, 1e-9);
    // The last of the five rows. Choosing it closes both lists and asks before importing.
    ClickAt(Centre(List()->submenuItemRect(4)));
    EXPECT_FALSE(List()->isOpen());
    ASSERT_TRUE(editor->Overlays().Box()->isOpen());
    EXPECT_EQ(editor->Overlays().Box()->title, "Import all presets");
}

TEST_F(EditorMenusTest, TheZoomMenuMarksTheNearestStepAndResizesTheWindow) {
    Open(true);
    ClickAt(CPoint(50, 20));  // the logo
    ASSERT_TRUE(List()->isOpen());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"100%", "125%", "150%", "175%", "200%"}));
    EXPECT_TRUE(List()->items[0].marked);
    const std::size_t before = host.ResizeRequests().size();
    DragToRow("100%", "125%");
    // Exactly one request: passing over other rows during the drag must not resize the window.
    ASSERT_EQ(host.ResizeRequests().size(), before + 1);
    EXPECT_EQ(host.ResizeRequests().back().getWidth(), 1280);
    // 1024 x 1.25 is 1280 exactly, while 754 x 1.25 is 942.5 and is asked for as 943.
    EXPECT_EQ(host.ResizeRequests().back().getHeight(), 943);
    EXPECT_DOUBLE_EQ(editor->Zoom().zoom, 1.25);
    EXPECT_DOUBLE_EQ(Frame()->getZoom(), 1.25);
    vst3::ShowZoomMenu(Core());
    EXPECT_TRUE(List()->items[1].marked);

    struct Case {
        double zoom;
        int marked;
    } const nearest[] = {{1.1, 0}, {1.125, 0}, {1.13, 1}, {0.85, 0}, {1.9, 4}};
    // 1.125 lies exactly between 100% and 125% and goes to the lower step, 1.13 already to the
    // upper. 0.85 is below the list and gets the first step; 1.9 is nearer to 2.0 than to 1.75.
    for (const Case& c : nearest) EXPECT_EQ(vst3::NearestZoomStep(c.zoom), c.marked) << c.zoom;
}

TEST_F(EditorMenusTest, TheSettingsWidthGoesToThePreferencesAndCapsTheZoom) {
    Open(true);
    vst3::OpenSettingsDialog(Core());
    ASSERT_TRUE(Settings()->isOpen());
    EXPECT_EQ(Settings()->uiMaxWidth, 2000);
    // 40 px down at scale 0.8: round(40 x -0.125) = -5 steps of 50.
    const CPoint box = Centre(Settings()->Layout()[vst3::winui::kSettingsWidthBox]);
    Frame()->platformOnMouseDown(Pixel(box), VSTGUI::kLButton);
    Frame()->platformOnMouseMoved(Pixel(CPoint(box.x, box.y + 40)), VSTGUI::kLButton);
    Frame()->platformOnMouseUp(Pixel(CPoint(box.x, box.y + 40)), VSTGUI::kLButton);
    // Five steps of 50 down from 2000. Dragging downwards lowers the value.
    EXPECT_EQ(Settings()->uiMaxWidth, 1750);
    EXPECT_EQ(LoadPreferences().drums_ui_max_width, 1750);
    EXPECT_DOUBLE_EQ(editor->Zoom().zoom, 1.0) << "below the new cap";
    EXPECT_TRUE(Escape());

    vst3::ShowZoomMenu(Core());
    ClickRow("200%");
    // 200% would be 2048 wide, so the width limit of 1750 decides and the zoom becomes about
    // 1.709, between two menu steps.
    EXPECT_DOUBLE_EQ(editor->Zoom().zoom, 1750.0 / 1024.0) << "the cap, not 2";
    EXPECT_EQ(host.ResizeRequests().back().getWidth(), 1750);
    // A smaller width pulls the window in.
    Settings()->onMaxWidthChanged(1200);
    EXPECT_EQ(Settings()->uiMaxWidth, 1200);
    EXPECT_EQ(LoadPreferences().drums_ui_max_width, 1200);
    EXPECT_DOUBLE_EQ(editor->Zoom().zoom, 1200.0 / 1024.0);
    EXPECT_EQ(host.ResizeRequests().back().getWidth(), 1200);
    vst3::ShowZoomMenu(Core());
    ClickRow("100%");
    // 1024 is below the limit of 1200, so this step is applied in full.
    EXPECT_DOUBLE_EQ(editor->Zoom().zoom, 1.0);

    // The swatch opens the colour menu beside it, the current colour marked.
    Core().Document().sequencerDocument.tracks[0].accent_color = 0xA45B5E;
    vst3::OpenSettingsDialog(Core());
    const CRect swatch = Settings()->Layout()[vst3::winui::kSettingsSwatch];
    ClickAt(Centre(swatch));
    ASSERT_TRUE(List()->isOpen());
    EXPECT_EQ(Core().State().dropdownPurpose, DropdownPurpose::kSequencerColor);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"5394a7", "a45b5e", "6ea49b", "aea892", "887a96", "cbcacb"}));
    EXPECT_TRUE(List()->items[1].marked);
    EXPECT_TRUE(List()->items[1].hasSwatch);
    // The swatch colour has the opaque alpha byte appended: 0xA45B5E becomes 0xA45B5EFF.
    EXPECT_EQ(List()->items[1].swatchColor, 0xA45B5EFFu);
    EXPECT_NEAR(List()->listRect.top, swatch.bottom + 6 * 0.8, 1e-9);
    // Escape closes the list over the dialog first, then the dialog.
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(List()->isOpen());
    EXPECT_TRUE(Settings()->isOpen());

    // A colour chosen goes to every track, the preferences and the dialog.
    ClickAt(Centre(swatch));
    // The press is on an unmarked row and the release on the third, which is the colour expected
    // in all the places below.
    DragToRow("5394a7", "6ea49b");
    EXPECT_FALSE(List()->isOpen());
    EXPECT_EQ(Core().Document().sequencerDocument.tracks[0].accent_color, 0x6EA49B);
    EXPECT_EQ(Core().SharedSequencerColor(), 0x6EA49B);
    EXPECT_EQ(LoadPreferences().drums_shared_color_hex, 0x6EA49B);
    EXPECT_EQ(Settings()->color, 0x6EA49B);
    EXPECT_TRUE(Escape());
    EXPECT_FALSE(Settings()->isOpen());
}

TEST_F(EditorMenusTest, TheSequencerMenusOpenAtTheirButtonsAndEditThePattern) {
    Open(true);
    VSTGUI::CControl* stepLength = Tagged(ControlTag::kStepLength);
    VSTGUI::CControl* direction = Tagged(ControlTag::kDirection);
    VSTGUI::CControl* launch = Tagged(ControlTag::kLaunchResolution);
    ASSERT_NE(stepLength, nullptr);
    ASSERT_NE(direction, nullptr);
    ASSERT_NE(launch, nullptr);
    const SequencerPattern* pattern = vst3::CurrentPattern(Core());
    ASSERT_NE(pattern, nullptr);
    // One button with its menu: the row marked at first, the row to choose, and whether to choose
    // it by a drag or by a click. The marked row doubles as the start of the drag.
    struct Case {
        const char* what;
        VSTGUI::CControl* button;
        DropdownPurpose purpose;
        std::size_t rows;
        const char* marked;
        const char* chosen;
        bool drag;
    } const cases[] = {
        {"step length", stepLength, DropdownPurpose::kStepLength, 18, "1/16", "1/8T", false},
        {"direction", direction, DropdownPurpose::kDirection, 6, "\u21FE   Forward", "\u27F7   Ping-pong", true},
        {"scene launch", launch, DropdownPurpose::kSceneLaunchResolution, 4, "1/16", "1 bar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.button);
        ASSERT_TRUE(List()->isOpen());
        EXPECT_EQ(Core().State().dropdownPurpose, c.purpose);
        ASSERT_EQ(List()->items.size(), c.rows);
        EXPECT_TRUE(List()->items[RowOf(c.marked)].marked);
        if (c.drag)
            DragToRow(c.marked, c.chosen);
        else
            ClickRow(c.chosen);
        EXPECT_FALSE(List()->isOpen());
    }
    // Fetched again, because the pointer taken before the edits may no longer refer to the current
    // pattern.
    pattern = vst3::CurrentPattern(Core());
    EXPECT_EQ(pattern->resolution, 208);
    EXPECT_EQ(pattern->direction, LaneDirection::kPingPong);
    // "1 bar" is stored as 1 and "1/16" as 16, which is the value the undo below brings back.
    EXPECT_EQ(Core().Document().sequencerDocument.scene_launch_resolution, 1);
    // Each choice is one undo step.
    Core().Undo();
    EXPECT_EQ(Core().Document().sequencerDocument.scene_launch_resolution, 16);
    // The step-length grid opens above its button, centred on it.
    Press(stepLength);
    const CRect button = stepLength->getViewSize();
    EXPECT_LT(List()->listRect.bottom, button.top);
    EXPECT_NEAR((List()->listRect.left + List()->listRect.right) / 2, button.getCenter().x, 1e-9);
    // 18 entries in 6 columns make a grid of three lines.
    EXPECT_EQ(List()->columns, 6);
    EXPECT_TRUE(Escape());
}

TEST_F(EditorMenusTest, TheAboutLinksOpenWithTheOpenerOrSayWhyNot) {
    Open(true);
    TempFolder bin;
    const fs::path record = bin.path() / "arguments";
    const fs::path opener = bin.path() / "xdg-open";
    {
        // The inner block closes the stream, so the whole script is on disk before it is made
        // executable and run.
        std::ofstream script(opener);
        // Each argument goes on a line of its own into a ".part" file that is then renamed. The
        // record therefore appears complete, and the waiting loop cannot read a half-written one.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << ".part'\n"
               << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    vst3::winui::AboutDialog* about = About();
    about->show("v");
    const vst3::winui::AboutLayout layout = vst3::winui::LayoutAboutDialog(about->getViewSize());
    {
        TempFolder empty;
        // PATH holds just an empty folder, so no opener can be found even where one is installed.
        ScopedPath path(empty.path());
        ClickAt(Centre(layout[vst3::winui::kAboutWebsiteLink]));
    }
    ASSERT_TRUE(editor->Overlays().Box()->isOpen());
    EXPECT_EQ(editor->Overlays().Box()->message,
              "Could not open https://zelk.audio: xdg-open is not installed; install the xdg-utils package to open "
              "links.");
    editor->Overlays().Box()->hide();
    {
        // The script's folder comes first, so it wins over an installed xdg-open. The system
        // folders are still needed for the mv the script runs.
        ScopedPath path(bin.path().string() + ":/usr/bin:/bin");
        ClickAt(Centre(layout[vst3::winui::kAboutManualLink]));
    }
    // The opener runs as a separate process, so its result is awaited, for at most 500 x 10 ms = 5
    // seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(record), "https://zelk.audio/sample\n") << "one argument, the address";
    EXPECT_FALSE(editor->Overlays().Box()->isOpen());
    // Neither the failed link nor the opened one closes the About box.
    EXPECT_TRUE(about->isOpen());
}

}  // namespace
}  // namespace zelk::test
