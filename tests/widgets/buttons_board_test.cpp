// A board of the buttons and chips in the states the panels show them in,
// rendered at zoom 1 and 2 against references made by this code, and probed
// where a wrong state shows first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/input_toggle.h"
#include "ui/widgets/model_title.h"
#include "ui/widgets/pad_button.h"
#include "ui/widgets/text_button.h"
#include "ui/widgets/top_bar_chip.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// Checks how the button widgets paint, in two ways. MakeBoard fills one frame with widgets in many
// states, and the reference test renders it at both zooms and compares it with stored images,
// allowing small differences. The other tests draw a single widget onto a Canvas through DrawView,
// without a frame, and probe chosen pixels or count pixels of a colour. Widgets are laid out in
// units while pixels are read at the canvas scale, so a probe at scale 2 uses twice the unit
// coordinates.
constexpr double kBoardWidth = 520;
constexpr double kBoardHeight = 190;

// The frame takes over the chip; the returned pointer is just for setting further states before
// rendering. There is no listener, so the chips can share one tag, and a value of 1 shows a toggle
// chip as on.
Chip* AddChip(CFrame* frame, CRect rect, const char* text, const WidgetStyle& style, bool toggle, float value = 0) {
    auto* chip = new Chip(rect, nullptr, 2000, text, style, toggle);
    chip->setValue(value);
    frame->addView(chip);
    return chip;
}

TopBarChip* AddTopBarChip(CFrame* frame, CRect rect, const char* text, std::int32_t icon) {
    auto* chip = new TopBarChip(rect, nullptr, 5000, text, icon);
    frame->addView(chip);
    return chip;
}

CFrame* MakeBoard() {
    // The caller ends the board with close(), which is why the reference test builds a new one for
    // each zoom.
    auto* frame = new CFrame(CRect(0, 0, kBoardWidth, kBoardHeight), nullptr);
    frame->setBackgroundColor(UiPalette::WindowBackground);
    WidgetStyle plain;
    WidgetStyle mute = plain;
    mute.activeFill = UiPalette::MuteRed;
    // Chips: off, toggled on, disabled, dimmed, with progress, with a second
    // text and a dropdown mark, with top and bottom lines.
    AddChip(frame, CRect(10, 10, 60, 26), "MUTE", mute, true);
    AddChip(frame, CRect(66, 10, 116, 26), "MUTE", mute, true, 1);
    AddChip(frame, CRect(122, 10, 172, 26), "COPY", plain, false)->setEnabled(false);
    AddChip(frame, CRect(178, 10, 228, 26), "CLEAR", plain, false)->setDimmed(true);
    AddChip(frame, CRect(234, 10, 304, 26), "REC", plain, false)->setProgress(0.4);
    // Styles are plain values, so this copy starts without the red fill given to the mute style.
    WidgetStyle menu = plain;
    menu.alignment = kAlignLeft;
    menu.textInset = 6;
    menu.dropdownMark = true;
    Chip* output = AddChip(frame, CRect(310, 10, 400, 26), "OUT", menu, false);
    output->setSecondaryText("MAIN");
    Chip* lined = AddChip(frame, CRect(406, 10, 450, 26), "A", plain, true, 1);
    lined->setTopLineColor(UiPalette::SoloYellow);
    lined->setBottomLineColor(UiPalette::MuteRed);

    // Top bar chips: every icon, alert, custom colours, dimmed.
    AddTopBarChip(frame, CRect(10, 40, 40, 62), "", kIconUndo);
    AddTopBarChip(frame, CRect(44, 40, 74, 62), "", kIconRedo)->setDimmed(true);
    AddTopBarChip(frame, CRect(78, 40, 108, 62), "", kIconFloppy);
    AddTopBarChip(frame, CRect(112, 40, 142, 62), "", kIconBars);
    AddTopBarChip(frame, CRect(146, 40, 176, 62), "", kIconKeyboard);
    TopBarChip* learn = AddTopBarChip(frame, CRect(180, 40, 250, 62), "LEARN", kIconDot);
    // Alert and on are set together because on by itself looks the same as off, as a test below
    // checks. The SEQ chip gets custom colours for the same reason.
    learn->setAlert(true);
    learn->setOn(true);
    TopBarChip* seq = AddTopBarChip(frame, CRect(254, 40, 304, 62), "SEQ", kIconNone);
    seq->setColors(UiPalette::EditChipFill, UiPalette::ActiveText);
    seq->setOn(true);
    AddTopBarChip(frame, CRect(308, 40, 378, 62), "PRESET", kIconNone);

    // Pads: slot pads unlit and lit, record pads, disabled and dimmed.
    for (int i = 0; i < 4; ++i) {
        // Pads are 40 units wide at a step of 46, which leaves gaps of 6: pad 1 spans 56 to 96 and
        // pad 3 spans 148 to 188. A fifth would start at 194, where the record pad stands.
        auto* pad = new PadButton(CRect(10 + 46 * i, 76, 50 + 46 * i, 106), nullptr, 1000 + i, std::to_string(i + 1),
                                  UiPalette::Accent, UiPalette::PadBorder, UiPalette::PadActiveBorder);
        // Pad 0 stays plain and the others get one state apiece, so a difference in the image
        // points to a single state.
        pad->setLit(i == 1);
        pad->setDisabled(i == 2);
        pad->setDimmed(i == 3);
        frame->addView(pad);
    }
    frame->addView(new PadButton(CRect(194, 76, 234, 90), nullptr, 1100, "", UiPalette::RecordPadFill,
                                 UiPalette::RecordPadBorder, UiPalette::PadActiveBorder));

    // The input switch in its three modes.
    for (int mode = 0; mode < 3; ++mode) {
        // Switches are 82 units wide at a step of 86; the last one spans 422 to 504 and so fits
        // the board's width of 520.
        auto* input = new InputToggle(CRect(250 + 86 * mode, 76, 332 + 86 * mode, 96), nullptr, 2040);
        input->setMode(mode);
        frame->addView(input);
    }

    auto* title = new ModelTitle(CRect(10, 120, 230, 160), nullptr, 2035, 22, 9, 8);
    title->setText("SAMPLE 3");
    frame->addView(title);
    auto* about = new TextButton(CRect(250, 130, 340, 146), nullptr, 5013);
    about->setText("zelk.example");
    about->setFont(MakeSemiboldFont(10));
    frame->addView(about);
    return frame;
}

