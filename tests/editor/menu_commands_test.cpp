// The menus over fake window parts: what each opener hands to the popup
// list, which choices change the document, and rows or purposes that act on
// nothing.
#include <optional>
#include <string>
#include <vector>

#include "tests/document/sequencer_fixture.h"
#include "tests/editor/editor_fixture.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/menu_commands.h"
#include "ui/editor/sequencer_selection.h"
#include "ui/editor/slot_commands.h"

namespace zelk::test {
namespace {

using vst3::DropdownItem;
using vst3::DropdownOptions;
using vst3::DropdownPurpose;
using vst3::MenuAnchor;

class FakePopupList : public vst3::PopupListModel {
public:
    // Keeps the arguments of the latest call only and draws nothing. When an opener stops early,
    // the rows of the menu before it are still here, so a test for "nothing opened" has to look at
    // open and not at the rows.
    void ShowAt(const MenuAnchor& a, std::vector<DropdownItem> r, const DropdownOptions& o) override {
        anchor = a;
        rows = std::move(r);
        options = o;
        open = true;
    }
    // Submenus are dropped without a record, so no test here can check one.
    void ShowSubmenu(int, std::vector<DropdownItem>, double) override {}
    // Lowers the flag alone; rows, anchor and options stay readable after the menu has closed.
    void Hide() override { open = false; }
    bool IsOpen() const override { return open; }
    void SetAccentColor(std::int32_t rgb) override { accent = rgb; }

    MenuAnchor anchor;
    std::vector<DropdownItem> rows;
    DropdownOptions options;
    std::int32_t accent = 0;
    bool open = false;
};

// The window's buttons and lanes where a panel would have them.
class MenuViews : public CountingViews {
public:
    // Puts the tag into the box as its first number, so the anchors of two buttons differ and an
    // anchor shows which button was asked for.
    std::optional<MenuAnchor> AnchorRect(std::int32_t tag) override {
        if (!buttons) return std::nullopt;
        return MenuAnchor::FromBox(tag, 700, 40, 20);
    }
    // Puts the lane type into the second number of the box: lane type 9 gives 400 + 10 * 9 = 490.
    std::optional<MenuAnchor> LaneRect(int laneType) override {
        if (!buttons) return std::nullopt;
        return MenuAnchor::FromBox(100, 400 + 10 * laneType, 800, 60);
    }
    // One switch for buttons and lanes together: when false, both lookups return nullopt, as if
    // the window did not have the part.
    bool buttons = true;
};

// Gives each test one attached sequencer document with a single full track, and a core whose menus
// end up in list and views.
class MenuCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        // The base has to run first, because the lines below change services and a document that
        // belong to its core.
        EditorTest::SetUp();
        core().Services().popupList = &list;
        core().Services().views = &views;
        SequencerTrack track = MakeFullTrack(0);
        // A colour that is easy to recognise: it comes back as the accent of the target menu and
        // as the label "887a96" in the colour menu.
        track.accent_color = 0x887A96;
        core().Document().sequencerDocument.tracks = {track};
        core().Document().sequencerAttached = true;
        // Done once the new track list is in place, so the pattern choice is made for this
        // document and not for the one before it.
        core().ResetPatternChoice();
    }
    // Collects the labels of all marked rows in row order. Tests compare the whole result, so a
    // second mark fails them just as a missing one does.
    std::vector<std::string> Marked() const {
        std::vector<std::string> marked;
        for (const DropdownItem& row : list.rows)
            if (row.marked) marked.push_back(row.label);
        return marked;
    }
    // Returns a reference into the track list, so it must not be called or kept once a test has
    // cleared the tracks.
    SequencerTrack& Track() { return core().Document().sequencerDocument.tracks[0]; }

    FakePopupList list;
    MenuViews views;
};

