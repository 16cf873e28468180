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
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/sequencer_defaults.h"

namespace zelk::test {
namespace {

using VSTGUI::CPoint;
using VSTGUI::CRect;

constexpr Steinberg::int16 kHostReturn = 4;
constexpr Steinberg::int16 kHostEscape = 6;

class ChordMemoryViewTest : public EditorViewTest {
protected:
    void SetUp() override {
        SequencerDocument sequencer = vst3::MakeDefaultSequencerDocument(6);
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
    // Without the control to open above, the box keeps 16 units of 0.8 from the edges.
    EXPECT_EQ(Panel()->box, CRect(12.8, 12.8, 12.8 + 228, 12.8 + 208));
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
    VSTGUI::MouseWheelEvent wheel;
    wheel.mousePosition = CPoint(600, 400);
    wheel.deltaY = 1;
    Frame()->platformOnMouseWheel(wheel);
    EXPECT_TRUE(wheel.consumed);
    Frame()->platformOnMouseDown(CPoint(600, 400), VSTGUI::kLButton);
    Frame()->platformOnMouseUp(CPoint(600, 400), VSTGUI::kLButton);
    EXPECT_FALSE(Panel()->isOpen());
    EXPECT_EQ(Chord(), (std::vector<std::int32_t>{3, 7, 10, 14, 17}));
}

}  // namespace
}  // namespace zelk::test
