// The window's buttons and chips in the opened editor over the real engine,
// driven with the mouse in the window's pixels: what each control reports
// to the editor, the mute chips' drag painting, the top bar's refresh and
// layout with the sequencer shown and hidden, and the sampler panel's
// refresh of its chips, pads and lamps.
#include <string>
#include <utility>
#include <vector>

#include "tests/editor_view/editor_view_fixture.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/slot_commands.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/input_toggle.h"
#include "ui/widgets/led.h"
#include "ui/widgets/mini_knob.h"
#include "ui/widgets/model_title.h"
#include "ui/widgets/pad_button.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/top_bar_chip.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/value_steps.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using vst3::ControlTag;
using vst3::winui::Chip;
using vst3::winui::PadButton;
using vst3::winui::TopBarChip;
using vst3::winui::UiPalette;

// Records what a control reports on its way to the editor.
class Forwarder : public IControlListener {
public:
    explicit Forwarder(IControlListener* editor) : editor_(editor) {}
    // The report is stored before it is passed on, so the record keeps the value the control sent
    // even if the editor sets the control to something else during the call.
    void valueChanged(CControl* control) override {
        reports.emplace_back(control->getTag(), control->getValue());
        editor_->valueChanged(control);
    }
    std::vector<std::pair<std::int32_t, float>> reports;

private:
    // Not owned. A forwarder lives on the test's stack, so each test puts the editor back as the
    // listener before the forwarder goes out of scope.
    IControlListener* editor_;
};

// Drives the attached editor through the frame's platform mouse entry points. The tests give
// positions in unzoomed view units, and the helpers turn them into pixels at the last moment.
class WindowButtonsTest : public EditorViewTest {
public:
    // Must run first in each test, because the other helpers reach through the editor and its
    // frame. A failed ASSERT here returns only from Open, not from the test that called it.
    void Open() {
        Make();
        ASSERT_TRUE(Attach());
        host.Loop().FireTimers();
        // Read after attaching and after the timers have run, so that later presses use the zoom
        // the window really has.
        zoom = Frame()->getZoom();
    }
    // View sizes are in unzoomed units while the platform calls take window pixels. At a zoom of
    // 1.5, the point (100, 40) becomes (150, 60).
    CPoint Pixels(CPoint units) const { return CPoint(units.x * zoom, units.y * zoom); }
    // A view's size is given in its parent's coordinates, so this is a position in the frame only
    // for views placed directly in it.
    static CPoint Centre(const CView* view) { return view->getViewSize().getCenter(); }
    void Press(CPoint at) { Frame()->platformOnMouseDown(Pixels(at), CButtonState(kLButton)); }
    // The left button is reported as held, which makes the move a drag and not a hover.
    void Move(CPoint at) { Frame()->platformOnMouseMoved(Pixels(at), CButtonState(kLButton)); }
    void Release(CPoint at) { Frame()->platformOnMouseUp(Pixels(at), CButtonState(kLButton)); }
    // The live record, not a copy. Writing to it does not redraw anything by itself: the tests
    // call Sync or OnTimer afterwards to bring the controls up to date.
    PresetRecord& Preset() { return editor->Core().Document().samplerDocument; }
    void Sync() { editor->Core().Views().SyncSamplerPanel(); }
    vst3::TopBar& Top() { return editor->Window().Top(); }
    const vst3::SamplerChips& Chips() { return editor->Window().Sampler().Chips(); }
    vst3::SlotColumns& Slots() { return editor->Window().Slots(); }

    double zoom = 1.0;
};