// Opens the same menu for two lanes in turn. The rows are alike for both, so only the remembered
// lane decides which target a choice changes.
TEST_F(MenuCommandsTest, TheControllerTargetMenuEditsTheLaneItOpenedFor) {
    vst3::ShowControlTargetMenu(core(), kLaneCcB);
    ASSERT_TRUE(list.open);
    EXPECT_EQ(core().State().dropdownPurpose, DropdownPurpose::kControlTarget);
    // The choice arrives as a row number alone, so the lane has to wait in the state from opening
    // until selection.
    EXPECT_EQ(core().State().dropdownContext, kLaneCcB);
    // 490 is the fake's 400 + 10 * 9 for this lane, which shows that the menu hangs on the lane
    // and not on a button.
    EXPECT_EQ(list.anchor, MenuAnchor::FromBox(100, 490, 800, 60));
    EXPECT_EQ(list.options.width, 170);
    EXPECT_EQ(list.options.offsetX, 40);
    EXPECT_EQ(list.options.offsetY, -25);
    EXPECT_EQ(list.accent, 0x887A96) << "the track's colour";
    ASSERT_EQ(list.rows.size(), 12u);
    EXPECT_EQ(Marked(), std::vector<std::string>{"LOOP MODE"});
    // Rows count from 0, so 11 is the last of the twelve.
    vst3::OnDropdownSelected(core(), 11);  // FINE
    EXPECT_EQ(Track().control_b_target, ControlTarget::kFine);
    // The other lane keeps its target, so the edit did not spill over.
    EXPECT_EQ(Track().control_a_target, ControlTarget::kLpf);
    // The base fixture has views with a counter of its own. Adding the two asks for exactly one
    // refresh, whichever of them received it.
    EXPECT_EQ(editor.views.sequencerRefreshes + views.sequencerRefreshes, 1);
    EXPECT_TRUE(core().CanUndo());

    // Opening again replaces the remembered lane: the mark moves to this lane's LPF, although lane
    // B now holds FINE.
    vst3::ShowControlTargetMenu(core(), kLaneCcA);
    EXPECT_EQ(Marked(), std::vector<std::string>{"LPF"});
    vst3::OnDropdownSelected(core(), 1);  // START
    EXPECT_EQ(Track().control_a_target, ControlTarget::kStart);
}

// Each case opens a menu, or none, and then sends a row that must not act. Document, refresh count
// and undo history have to stay as they were.
TEST_F(MenuCommandsTest, RowsOutsideTheMenuAndStalePurposesDoNothing) {
    struct Case {
        const char* what;
        // Null in the last case, where a row arrives although no menu was opened.
        void (*open)(vst3::EditorCore&);
        int row;
    } const cases[] = {
        {"step length past the grid", &vst3::ShowStepLengthMenu, 18},
        {"direction before the first", &vst3::ShowDirectionMenu, -1},
        {"launch resolution past the list", &vst3::ShowSceneLaunchResolutionMenu, 4},
        {"zoom past the list", &vst3::ShowZoomMenu, 5},
        {"main menu past its rows", &vst3::ShowMainMenu, 40},
        {"nothing open", nullptr, 0},
    };
    // A copy taken once for all cases, so a change made by one case would also show in the cases
    // after it.
    const SequencerDocument before = core().Document().sequencerDocument;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.open) c.open(core());
        vst3::OnDropdownSelected(core(), c.row);
        // Even a row that is not in the menu uses up the purpose, so a later stray row finds
        // nothing to act on.
        EXPECT_EQ(core().State().dropdownPurpose, DropdownPurpose::kNone);
        EXPECT_EQ(core().Document().sequencerDocument, before);
        EXPECT_EQ(views.sequencerRefreshes, 0);
        EXPECT_FALSE(core().CanUndo());
    }
    // A choice already taken is not taken again.
    vst3::ShowDirectionMenu(core());
    // Row 0 is taken and clears the purpose. Row 1 then has no menu to belong to, and the
    // direction stays at what row 0 set.
    vst3::OnDropdownSelected(core(), 0);
    vst3::OnDropdownSelected(core(), 1);
    EXPECT_EQ(vst3::CurrentPattern(core())->direction, LaneDirection::kForward);
}

