// Text in a rectangle, as one string or one character at a time with extra
// space between the characters (labels, digits and names).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cfont.h"
#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

// Text alignment of styles, captions and spaced runs.
inline constexpr std::int32_t kAlignLeft = 0;
inline constexpr std::int32_t kAlignCentre = 1;
inline constexpr std::int32_t kAlignRight = 2;
// The toolkit's alignment for one of these; other values mean left.
VSTGUI::CHoriTxtAlign ToolkitAlignment(std::int32_t alignment);

// One character of a spaced run: its bytes (a whole UTF-8 sequence, or one
// ill-formed part, drawn as U+FFFD) and the box it is drawn left-aligned in.
struct SpacedCharacter {
    std::string_view text;
    VSTGUI::CRect box;
};

// Sum of (character width + spacing) over the characters, less one spacing;
// each character measured alone in the context's font. 0 for empty text.
double SpacedTextWidth(VSTGUI::CDrawContext* context, std::string_view text, double spacing);
// Where each character goes; alignment 0 left, 1 centre, 2 right.
std::vector<SpacedCharacter> LayOutSpacedText(VSTGUI::CDrawContext* context, std::string_view text,
                                              const VSTGUI::CRect& rect, double spacing, std::int32_t alignment);

// In the context's current font and font colour.
void DrawSpacedText(VSTGUI::CDrawContext* context, std::string_view text, const VSTGUI::CRect& rect, double spacing,
                    std::int32_t alignment);
void DrawSpacedTextCentred(VSTGUI::CDrawContext* context, std::string_view text, const VSTGUI::CRect& rect,
                           double spacing);
// Sets font and colour; spaced when spacing > 0, else one centred string.
void DrawTextInRect(VSTGUI::CDrawContext* context, std::string_view text, const VSTGUI::CRect& rect,
                    VSTGUI::CFontRef font, const VSTGUI::CColor& colour, double spacing);

}  // namespace zelk::vst3::winui
