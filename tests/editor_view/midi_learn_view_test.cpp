// MIDI learn in the opened window over the real engine linked to the real
// controller: the overlay shown over the sampler panel, a click on the LPF
// control and the host's controller 20 learn it; then controller 20 moves the
// engine's LPF and, on the next tick, the knob. The mapping is in the file a
// new instance reads, and Escape leaves the mode. And the overlay's look.
#include <string>
#include <vector>

#include "document/records/slot_params.h"
#include "library/midi_mappings.h"
#include "sdk/vstgui/ctextedit.h"
#include "tests/editor_view/linked_editor_view_fixture.h"
#include "tests/editor_view/reference_image.h"
#include "tests/host/host_events.h"
#include "tests/plugin/controller_test_support.h"
#include "ui/dialogs/midi_learn_overlay.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/midi_learn_commands.h"
#include "ui/editor/midi_learn_zones.h"
#include "ui/widgets/knob.h"
#include "ui/widgets/top_bar_chip.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;

// Runs learn mode along three paths: direct calls that compute the zones, mouse events sent to the
// frame, and parameter changes carried into the engine by an audio block. Block lets the engine
// take in what is pending, and FireTimers then brings the engine's news to the editor, so an
// expectation set before the matching step would still read the old value. The saved mapping list
// is the state that outlives an editor, and it links what one instance learns to what the next one
// plays.
constexpr int kLpfKnob = 8;
constexpr int kLpf = static_cast<int>(SlotParam::kLpf);
constexpr const char* kProject = R"({"preset_name":"Learn","slots":[
  {"display_file_name":"Kick","channel":1,"filter_lpf":70},{"display_file_name":"Pad","channel":2,"filter_lpf":40}]})";

TEST(MidiLearnZones, TheControlsGrownByThreeInDrawingOrder) {
    const std::vector<vst3::winui::MidiLearnZone> sampler = vst3::SamplerLearnZones();
    ASSERT_EQ(sampler.size(), 19u);
    // The samples run from the first zone to the last of the 19. The index is part of the
    // expectation, so a zone added or moved in the middle of the list shifts those after it and
    // fails here.
    struct Case {
        std::size_t index;
        SlotParam target;
        CRect rect;
    } const cases[] = {
        {0, SlotParam::kStart, CRect(718.98, 87.97, 957.40, 106.77)},
        {3, SlotParam::kOctave, CRect(226.33, 260.20, 265.33, 313.00)},
        {11, SlotParam::kLpf, CRect(672.38, 260.20, 711.38, 313.00)},
        {18, SlotParam::kSolo, CRect(93.59, 286.50, 147.59, 312.50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(sampler[c.index].target, static_cast<int>(c.target));
        EXPECT_NEAR(sampler[c.index].rect.left, c.rect.left, 1e-9);
        EXPECT_NEAR(sampler[c.index].rect.top, c.rect.top, 1e-9);
        EXPECT_NEAR(sampler[c.index].rect.right, c.rect.right, 1e-9);
        EXPECT_NEAR(sampler[c.index].rect.bottom, c.rect.bottom, 1e-9);
    }
    // The scene chips among the views, in scene order; a missing one is left out.
    std::vector<CView*> views;
    // The views are made out of order, fifth scene first, so the sorted result cannot come from
    // the order of the list. Chips step by 74.7 units: scene 4 starts at 157.2 + 298.8 = 456.
    for (int scene : {4, 0, 7}) {
        const double x = 157.2 + 74.7 * scene;
        views.push_back(new CTextEdit(CRect(x, 342.6, x + 68.3, 369), nullptr, vst3::ControlTag::kSceneChip + scene));
    }
    // A view with another tag must be passed over: four views go in and three zones come out.
    views.push_back(new CTextEdit(CRect(0, 0, 10, 10), nullptr, vst3::ControlTag::kSceneCopy));
    const std::vector<vst3::winui::MidiLearnZone> scenes = vst3::SceneLearnZones(views);
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].target, static_cast<int>(SlotParam::kScene1));
    EXPECT_EQ(scenes[1].target, static_cast<int>(SlotParam::kScene5));
    EXPECT_EQ(scenes[2].target, static_cast<int>(SlotParam::kScene8));
    // The chip of scene 0 spans x from 157.2 and ends at y 369. Three units more on each side give
    // 157.2 - 3 = 154.2 and 369 + 3 = 372.
    EXPECT_NEAR(scenes[0].rect.left, 154.2, 1e-9);
    EXPECT_NEAR(scenes[0].rect.bottom, 372, 1e-9);
    // A new view starts with one reference, held here, and no container takes it over, so the test
    // gives it back itself.
    for (CView* view : views) view->forget();
}