// Goes through the control dispatch, with 1.0 as a button's press, so the path from tag to opener
// is tested along with the rows.
TEST_F(MenuCommandsTest, TheOpenersMarkTheCurrentValueAndNeedWhatTheyShow) {
    core().Document().sequencerDocument.scene_launch_resolution = 2;
    vst3::DispatchControl(core(), vst3::ControlTag::kLaunchResolution, 1.0);
    EXPECT_EQ(Marked(), std::vector<std::string>{"1/16"}) << "an unknown resolution counts as 1/16";
    // This menu has an accent of its own and does not take the track's 0x887A96.
    EXPECT_EQ(list.accent, 0xCBCACB);
    vst3::DispatchControl(core(), vst3::ControlTag::kStepLength, 1.0);
    EXPECT_EQ(Marked(), std::vector<std::string>{"1/16D"});
    EXPECT_EQ(list.options.columns, 6);
    EXPECT_TRUE(list.options.above);
    vst3::DispatchControl(core(), vst3::ControlTag::kDirection, 1.0);
    // The label begins with the arrow U+21C4 and three spaces, and the comparison takes in both.
    EXPECT_EQ(Marked(), std::vector<std::string>{"\u21C4   Ping-pong 2"});

    // The colour menu marks nothing for a colour that is none of its six.
    vst3::ShowColorMenu(core(), MenuAnchor::FromBox(10, 10, 100, 20));
    // Labels are the colour as six lower-case hex digits, so 0x887A96 reads "887a96".
    EXPECT_EQ(Marked(), std::vector<std::string>{"887a96"});
    Track().accent_color = 0x123456;
    vst3::ShowColorMenu(core(), MenuAnchor::FromBox(10, 10, 100, 20));
    EXPECT_TRUE(Marked().empty());
    // The caller supplies the anchor here and it is passed on unchanged, so this menu needs no
    // button lookup.
    EXPECT_EQ(list.anchor, MenuAnchor::FromBox(10, 10, 100, 20));
    EXPECT_EQ(list.options.width, 130);

    // A release of a button opens nothing; without the button, a pattern
    // or a held document nothing opens.
    struct Case {
        const char* what;
        std::int32_t tag;
        double value;
        // buttons goes to the fake views and attached to the document. Each row of the table takes
        // away one condition and leaves the others met, so a failure names its cause.
        bool buttons, attached;
    } const missing[] = {
        {"release", vst3::ControlTag::kStepLength, 0.0, true, true},
        {"no button", vst3::ControlTag::kDirection, 1.0, false, true},
        {"no document", vst3::ControlTag::kLaunchResolution, 1.0, true, false},
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(c.what);
        // The menus opened above left the flag and the purpose set. Both are reset by hand, or the
        // checks below would read those older values.
        list.open = false;
        core().State().dropdownPurpose = DropdownPurpose::kNone;
        views.buttons = c.buttons;
        core().Document().sequencerAttached = c.attached;
        vst3::DispatchControl(core(), c.tag, c.value);
        EXPECT_FALSE(list.open);
        EXPECT_EQ(core().State().dropdownPurpose, DropdownPurpose::kNone);
    }
    // The last case detached the document. It is attached again so that only the missing track can
    // stop the next menu.
    core().Document().sequencerAttached = true;
    core().Document().sequencerDocument.tracks.clear();
    views.buttons = true;
    vst3::DispatchControl(core(), vst3::ControlTag::kStepLength, 1.0);
    EXPECT_FALSE(list.open) << "no pattern: no step-length menu";
    // Without a track the target menu shows OFF, and a choice changes nothing.
    vst3::ShowControlTargetMenu(core(), kLaneCcA);
    // With no track there is no target to read, yet the menu still opens, unlike the step-length
    // menu above.
    EXPECT_EQ(Marked(), std::vector<std::string>{"OFF"});
    vst3::OnDropdownSelected(core(), 2);
    // The count covers the whole test: the menus before this were opened but never chosen from, so
    // it is still 0.
    EXPECT_EQ(views.sequencerRefreshes, 0);
    // Without the list nothing opens at all.
    core().Services().popupList = nullptr;
    // The choice above already cleared the purpose, so kNone afterwards means that this opener set
    // none.
    vst3::ShowMainMenu(core());
    EXPECT_EQ(core().State().dropdownPurpose, DropdownPurpose::kNone);
}

// Covers both ways out of a waiting slot copy: opening one of the two menus, and choosing the
// learn row in the main menu.
TEST_F(MenuCommandsTest, OpeningTheMainOrZoomMenuOrLearningEndsCopySlotMode) {
    for (void (*open)(vst3::EditorCore&) : {&vst3::ShowMainMenu, &vst3::ShowZoomMenu}) {
        vst3::BeginCopySlot(core());
        // Makes sure a copy is really waiting, since the -1 expected after opening would otherwise
        // prove nothing.
        ASSERT_GE(core().State().copySlotSource, 0);
        open(core());
        EXPECT_EQ(core().State().copySlotSource, -1);
        EXPECT_TRUE(list.open);
    }
    vst3::ShowMainMenu(core());
    const int learnRow =
        6;  // "MIDI Learn" below Initialize, Initialize sequencer, a separator, copy, paste, a separator
    // Stops the test if the rows have moved, instead of choosing some other command by its old
    // number.
    ASSERT_EQ(list.rows[learnRow].label, "MIDI Learn");
    // Started after the menu is open, because opening the menu would already end it. The -1 below
    // is therefore the work of the learn row.
    vst3::BeginCopySlot(core());
    vst3::OnDropdownSelected(core(), learnRow);
    EXPECT_TRUE(core().State().midiLearnMode);
    EXPECT_EQ(core().State().copySlotSource, -1);
}

}  // namespace
}  // namespace zelk::test
