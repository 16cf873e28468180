// Text in a rectangle: where spaced characters go for each alignment, whole
// characters for multi-byte names, and the plain centred form.
#include <gtest/gtest.h>

#include <string>

#include "tests/widgets/widget_fixture.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"

namespace zelk::test {
namespace {

using namespace VSTGUI;
using namespace zelk::vst3::winui;

// Measuring and layout share one context whose font is set once here, so width() gives the same
// character widths that the layout code sees. The font is declared before the canvas, so it exists
// when the constructor body uses it and is released after the canvas is gone.
class SpacedText : public ::testing::Test {
protected:
    SpacedText() : canvas(120, 20, 2) { canvas.context()->setFont(font); }
    double width(const std::string& s) { return canvas.context()->getStringWidth(s); }
    FontPtr font = MakeSemiboldFont(9);
    Canvas canvas;
};

TEST_F(SpacedText, CharactersFollowEachOtherAtTheirWidthsPlusSpacing) {
    const CRect rect(10, 2, 110, 18);
    // Three characters have two gaps between them, so no spacing follows the last one.
    const double run = width("L") + width("P") + width("F") + 2 * 0.6;
    EXPECT_NEAR(SpacedTextWidth(canvas.context(), "LPF", 0.6), run, 1e-9);
    struct Case {
        int32_t alignment;
        double start;
    };
    // The rectangle runs from 10 to 110, so a run of 20 would start at 10, 50 or 90. The value 7
    // matches none of the three named alignments and is expected to behave as left.
    for (const Case& c :
         {Case{kAlignLeft, 10}, Case{kAlignCentre, 10 + (100 - run) / 2}, Case{kAlignRight, 110 - run}, Case{7, 10}}) {
        const auto layout = LayOutSpacedText(canvas.context(), "LPF", rect, 0.6, c.alignment);
        // A fatal check, because layout[0] and layout.back() are read below.
        ASSERT_EQ(layout.size(), 3u);
        EXPECT_NEAR(layout[0].box.left, c.start, 1e-9) << "alignment " << c.alignment;
        for (size_t i = 0; i < layout.size(); ++i) {
            // The box is as wide as the character alone; the spacing lies between boxes, not
            // inside them.
            EXPECT_NEAR(layout[i].box.getWidth(), width(std::string(layout[i].text)), 1e-9);
            EXPECT_EQ(layout[i].box.top, rect.top);
            EXPECT_EQ(layout[i].box.bottom, rect.bottom);
            if (i > 0) {
                EXPECT_NEAR(layout[i].box.left, layout[i - 1].box.right + 0.6, 1e-9);
            }
        }
        if (c.alignment == kAlignRight) {
            // Spacing counted after the last character would leave this edge 0.6 short of the
            // rectangle.
            EXPECT_NEAR(layout.back().box.right, rect.right, 1e-9);
        }
    }
    // Empty text needs its own answer: counting one gap fewer than the characters would give a
    // width of -0.6 here instead of 0.
    EXPECT_TRUE(LayOutSpacedText(canvas.context(), "", rect, 0.6, kAlignLeft).empty());
    EXPECT_EQ(SpacedTextWidth(canvas.context(), "", 0.6), 0.0);
}

// Names from files and presets reach spaced text: each character stays whole.
TEST_F(SpacedText, MultiByteCharactersStepWhole) {
    struct Case {
        std::string text;
        std::vector<std::string> characters;
    };
    // Some literals are split because a hex escape swallows the hex digits that follow it: "\xAC5"
    // would be read as one escape, and so would "\xFFB". In the ill-formed case the stray byte
    // stands alone, and the cut-off sequence at the end stays together as one piece.
    const Case cases[] = {
        {"Kl\xC3\xA4ng", {"K", "l", "\xC3\xA4", "n", "g"}},  // 2-byte
        {"\xE2\x82\xAC"
         "5",
         {"\xE2\x82\xAC", "5"}},                                         // 3-byte euro sign
        {"\xF0\x9D\x84\x9E!", {"\xF0\x9D\x84\x9E", "!"}},                // 4-byte
        {"\xE3\x82\xB5\xE3\x83\xB3", {"\xE3\x82\xB5", "\xE3\x83\xB3"}},  // kana
        {"A\xFF"
         "B\xE2\x82",
         {"A", "\xFF", "B", "\xE2\x82"}},  // ill-formed parts
    };
    for (const Case& c : cases) {
        const auto layout = LayOutSpacedText(canvas.context(), c.text, CRect(0, 0, 120, 20), 1.0, kAlignLeft);
        // The sizes must agree before the loop uses the layout's index on the expected characters.
        ASSERT_EQ(layout.size(), c.characters.size()) << c.text;
        for (size_t i = 0; i < layout.size(); ++i) EXPECT_EQ(std::string(layout[i].text), c.characters[i]);
    }
}

// A multi-byte character draws as the plain string does: cut into bytes it
// would draw replacement marks instead.
TEST(SpacedTextPixels, MultiByteCharacterDrawsLikeThePlainString) {
    auto font = MakeSemiboldFont(12);
    for (const char* name : {"\xC3\x9C", "\xC3\xA9", "\xC3\x9F", "\xE2\x82\xAC"}) {
        // Both canvases get the same size, scale, font and colour, so the drawing call is the only
        // thing that differs between them.
        Canvas spaced(80, 20, 2), plain(80, 20, 2);
        for (Canvas* c : {&spaced, &plain}) {
            c->context()->setFont(font);
            c->context()->setFontColor(kWhiteCColor);
        }
        const CRect rect(0, 0, 80, 20);
        // With one character and no spacing, the layout should land where drawString puts it, so
        // the images are compared with a tolerance of 0.
        DrawSpacedText(spaced.context(), name, rect, 0.0, kAlignLeft);
        plain.context()->drawString(name, rect, kLeftText, true);
        EXPECT_EQ(CompareImages(spaced.image(), plain.image(), 0).differingPixels, 0u) << name;
    }
}

TEST(SpacedTextPixels, TextInRectIsSpacedOnlyWithSpacing) {
    auto font = MakeBoldFont(10);
    const CRect rect(0, 0, 100, 20);
    Canvas plain(100, 20), centred(100, 20), spaced(100, 20), expected(100, 20);
    // Spacing 0 must give the same pixels as one centred drawString call. DrawTextInRect takes the
    // font and colour as arguments, while the hand-drawn canvases have to set both on the context
    // first.
    DrawTextInRect(plain.context(), "MIDI", rect, font, kWhiteCColor, 0);
    centred.context()->setFont(font);
    centred.context()->setFontColor(kWhiteCColor);
    centred.context()->drawString("MIDI", rect, kCenterText, true);
    EXPECT_EQ(CompareImages(plain.image(), centred.image(), 0).differingPixels, 0u);

    DrawTextInRect(spaced.context(), "MIDI", rect, font, {255, 0, 0}, 2);
    expected.context()->setFont(font);
    expected.context()->setFontColor({255, 0, 0});
    DrawSpacedTextCentred(expected.context(), "MIDI", rect, 2);
    EXPECT_EQ(CompareImages(spaced.image(), expected.image(), 0).differingPixels, 0u);
    EXPECT_GT(CompareImages(spaced.image(), plain.image(), 0).differingPixels, 0u);
}

}  // namespace
}  // namespace zelk::test
