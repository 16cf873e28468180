/*
 * Places text character by character with a fixed extra gap, since each glyph has to be drawn at
 * its own position. Layout first measures the whole run to find its start, then walks the text
 * again to assign boxes; drawing goes through that same layout. Both walks measure characters one
 * at a time in the context's current font, so the font must be set before measuring or drawing and
 * stay the same between them.
 */
#include "ui/widgets/spaced_text.h"

#include <string>

#include "sdk/vstgui/utf8_text.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CRect;

namespace {

// Steps by whole characters: a byte at a time would cut a multi-byte
// character into pieces that each draw as a replacement mark.
template <class F>
void ForEachCharacter(std::string_view text, F&& f) {
    while (!text.empty()) {
        // The length must lie between 1 and the bytes left: 0 would loop forever, and more would
        // make remove_prefix undefined.
        const size_t n = VSTGUI::characterLength(text);
        f(text.substr(0, n));
        text.remove_prefix(n);
    }
}

double CharacterWidth(CDrawContext* context, std::string_view character) {
    return context->getStringWidth(std::string(character));
}

}  // namespace

VSTGUI::CHoriTxtAlign ToolkitAlignment(std::int32_t alignment) {
    if (alignment == kAlignCentre) return VSTGUI::kCenterText;
    if (alignment == kAlignRight) return VSTGUI::kRightText;
    return VSTGUI::kLeftText;
}

double SpacedTextWidth(CDrawContext* context, std::string_view text, double spacing) {
    if (text.empty()) return 0.0;
    double width = 0.0;
    ForEachCharacter(text, [&](std::string_view c) { width += CharacterWidth(context, c) + spacing; });
    // The loop adds a gap after every character, so the last one comes off: three characters of 10
    // with spacing 2 give 36 - 2 = 34.
    return width - spacing;
}

// The returned pieces are views into text, so its bytes must outlive the vector. A run wider than
// the rectangle is not shortened; centred, it sticks out equally on both sides.
std::vector<SpacedCharacter> LayOutSpacedText(CDrawContext* context, std::string_view text, const CRect& rect,
                                              double spacing, std::int32_t alignment) {
    std::vector<SpacedCharacter> run;
    if (text.empty()) return run;
    const double width = SpacedTextWidth(context, text, spacing);
    double x = rect.left;
    // A run of 34 in a rectangle from 0 to 100 starts at 33 when centred and at 66 when
    // right-aligned.
    if (alignment == kAlignCentre)
        x = rect.left + (rect.getWidth() - width) / 2;
    else if (alignment == kAlignRight)
        x = rect.right - width;
    ForEachCharacter(text, [&](std::string_view c) {
        const double w = CharacterWidth(context, c);
        run.push_back({c, CRect(x, rect.top, x + w, rect.bottom)});
        x += w + spacing;
    });
    return run;
}

void DrawSpacedText(CDrawContext* context, std::string_view text, const CRect& rect, double spacing,
                    std::int32_t alignment) {
    for (const SpacedCharacter& c : LayOutSpacedText(context, text, rect, spacing, alignment))
        context->drawString(std::string(c.text), c.box, VSTGUI::kLeftText, true);
}

void DrawSpacedTextCentred(CDrawContext* context, std::string_view text, const CRect& rect, double spacing) {
    DrawSpacedText(context, text, rect, spacing, kAlignCentre);
}

// Leaves its font and colour set in the context. A spacing of zero or less hands the toolkit the
// whole string, so the characters are not measured apart.
void DrawTextInRect(CDrawContext* context, std::string_view text, const CRect& rect, VSTGUI::CFontRef font,
                    const VSTGUI::CColor& colour, double spacing) {
    context->setFont(font);
    context->setFontColor(colour);
    if (spacing > 0)
        DrawSpacedTextCentred(context, text, rect, spacing);
    else
        context->drawString(std::string(text), rect, VSTGUI::kCenterText, true);
}

}  // namespace zelk::vst3::winui