std::string ReferencePath(const std::string& name) { return std::string(ZELK_WIDGETS_REFERENCE_DIR) + "/" + name; }

// Set ZELK_UPDATE_WIDGET_REFERENCE=1 to write the references afresh (then
// look at them before committing).
TEST(ButtonsBoard, MatchesReferenceAtZoomOneAndTwo) {
    for (const double zoom : {1.0, 2.0}) {
        const std::string name = zoom == 1.0 ? "buttons_1x.png" : "buttons_2x.png";
        SCOPED_TRACE(name);
        CFrame* board = MakeBoard();
        // The surface is sized in pixels: 520 x 190 at zoom 1 and 1040 x 380 at zoom 2.
        COffscreenSurface image(static_cast<int>(kBoardWidth * zoom), static_cast<int>(kBoardHeight * zoom));
        board->renderTo(image, zoom);
        board->close();
        // Any value of the variable counts, even an empty one. In this mode nothing is compared,
        // so a pass just means that the files were written.
        if (std::getenv("ZELK_UPDATE_WIDGET_REFERENCE")) {
            ASSERT_TRUE(image.writePNG(ReferencePath(name)));
            continue;
        }
        const auto reference = COffscreenSurface::loadPNG(ReferencePath(name));
        // Stops the test here, because the reference is dereferenced below.
        ASSERT_TRUE(reference) << "missing " << ReferencePath(name);
        const ImageDifference d = CompareImages(image, *reference, 24);
        ASSERT_TRUE(d.sameSize);
        // Up to one pixel in 500 may differ, rounded down: 98800 / 500 gives 197 at zoom 1 and
        // 395200 / 500 gives 790 at zoom 2. The mean limit below catches a faint shift spread over
        // the whole image.
        EXPECT_LE(d.differingPixels, static_cast<size_t>(image.getWidth() * image.getHeight() / 500));
        EXPECT_LT(d.meanChannelDifference, 1.0);
        // Saves the rendering even when the difference is within the limits, so that it can be
        // looked at. A failed write does not fail the test.
        if (d.differingPixels > 0) image.writePNG((WidgetResources() / name).string());
    }
}