class MidiLearnViewTest : public LinkedEditorViewTest {
protected:
    void Open() {
        OpenOnController(kProject, true);
        // The engine plays the restored project, as a host's setState leaves it.
        editor->Core().PushSamplerState();
        Block();
    }
    // Takes window units and converts them to pixels. The press carries a time because the time
    // between presses decides whether two of them make a double click.
    void Click(CPoint units, std::uint64_t timeMs) {
        Frame()->platformOnMouseDown(Pixels(units), CButtonState(kLButton), timeMs);
        Frame()->platformOnMouseUp(Pixels(units), CButtonState(kLButton));
    }
    // One audio block carrying the host's controller k on MIDI channel 1.
    void HostController(int k, int value) {
        // The host sends a controller as a normalised parameter: 127 becomes 1.0, 64 about 0.504
        // and 0 stays 0. The proxy's channel counts from 0, so 0 here is MIDI channel 1, the
        // channel of the first slot in the project.
        changes.Add(static_cast<std::uint32_t>(MidiProxyParamId(0, k)), 0, value / 127.0);
        Block();
    }
    vst3::winui::MidiLearnOverlay* SamplerOverlay() { return editor->Window().LearnOverlays().SamplerOverlay(); }
    // Looks the zone up by its target rather than by a fixed index, so a changed drawing order
    // does not move the click. With no such zone the point is the origin, and the check of the
    // learn target fails.
    CPoint LpfZoneCentre() {
        for (const vst3::winui::MidiLearnZone& zone : vst3::SamplerLearnZones())
            if (zone.target == kLpf) return zone.rect.getCenter();
        return CPoint();
    }
};

TEST_F(MidiLearnViewTest, AControllerLearnedForTheCutoffMovesTheEngineAndTheKnob) {
    Open();
    vst3::winui::Knob* lpf = editor->Window().Sampler().SlotKnob(kLpfKnob);
    ASSERT_NE(SamplerOverlay(), nullptr);
    EXPECT_FALSE(SamplerOverlay()->isVisible());
    vst3::ToggleMidiLearn(editor->Core());
    EXPECT_TRUE(SamplerOverlay()->isOpen());
    EXPECT_TRUE(editor->Window().LearnOverlays().SceneOverlay()->isOpen()) << "the sequencer panel is shown";
    // The overlay lies over the panel and takes the press, which chooses the target. The knob
    // beneath must keep the project's 70.
    Click(LpfZoneCentre(), 1000);
    EXPECT_EQ(editor->Core().State().learnTarget, kLpf);
    EXPECT_EQ(lpf->getValue(), 70) << "the click does not reach the knob";

    HostController(20, 64);
    // The block only reports the controller to the engine; the tick is what pairs it with the
    // chosen target, updates the overlay's number and saves the list.
    host.Loop().FireTimers();
    EXPECT_EQ(editor->Core().MidiMappings()[kLpf], 20);
    EXPECT_EQ(SamplerOverlay()->ccNumbers[kLpf], 20);
    EXPECT_EQ(LoadMidiMappings()[kLpf], 20);

    // The learned controller now plays the slots on its channel.
    Block();  // the engine takes the new mappings
    // The top value 127 is 1.0 of the parameter's range and gives an LPF of 100. The second slot
    // listens on channel 2 and keeps the project's 40.
    HostController(20, 127);
    EXPECT_EQ(TheEngine().GetSampler().Settings().slots[0].filter_lpf, 100);
    EXPECT_EQ(TheEngine().GetSampler().Settings().slots[1].filter_lpf, 40) << "another channel";
    // The engine already has the new value, and this tick carries it into the knob and the
    // document.
    host.Loop().FireTimers();
    EXPECT_EQ(lpf->getValue(), 100);
    EXPECT_EQ(editor->Core().Document().samplerDocument.slots[0].filter_lpf, 100);

    // Escape leaves the mode and the overlays hide.
    editor->Dialogs().CloseTopmostDialog(Frame());
    EXPECT_FALSE(editor->Core().State().midiLearnMode);
    EXPECT_FALSE(SamplerOverlay()->isVisible());

    // A new instance reads the mapping and hands it to its engine.
    Release();
    // The project is restored with an LPF of 70, so the 0 expected below has to come from the
    // controller through the mapping that was read back.
    Open();
    EXPECT_EQ(editor->Core().MidiMappings()[kLpf], 20);
    Block();
    HostController(20, 0);
    EXPECT_EQ(TheEngine().GetSampler().Settings().slots[0].filter_lpf, 0);
}

