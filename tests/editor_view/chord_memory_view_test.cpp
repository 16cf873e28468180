// The chord memory panel in the opened window over the real engine: opened
// by its control's tag on the selected track's chord, kept inside the
// window, edited, and closed by Escape, Return, the control again or a
// click outside, taking the wheel while open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "tests/editor_view/editor_view_fixture.h"
#include "ui/editor/chord_memory_binding.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/sequencer_defaults.h"

namespace zelk::test {
namespace {

using VSTGUI::CPoint;
using VSTGUI::CRect;

// Drives the chord memory panel through a real editor and reads the result back from the selected
// track's outputChord. The fixture stores a sequencer document in the engine before the editor is
// made, attaches the window, sizes it to 1024 by 754 and selects track 1. The first two tests then
// open the panel by dispatching its control and send it edits, keys, wheel and clicks. The last
// test needs no window: it checks the box placement function on plain rectangles.
constexpr Steinberg::int16 kHostReturn = 4;
constexpr Steinberg::int16 kHostEscape = 6;

class ChordMemoryViewTest : public EditorViewTest {
protected:
    void SetUp() override {
        SequencerDocument sequencer = vst3::MakeDefaultSequencerDocument(6);
        // Five intervals, one more than the panel's four, so the tests can see what happens to the
        // one that does not fit.
        sequencer.tracks[1].outputChord = {3, 7, 10, 14, 17};
        const std::string text =
            StateDocumentToJsonText(R"({"preset_name":"Chords","slots":[]})", SequencerToJsonText(sequencer), true);
        TheEngine().Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              static_cast<std::int64_t>(text.size()));
        TheEngine().Documents().RaiseStateCounter();
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        Steinberg::ViewRect size{0, 0, 1024, 754};
        ASSERT_EQ(editor->onSize(&size), Steinberg::kResultOk);
        // Tracks count from zero, so this is the track that was given the chord above.
        editor->Core().State().selectedTrack = 1;
    }
    vst3::winui::ChordMemoryPanel* Panel() { return editor->Overlays().ChordMemoryPanelView(); }
    void ChordMemoryControl() { vst3::DispatchControl(editor->Core(), vst3::ControlTag::kChordMemory, 1.0); }
    std::vector<std::int32_t>& Chord() { return editor->Core().Document().sequencerDocument.tracks[1].outputChord; }
};

TEST_F(ChordMemoryViewTest, OpensOnTheSelectedTracksChordInsideTheWindow) {
    ASSERT_NE(Panel(), nullptr);
    ChordMemoryControl();
    ASSERT_TRUE(Panel()->isOpen());
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_EQ(Panel()->intervals, (std::array<std::int32_t, 4>{3, 7, 10, 14}));
    // The box opens above the chord memory chip.
    const VSTGUI::CView* chip = nullptr;
    for (std::uint32_t i = 0; i < Frame()->getNbViews(); ++i)
        if (auto* control = dynamic_cast<VSTGUI::CControl*>(Frame()->getView(i));
            control && control->getTag() == vst3::ControlTag::kChordMemory)
            chip = control;
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(Panel()->box, vst3::ChordMemoryBox(Panel()->getViewSize(), chip->getViewSize(), Panel()->scale));
    EXPECT_LT(Panel()->box.bottom, chip->getViewSize().top);
    // The zero drops out and the fifth interval, which the panel does not show, stays: {3, 0, 10,
    // 14} over a chord ending in 17 becomes {3, 10, 14, 17}.
    Panel()->onChange({3, 0, 10, 14});
    EXPECT_EQ(Chord(), (std::vector<std::int32_t>{3, 10, 14, 17}));
    ChordMemoryControl();
    EXPECT_FALSE(Panel()->isOpen());
}

TEST_F(ChordMemoryViewTest, EscapeReturnAndAClickOutsideCloseIt) {
    for (const Steinberg::int16 key : {kHostEscape, kHostReturn}) {
        ChordMemoryControl();
        ASSERT_TRUE(Panel()->isOpen());
        EXPECT_EQ(editor->onKeyDown(0, key, 0), Steinberg::kResultTrue);
        EXPECT_FALSE(Panel()->isOpen());
    }
    ChordMemoryControl();
    // The wheel goes first, while the panel is still open, because the click that follows closes
    // it.
    VSTGUI::MouseWheelEvent wheel;
    wheel.mousePosition = CPoint(600, 400);
    wheel.deltaY = 1;
    Frame()->platformOnMouseWheel(wheel);
    EXPECT_TRUE(wheel.consumed);
    Frame()->platformOnMouseDown(CPoint(600, 400), VSTGUI::kLButton);
    Frame()->platformOnMouseUp(CPoint(600, 400), VSTGUI::kLButton);
    EXPECT_FALSE(Panel()->isOpen());
    // Opening and closing without an edit must leave the fifth interval in place as well.
    EXPECT_EQ(Chord(), (std::vector<std::int32_t>{3, 7, 10, 14, 17}));
}

TEST(ChordMemoryBox, JustAboveTheControlAndSixteenUnitsInsideTheWindow) {
    const CRect view(0, 0, 1024, 754);
    struct Case {
        CRect anchor;
        double left, top;
    };
    // At scale 0.8 the gap is 6 x 0.8 = 4.8 and the margin 16 x 0.8 = 12.8. The first box sits at
    // top 387.2; the second is pulled left to 783.2; the third is pushed right to 12.8. In the
    // last, 100 - 208 - 4.8 is negative, so the top stops at the margin and the box covers its
    // anchor.
    const Case cases[] = {
        {CRect(300, 600, 360, 620), 300, 600 - 208 - 4.8},
        {CRect(1000, 600, 1020, 620), 1024 - 12.8 - 228, 600 - 208 - 4.8},
        {CRect(-50, 600, 10, 620), 12.8, 600 - 208 - 4.8},
        {CRect(300, 100, 360, 120), 300, 12.8},
    };
    for (const Case& c : cases) {
        const CRect box = vst3::ChordMemoryBox(view, c.anchor, 0.8);
        EXPECT_DOUBLE_EQ(box.left, c.left);
        EXPECT_DOUBLE_EQ(box.top, c.top);
        EXPECT_DOUBLE_EQ(box.getWidth(), 228);
        EXPECT_DOUBLE_EQ(box.getHeight(), 208);
    }
}

}  // namespace
}  // namespace zelk::test