TEST_F(WindowButtonsTest, EveryButtonReportsToTheEditorByItsRule) {
    Open();
    Preset().rec_input_mode = 1;  // record pads need an input
    // COPY is disabled for a slot without a sample, so every slot gets a few bytes before the
    // refresh.
    for (SlotRecord& slot : Preset().slots) slot.sample_data = {1, 2, 3};
    Sync();
    struct Case {
        const char* what;
        CControl* control;
        // The values expected in order for one press and release: {1} for a control that reports
        // once, {1, 0} for a held one that also reports letting go.
        std::vector<float> reported;
    };
    const Case cases[] = {
        {"slot pad 3", Slots().SlotPad(2), {1}},
        {"record pad 2 (held)", Slots().RecordPad(1), {1, 0}},
        {"slot title (held)", Chips().slotTitle, {1, 0}},
        {"input switch", Chips().inputMode, {1}},
        {"solo chip (toggle)", Chips().slotSolo, {1}},
        {"output chip", Chips().output, {1}},
        {"COPY chip with a sample", Chips().copySlot, {1}},
        {"undo chip", Top().UndoChip(), {1}},
        {"sequencer chip", Top().SequencerChip(), {1}},
        {"menu chip", Top().MenuChip(), {1}},
        {"preset name", Top().TitleButton(), {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.control, nullptr);
        // Checked before the listener is swapped, since the forwarder would otherwise hide a
        // control that was never wired to the editor.
        EXPECT_EQ(c.control->getListener(), static_cast<IControlListener*>(editor));
        Forwarder forwarder(editor);
        c.control->setListener(&forwarder);
        // Taken once before the press, so the release lands on the same point even if the press
        // changes the layout.
        const CPoint at = Centre(c.control);
        Press(at);
        Release(at);
        c.control->setListener(editor);
        std::vector<float> values;
        for (const auto& [tag, value] : forwarder.reports) {
            EXPECT_EQ(tag, c.control->getTag());
            values.push_back(value);
        }
        // The whole list is compared, so a missing release, a doubled report or a wrong order all
        // fail.
        EXPECT_EQ(values, c.reported);
        // Momentary and held controls are back at 0 once released.
        if (c.control != Chips().slotSolo) {
            // The solo chip is left out because it is a toggle: after one click it keeps the 1 it
            // reported.
            EXPECT_EQ(c.control->getValue(), 0.f);
        }
        editor->Core().ReleaseHeldInputs();
        // A menu or browser the button opened is closed before the next press.
        editor->Dialogs().CloseTopmostDialog(Frame());
    }
}

TEST_F(WindowButtonsTest, HeldControlsReportTheirReleaseWhenThePressIsCancelled) {
    Open();
    // Without an input the record pads are disabled and would report nothing, so one is chosen
    // before the refresh.
    Preset().rec_input_mode = 1;
    Sync();
    for (CControl* control :
         {static_cast<CControl*>(Chips().slotTitle), static_cast<CControl*>(Slots().RecordPad(4))}) {
        SCOPED_TRACE(control->getTag());
        Forwarder forwarder(editor);
        control->setListener(&forwarder);
        Press(Centre(control));
        Move(CPoint(5, 700));  // far off
        Frame()->platformOnMouseCancel();
        // Restored ahead of the ASSERT below, which may leave the test early and would otherwise
        // leave the control pointing at a dead forwarder.
        control->setListener(editor);
        // Two in all: dragging off the control and then cancelling give a single 0 between them,
        // not one each. It is an ASSERT because the next lines index the list.
        ASSERT_EQ(forwarder.reports.size(), 2u);
        EXPECT_EQ(forwarder.reports[0].second, 1.f);
        EXPECT_EQ(forwarder.reports[1].second, 0.f);
    }
}

TEST_F(WindowButtonsTest, DisabledButtonsIgnoreThePress) {
    Open();
    Preset().rec_input_mode = 0;
    Sync();  // no input: record pads off; no sample: COPY, CLEAR and SAVE off
    // The casts give the list one element type, CControl*, which the braces need because the pads
    // and chips are of different classes.
    for (CControl* control : {static_cast<CControl*>(Slots().RecordPad(0)), static_cast<CControl*>(Chips().copySlot),
                              static_cast<CControl*>(Chips().clearSlot), static_cast<CControl*>(Chips().saveSample)}) {
        SCOPED_TRACE(control->getTag());
        Forwarder forwarder(editor);
        control->setListener(&forwarder);
        Press(Centre(control));
        Release(Centre(control));
        control->setListener(editor);
        // Nothing at all may arrive, not even a 0 on release, or the editor would see the end of a
        // press that never began.
        EXPECT_TRUE(forwarder.reports.empty());
    }
}

TEST_F(WindowButtonsTest, MuteChipsPaintTheStateOfTheFirstChipAcrossTheRow) {
    Open();
    // Reads the flags from the document and not from the chips, so the drag is checked by what it
    // changed in the preset.
    auto muted = [&] {
        std::vector<bool> flags;
        for (const SlotRecord& slot : Preset().slots) flags.push_back(slot.mute);
        return flags;
    };
    auto chipAt = [&](int slot) { return Centre(Slots().MuteChip(slot)); };
    Preset().slots[3].mute = true;  // already matching: left alone
    Sync();
    // From slot 0 across the row, out below it and back to slot 5 and 4.
    Press(chipAt(0));
    // A drag that toggled each chip would unmute slot 3 here. Painting a fixed state leaves it
    // muted.
    for (int s = 1; s < 6; ++s) Move(chipAt(s));
    // Leaves the row with the button still down. The drag must survive this, and coming back over
    // slot 4 must not flip a chip that is already painted.
    Move(CPoint(chipAt(5).x, 400));
    Move(chipAt(4));
    Release(chipAt(4));
    EXPECT_EQ(muted(), std::vector<bool>(6, true));
    // No Sync has run since the drag, so the chips must have taken the new state during the drag
    // itself.
    for (int s = 0; s < 6; ++s) EXPECT_EQ(Slots().MuteChip(s)->getValue(), 1.f) << s;
    EXPECT_TRUE(editor->Core().CanUndo()) << "recorded for undo";

    // Starting on a muted chip unmutes; a slot passed twice changes once.
    Preset().slots[1].mute = false;
    Sync();
    // All slots but 1 are muted now. Pressing slot 2 unmutes it and makes unmuted the painted
    // state, so slots 1 and 2 both end up false.
    Press(chipAt(2));
    Move(chipAt(1));  // already unmuted: stays
    Move(chipAt(2));  // visited: stays unmuted
    Release(chipAt(2));
    EXPECT_EQ(muted(), (std::vector<bool>{true, false, false, true, true, true}));

    // A press and release on one chip toggles it; undo brings it back.
    editor->Core().StartNewUndoStep();
    Press(chipAt(5));
    Release(chipAt(5));
    EXPECT_FALSE(Preset().slots[5].mute);
    editor->Core().Undo();
    EXPECT_TRUE(Preset().slots[5].mute);
}

// Shows that the layout follows the document's sequencer flag on the timer tick, in both
// directions.
TEST_F(WindowButtonsTest, TopBarFollowsTheSequencerAndMovesFiveViews) {
    Open();
    struct Place {
        const char* what;
        CView* view;
        double x;  // with the sequencer shown
    };
    const Place places[] = {
        {"master knob", Top().MasterKnob(), 510}, {"undo", Top().UndoChip(), 546}, {"redo", Top().RedoChip(), 588},
        {"learn", Top().LearnChip(), 374},        {"solo", Top().SoloChip(), 458},
    };
    // The title and the sequencer chip must stay put. Their places are read before the first
    // switch and compared after each one.
    const double fixed[] = {Top().TitleButton()->getViewSize().left, Top().SequencerChip()->getViewSize().left};
    // Hidden comes twice so that the way back is tested too. A shift added to the current place,
    // and not to a fixed one, would drift with repeated switching.
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on ? "sequencer shown" : "sequencer hidden");
        editor->Core().Document().useSequencer = on;
        editor->OnTimer();
        for (const Place& p : places) {
            SCOPED_TRACE(p.what);
            // With the sequencer hidden the views sit 70 units further right: undo goes from 546
            // to 616, for example, and returns to 546 when it is shown.
            EXPECT_DOUBLE_EQ(p.view->getViewSize().left, p.x + (on ? 0 : 70));
            // In VSTGUI the area that takes the mouse is kept apart from the view's size. If only
            // the size moved, clicks would still land on the old place.
            EXPECT_EQ(p.view->getMouseableArea(), p.view->getViewSize());
        }
        EXPECT_EQ(Top().StepRecordChip()->isVisible(), on);
        EXPECT_EQ(Top().SequencerChip()->isOn(), on);
        EXPECT_DOUBLE_EQ(Top().TitleButton()->getViewSize().left, fixed[0]);
        EXPECT_DOUBLE_EQ(Top().SequencerChip()->getViewSize().left, fixed[1]);
    }
}