TEST_F(MidiLearnViewTest, TheExitChipShowsInTheWindowExactlyWhileLearning) {
    Open();
    vst3::winui::TopBarChip* chip = editor->Window().Top().LearnChip();
    const CPoint centre = Pixels(chip->getViewSize().getCenter());
    auto shown = [&] {
        // Redraws what is due in the real window before the pixel is read, so a chip made visible
        // without asking for a repaint would leave the old colour and fail.
        const COffscreenSurface& image = Window()->update();
        return image.getPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    };
    const CColor without = shown();
    // The steps run in this order on one editor, each from the mode the last one left: the toggle
    // enters and leaves, and choosing a target in between must not end the mode.
    struct Step {
        const char* what;
        void (*run)(vst3::EditorCore&);
        bool learning;
    } const steps[] = {
        {"the menu's MIDI Learn", &vst3::ToggleMidiLearn, true},
        {"a chosen target", [](vst3::EditorCore& core) { vst3::SelectLearnTarget(core, kLpf); }, true},
        {"the exit chip", &vst3::ExitMidiLearn, false},
        {"MIDI Learn again", &vst3::ToggleMidiLearn, true},
        {"the menu's Exit MIDI Learn", &vst3::ToggleMidiLearn, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(editor->Core());
        EXPECT_EQ(editor->Core().State().midiLearnMode, step.learning);
        EXPECT_EQ(chip->isVisible(), step.learning);
        EXPECT_EQ(shown() == without, !step.learning) << "the window redrawn where the chip is";
    }
}

TEST_F(MidiLearnViewTest, TheOverlayOverTheSamplerPanelAtZoomOneAndTwo) {
    MidiLearnList mappings{};
    mappings[kLpf] = 74;
    mappings[static_cast<int>(SlotParam::kStart)] = 21;
    mappings[static_cast<int>(SlotParam::kSolo)] = 9;
    // Saved before the editor is made, so it opens with these three numbers on its overlay.
    ASSERT_TRUE(SaveMidiMappings(mappings));
    Restore(kProject, false);
    editor = new vst3::ZelkSampleEditorViewWin(controller, TheEngine());
    ASSERT_TRUE(Attach());
    host.Loop().FireTimers();
    vst3::ToggleMidiLearn(editor->Core());
    // Attack has no controller in the list, so the reference holds a chosen target beside the
    // mapped and the plain ones.
    vst3::SelectLearnTarget(editor->Core(), static_cast<int>(SlotParam::kAttack));
    EXPECT_FALSE(editor->Window().LearnOverlays().SceneOverlay()->isVisible()) << "no sequencer panel";
    ExpectMatchesReference(Frame(), 1.0, "midi_learn_overlay_1x.png", fonts->path());
    ExpectMatchesReference(Frame(), 2.0, "midi_learn_overlay_2x.png", fonts->path());
}

}  // namespace
}  // namespace zelk::test