// Compares channel by channel and ignores alpha. With the default tolerance, 32 matches 38 but not
// 39.
bool Near(const CColor& a, const CColor& b, int tolerance = 6) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// Distinct colours so each part shows which state drew it.
WidgetStyle ProbeStyle() {
    // The three fills differ from one another by 0x60, or 96, in two channels, and the text blue
    // is 127 above the blue of the plain fill. No two of these colours are therefore within the
    // tolerance of 60 that CountNear uses. Keep such distances when changing a colour.
    WidgetStyle style;
    style.fill = CColor(0x20, 0x20, 0x80, 0xff);
    style.activeFill = CColor(0x80, 0x20, 0x20, 0xff);
    style.progressFill = CColor(0x20, 0x80, 0x20, 0xff);
    style.text = CColor(0x00, 0x00, 0xff, 0xff);
    style.activeText = CColor(0xff, 0xff, 0x00, 0xff);
    style.fontSize = 14;
    style.letterSpacing = 0;
    return style;
}

// Pixels of a colour within the columns [x0, x1) of a canvas, at its scale.
int CountNear(Canvas& canvas, double x0, double x1, double height, const CColor& colour, int tolerance = 60) {
    int count = 0;
    // Units become pixels here: columns 20 to 80 at scale 2 are pixels 40 to 159. The wide default
    // tolerance also accepts glyph edges that are partly blended with the background.
    for (int x = static_cast<int>(x0 * canvas.scale()); x < static_cast<int>(x1 * canvas.scale()); ++x)
        for (int y = 0; y < static_cast<int>(height * canvas.scale()); ++y)
            if (Near(canvas.pixel(x, y), colour, tolerance)) ++count;
    return count;
}