TEST_F(WindowButtonsTest, TopBarShowsNameMasterLevelAndSolo) {
    Open();
    Preset().preset_name = "Night Drive";
    // The knob position each level is shown at; -47 dB rounds to the -48
    // position, so only it does not come back as itself.
    struct Level {
        std::int32_t db;
        // The knob runs from 0 to 1000 with 0 dB in the middle. Above it, 6 dB take 250 positions;
        // below it, the first 24 dB take 375 and the last 24 only 125, so the lowest levels lie
        // closest together.
        float shown;
    };
    for (const Level l : {Level{-48, 0}, {-47, 0}, {-24, 125}, {0, 500}, {6, 750}, {12, 1000}}) {
        SCOPED_TRACE(l.db);
        Preset().master_output_db = l.db;
        editor->OnTimer();
        EXPECT_EQ(Top().MasterKnob()->getValue(), l.shown);
    }
    // Goes from level to knob and back for each whole decibel. Two levels sharing a position would
    // make one of them read back wrong, and a user's untouched knob would then stand for another
    // level.
    for (std::int32_t db = -48; db <= 12; ++db) {
        // Position 0 reads back as -48, so -47 cannot make the round trip.
        if (db == -47) continue;
        Preset().master_output_db = db;
        editor->OnTimer();
        EXPECT_EQ(vst3::winui::MasterDbFromKnob(Top().MasterKnob()->getValue() / 1000.0), db) << db;
    }
    EXPECT_EQ(Top().TitleButton()->getText(), "Night Drive");

    EXPECT_FALSE(Top().SoloChip()->isVisible());
    // One soloed slot is enough to show the chip, whichever slot is selected in the panel.
    Preset().slots[4].solo = true;
    editor->OnTimer();
    EXPECT_TRUE(Top().SoloChip()->isVisible());
    Preset().slots[4].solo = false;
    editor->OnTimer();
    EXPECT_FALSE(Top().SoloChip()->isVisible());
}