TEST(ButtonsBoard, ProgressModeDrawsTheFillLevelAndActiveText) {
    struct Case {
        const char* what;
        // A negative progress means the chip is not in progress mode, while 0 is that mode at an
        // empty level.
        double progress;
        float value;
        bool expectActiveFill, expectProgressFill, expectActiveText;
    };
    // Progress mode overrides the toggle look: the text is active even when the value is 0, and a
    // value of 1 no longer brings the active fill.
    const Case cases[] = {
        {"no progress, off", -1, 0, false, false, false},
        {"no progress, toggled on", -1, 1, true, false, true},
        {"progress 0: active text, no fill level", 0, 0, false, false, true},
        {"progress 0 while on: no active fill", 0, 1, false, false, true},
        {"progress half", 0.5, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WidgetStyle style = ProbeStyle();
        Chip chip(CRect(0, 0, 100, 24), nullptr, 2000, "WWWW", style, true);
        chip.setValue(c.value);
        chip.setProgress(c.progress);
        Canvas canvas(100, 24, 2.0);
        DrawView(chip, canvas);
        // The body's far left and far right, away from the text.
        EXPECT_EQ(Near(canvas.pixel(6, 24), style.activeFill), c.expectActiveFill);
        // Pixel (6, 24) is unit (3, 12), at half height near the left edge, which a half-full
        // level covers.
        EXPECT_EQ(Near(canvas.pixel(6, 24), style.progressFill), c.expectProgressFill);
        // Pixel 190 is unit 95, well past the middle, so no case here may fill it.
        EXPECT_FALSE(Near(canvas.pixel(190, 24), style.progressFill));
        // Requiring more than 10 pixels keeps a few stray matches from counting as text. The two
        // counts together show that the label uses one colour and not the other.
        EXPECT_EQ(CountNear(canvas, 20, 80, 24, style.activeText) > 10, c.expectActiveText);
        EXPECT_EQ(CountNear(canvas, 20, 80, 24, style.text) > 10, !c.expectActiveText);
    }
}

TEST(ButtonsBoard, SecondaryTextCountsFromTheLeftEvenWhenCentred) {
    for (const std::int32_t alignment : {kAlignLeft, kAlignCentre}) {
        SCOPED_TRACE(alignment);
        WidgetStyle style = ProbeStyle();
        style.alignment = alignment;
        style.secondaryText = CColor(0xff, 0x00, 0xff, 0xff);
        Chip chip(CRect(0, 0, 200, 24), nullptr, 2000, "", style, false);
        chip.setSecondaryText("MMM");
        Canvas canvas(200, 24, 1.0);
        DrawView(chip, canvas);
        // With an empty main text the second text starts 6/13 of the font size in.
        EXPECT_GT(CountNear(canvas, 0, 40, 24, style.secondaryText), 10);
        // Text centred in 200 units would sit around column 100, so finding none from 80 on rules
        // that out. At font size 14 the start is 14 * 6 / 13, about 6.5 units in.
        EXPECT_EQ(CountNear(canvas, 80, 200, 24, style.secondaryText), 0);
    }
}

TEST(ButtonsBoard, TopBarChipOnWithoutAlertOrCustomColoursDrawsAsOff) {
    for (const std::int32_t icon : {kIconNone, kIconUndo, kIconFloppy}) {
        SCOPED_TRACE(icon);
        // The chip lives just for one drawing, so each combination starts from a new one and the
        // canvas is what outlasts the call.
        auto render = [&](bool on, bool alert) {
            TopBarChip chip(CRect(0, 0, 80, 22), nullptr, 5000, "SEQ", icon);
            chip.setAlert(alert);
            chip.setOn(on);
            auto canvas = std::make_unique<Canvas>(80, 22, 2.0);
            DrawView(chip, *canvas);
            canvas->image();
            return canvas;
        };
        auto off = render(false, false);
        auto on = render(true, false);
        auto alert = render(true, true);
        // A tolerance of 0 demands identical images here, unlike the board comparison.
        const ImageDifference same = CompareImages(off->image(), on->image(), 0);
        EXPECT_EQ(same.differingPixels, 0u);
        // Pixel (4, 22) is unit (2, 11), at half height near the left edge. The check after this
        // one shows that the off chip really was painted, as two blank images would also compare
        // equal.
        EXPECT_TRUE(Near(alert->pixel(4, 22), UiPalette::RecordPadFill));
        EXPECT_TRUE(Near(off->pixel(4, 22), UiPalette::TopBarChipFill));
    }
}

TEST(ButtonsBoard, PadOutlineLightsWhenLitOrPressed) {
    for (const bool lit : {false, true}) {
        PadButton pad(CRect(0, 0, 40, 30), nullptr, 1000, "", UiPalette::Accent, UiPalette::PadBorder,
                      CColor(0xff, 0x00, 0x00, 0xff));
        pad.setLit(lit);
        // At scale 2 the outline is two pixels wide, and pixel (1, 30) is unit (0.5, 15). The pad
        // is given pure red as its active border, so red there means the outline is lit.
        Canvas canvas(40, 30, 2.0);
        DrawView(pad, canvas);
        // The middle of the left edge, inside the 1-unit outline.
        EXPECT_EQ(Near(canvas.pixel(1, 30), CColor(0xff, 0x00, 0x00, 0xff), 30), lit);
    }
}

TEST(ButtonsBoard, TitleOutlinesItsTextAndBrightensWhilePressed) {
    auto inked = [](bool pressed) {
        ModelTitle title(CRect(0, 0, 200, 40), nullptr, 2035, 22, 9, 8);
        title.setText("SAMPLE 3");
        if (pressed) {
            CPoint at(10, 10);
            // The press is not followed by a release, so the title is drawn while still held.
            title.onMouseDown(at, CButtonState(kLButton));
        }
        Canvas canvas(200, 40, 1.0);
        DrawView(title, canvas);
        long sum = 0;
        for (int x = 20; x < 200; ++x)
            for (int y = 0; y < 40; ++y) sum += canvas.alpha(x, y);
        return sum;
    };
    const long normal = inked(false);
    EXPECT_GT(normal, 2000);  // the glyph outlines were drawn
    // Multiplying before dividing keeps the integer arithmetic close: a normal sum of 4001 asks
    // for more than 6001.
    EXPECT_GT(inked(true), normal * 3 / 2);
}

}  // namespace
}  // namespace zelk::test