TEST_F(WindowButtonsTest, UndoAndRedoChipsDimWhereTheHistoryEnds) {
    Open();
    EXPECT_TRUE(Top().UndoChip()->isDimmed());
    EXPECT_TRUE(Top().RedoChip()->isDimmed());
    // The record is changed first and then pushed, because writing to the document alone makes no
    // undo step.
    Preset().slots[0].output_level = 40;
    editor->Core().PushSamplerState();
    // No OnTimer or Sync is called in this test, so the chips must be updated as part of the push
    // and the undo themselves.
    EXPECT_FALSE(Top().UndoChip()->isDimmed());
    editor->Core().Undo();
    EXPECT_TRUE(Top().UndoChip()->isDimmed());
    // The single step has moved from the undo side to the redo side, so the two chips swap their
    // dimming.
    EXPECT_FALSE(Top().RedoChip()->isDimmed());
}

TEST_F(WindowButtonsTest, SamplerRefreshShowsTheSelectedSlotOnItsChipsPadsAndLamps) {
    Open();
    struct Case {
        const char* what;
        // Counted from 0, while the window counts from 1: slot 2 is titled SAMPLE 3.
        int slot;
        // Applied to the shared preset before the refresh. Nothing is reset between cases, so each
        // one sets the fields its own checks depend on.
        std::function<void(PresetRecord&)> set;
        std::function<void(WindowButtonsTest&)> check;
    };
    using T = WindowButtonsTest;
    const std::vector<Case> cases = {
        {"slot 3 selected", 2, [](PresetRecord&) {},
         [](T& t) {
             for (int s = 0; s < 6; ++s) {
                 // Pad and lamp are checked on all six slots, so one left lit from an earlier
                 // selection is caught.
                 EXPECT_EQ(t.Slots().SlotPad(s)->isLit(), s == 2);
                 EXPECT_EQ(t.Slots().SelectLed(s)->isOn(), s == 2);
             }
             EXPECT_EQ(t.Chips().slotTitle->text(), "SAMPLE 3");
         }},
        {"no input: record pads off", 0, [](PresetRecord& p) { p.rec_input_mode = 0; },
         [](T& t) {
             for (int s = 0; s < 6; ++s) EXPECT_TRUE(t.Slots().RecordPad(s)->isDisabled());
             EXPECT_EQ(t.Chips().inputMode->mode(), 0);
         }},
        {"resampling: record pads on", 0, [](PresetRecord& p) { p.rec_input_mode = 2; },
         [](T& t) {
             EXPECT_FALSE(t.Slots().RecordPad(5)->isDisabled());
             EXPECT_EQ(t.Chips().inputMode->mode(), 2);
         }},
        {"mute and solo", 1,
         [](PresetRecord& p) {
             p.slots[1].mute = true;
             p.slots[1].solo = true;
             p.slots[4].mute = true;
         },
         [](T& t) {
             EXPECT_EQ(t.Chips().slotMute->getValue(), 1.f);
             EXPECT_EQ(t.Chips().slotSolo->getValue(), 1.f);
             // The row shows the mute of every slot, 1 and 4 here, while the panel's own mute and
             // solo chips show only the selected slot.
             for (int s = 0; s < 6; ++s) EXPECT_EQ(t.Slots().MuteChip(s)->getValue(), s == 1 || s == 4 ? 1.f : 0.f);
         }},
        {"main output", 0, [](PresetRecord& p) { p.slots[0].output = 0; },
         [](T& t) {
             EXPECT_EQ(t.Chips().output->text(), "MASTER");
             EXPECT_EQ(t.Chips().output->style().text, UiPalette::TextMuted);
             EXPECT_EQ(t.Chips().output->style().frame, UiPalette::SwitchText);
         }},
        {"output bus 3", 0, [](PresetRecord& p) { p.slots[0].output = 3; },
         [](T& t) {
             EXPECT_EQ(t.Chips().output->text(), "OUT 3");
             EXPECT_EQ(t.Chips().output->style().text, UiPalette::EditChipFill);
             EXPECT_EQ(t.Chips().output->style().frame, (CColor{0x64, 0xa5, 0xb6, 0x99}));
         }},
        {"mono, retrigger, loop target faded", 0,
         [](PresetRecord& p) {
             p.slots[0].voice_mode = 1;
             p.slots[0].lfo_phase_mode = 0;
             p.slots[0].lfo_target = 2;
         },
         [](T& t) {
             EXPECT_EQ(t.Chips().voiceMode->text(), "MONO");
             EXPECT_EQ(t.Chips().lfoPhase->text(), "RETRIG");
             EXPECT_EQ(t.Chips().lfoTarget->text(), "LOOP");
             // The last byte of a CColor is its alpha: 0x59 is 89 of 255, about 35 percent, which
             // is the fading the case is named for.
             EXPECT_EQ(t.Chips().lfoTarget->style().text, (CColor{0x3c, 0x43, 0x50, 0x59}));
         }},
        {"poly, free, low-pass target", 0,
         [](PresetRecord& p) {
             p.slots[0].voice_mode = 0;
             p.slots[0].lfo_phase_mode = 1;
             p.slots[0].lfo_target = 1;
         },
         [](T& t) {
             EXPECT_EQ(t.Chips().voiceMode->text(), "POLY");
             EXPECT_EQ(t.Chips().lfoPhase->text(), "FREE");
             EXPECT_EQ(t.Chips().lfoTarget->text(), "LPF");
             EXPECT_EQ(t.Chips().lfoTarget->style().text, UiPalette::TextMuted);
         }},
        {"loop forward", 0, [](PresetRecord& p) { p.slots[0].loop_mode = 1; },
         [](T& t) {
             EXPECT_EQ(t.Chips().loopMode->text(), "FWD");
             EXPECT_EQ(t.Chips().loopMode->style().frame, UiPalette::LoopModeFrameOn);
         }},
        {"loop off", 0, [](PresetRecord& p) { p.slots[0].loop_mode = 0; },
         [](T& t) {
             EXPECT_EQ(t.Chips().loopMode->text(), "OFF");
             EXPECT_EQ(t.Chips().loopMode->style().frame, UiPalette::Hairline);
         }},
        {"no sample: COPY, CLEAR, SAVE off", 3, [](PresetRecord& p) { p.slots[3].sample_data.clear(); },
         [](T& t) {
             EXPECT_FALSE(t.Chips().copySlot->isEnabled());
             EXPECT_FALSE(t.Chips().clearSlot->isEnabled());
             EXPECT_FALSE(t.Chips().saveSample->isEnabled());
             // EDIT and LOAD stay usable on an empty slot, unlike the three chips that need a
             // sample to act on.
             EXPECT_TRUE(t.Chips().editSample->isEnabled());
             EXPECT_TRUE(t.Chips().loadSample->isEnabled());
         }},
        {"a sample: COPY, CLEAR, SAVE on", 3, [](PresetRecord& p) { p.slots[3].sample_data = {1}; },
         [](T& t) {
             EXPECT_TRUE(t.Chips().copySlot->isEnabled());
             EXPECT_TRUE(t.Chips().clearSlot->isEnabled());
             EXPECT_TRUE(t.Chips().saveSample->isEnabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(Preset());
        // The slot is selected after the preset is changed and before the refresh, so the panel is
        // filled once from the final state.
        editor->Core().SelectSlot(c.slot);
        Sync();
        c.check(*this);
    }
}

TEST_F(WindowButtonsTest, IndicatorsTheCommandsAskFor) {
    Open();
    // The calls go straight to the view interface and leave the document alone, so each lamp or
    // chip must answer to the call and not to the preset.
    vst3::EditorViews& views = editor->Core().Views();
    views.ShowRecordLed(2, true);
    EXPECT_TRUE(Slots().RecordLed(2)->isOn());
    views.ShowRecordLed(2, false);
    EXPECT_FALSE(Slots().RecordLed(2)->isOn());
    views.ShowCopySlotMode(true);
    EXPECT_EQ(Chips().copySlot->getValue(), 1.f);
    views.ShowCopySlotMode(false);
    EXPECT_EQ(Chips().copySlot->getValue(), 0.f);
    views.ShowFollowSlot(true);
    EXPECT_TRUE(Top().FollowChip()->isOn());
    views.ShowStepRecord(true);
    EXPECT_TRUE(Top().StepRecordChip()->isOn());
    // The chip appears although no slot in the document is soloed: the argument alone decides
    // here.
    views.RefreshSoloIndicator(true);
    EXPECT_TRUE(Top().SoloChip()->isVisible());
    for (const bool dimmed : {true, false}) {
        views.ShowSlotPadsDimmed(dimmed);
        for (int s = 0; s < 6; ++s) EXPECT_EQ(Slots().SlotPad(s)->isDimmed(), dimmed) << s;
    }
}

// The frame's children are also the drawing order: the top bar first, then
// the sampler panel's controls in their rows, each chip among the value
// controls where it belongs.
TEST_F(WindowButtonsTest, ControlsAreBuiltInDrawingOrder) {
    Open();
    std::vector<std::int32_t> expected = {5007, 5013, 5008, 5003, 5004, 5015, 5012, 5006,
                                          5005, 5000, 5001, 5002, 2040, 6300, 6301};
    // The three families alternate slot by slot: 1000, 1100, 1200, then 1001, 1101, 1201 and so
    // on, not one whole row after another.
    for (int s = 0; s < 6; ++s) {
        for (const std::int32_t family : {1000, 1100, 1200}) expected.push_back(family + s);
    }
    for (const std::int32_t tag : {2035, 2030, 2031, 2032, 2033, 2034, 6100, 6200, 6101, 2013, 6102, 6201,
                                   2020, 2000, 2001, 2021, 2010, 6204, 2011, 2012, 6202, 2002, 6203})
        expected.push_back(tag);
    for (int k = 0; k < 14; ++k) expected.push_back(6000 + k);

    std::vector<std::int32_t> built;
    // Only the frame's direct children are walked, from first to last, which is the order they are
    // drawn in. A control moved into a container would drop out of the list.
    for (std::uint32_t i = 0; i < Frame()->getNbViews(); ++i) {
        const auto* control = dynamic_cast<const CControl*>(Frame()->getView(i));
        // Plain views carry no tag and are skipped.
        if (control == nullptr) continue;
        const std::int32_t tag = control->getTag();
        // Limits the comparison to the tag ranges the test lists. A new control whose tag falls
        // inside them fails the test until it is added to the expected order.
        if ((tag >= 1000 && tag < 3000) ||
            (tag >= 5000 && tag <= 5015 && tag != 5009 && tag != 5010 && tag != 5011 && tag != 5014) ||
            (tag >= 6000 && tag < 6400))
            built.push_back(tag);
    }
    EXPECT_EQ(built, expected);
}

TEST(LoopModeModulation, StepsOfTwentyFivePastTwelveWithinTheModes) {
    struct Case {
        std::int32_t mode, offset, shown;
        bool moved;
    };
    // The offset is rounded to steps of 25 and the result held within modes 0 to 2. So 12 gives no
    // step, 13 and 37 give one, and 38 gives two; 0 with -40 would go to -2 and stays at 0.
    for (const Case c : {Case{1, 13, 2, true},
                         {1, 12, 1, false},
                         {1, -12, 1, false},
                         {1, -13, 0, true},
                         {2, 13, 2, true},
                         {0, -40, 0, true},
                         {0, 38, 2, true},
                         {0, 0, 0, false},
                         {0, 37, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.offset);
        const vst3::ModulatedLoopMode m = vst3::ModulateLoopMode(c.mode, c.offset);
        EXPECT_EQ(m.shown, c.shown);
        // The flag tells that the offset made at least one step, not that the mode differs: mode 2
        // with 13 stays at 2 and still counts as moved.
        EXPECT_EQ(m.moved, c.moved);
    }
}

}  // namespace
}  // namespace zelk::test
