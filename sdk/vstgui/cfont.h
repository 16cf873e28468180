// Font descriptions and the text engine behind them (pango on fontconfig).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/cgeometry.h"
#include "sdk/vstgui/cstring.h"

using PangoFontDescription = struct _PangoFontDescription;
using PangoLayout = struct _PangoLayout;
using cairo_t = struct _cairo;

namespace VSTGUI {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

class CFontDesc : public CBaseObject {
public:
    explicit CFontDesc(const UTF8String& name = "", CCoord size = 0, int32_t style = kNormalFace);
    CFontDesc(const CFontDesc& o);
    ~CFontDesc() override;

    const UTF8String& getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const UTF8String& n);
    void setSize(CCoord s);
    void setStyle(int32_t s);

    // The pango description this font resolves to (family mapped, absolute size).
    PangoFontDescription* getPlatformFont() const;
    // Distinguishes fonts in the text layout cache.
    const std::string& cacheKey() const;

private:
    void dropPlatformFont();

    UTF8String name;
    CCoord size;
    int32_t style;
    mutable PangoFontDescription* platformFont{nullptr};
    mutable std::string key;
};

using CFontRef = CFontDesc*;

// The toolkit's default face, 12 units.
CFontRef getDefaultFont();

// The bundle's resource folder; its "Fonts" subfolder is added to the
// fonts the toolkit can use.
void setResourceBasePath(const std::string& path);
const std::string& getResourceBasePath();

namespace TextEngine {
// A laid-out single line of text, owned by the engine's cache.
PangoLayout* layout(const CFontDesc& font, std::string_view text);
// Width of the line's logical box.
CCoord stringWidth(const CFontDesc& font, std::string_view text);
// Ascent plus descent of the line's logical box.
CCoord lineHeight(const CFontDesc& font, std::string_view text);
// Distance from the line's top to its baseline.
CCoord baseline(const CFontDesc& font, std::string_view text);
// Draws the line with the top left of its logical box at (left, top) in the
// current user space of cr, in its current source.
void show(cairo_t* cr, const CFontDesc& font, std::string_view text, double left, double top);
// Family and weight (pango's, 400 regular to 700 bold) of the face
// fontconfig actually picked for a font (for tests and logs).
std::string resolvedFamily(const CFontDesc& font);
int resolvedWeight(const CFontDesc& font);
// Families whose glyphs draw the text, in order of first use (fallbacks included).
std::vector<std::string> familiesUsed(const CFontDesc& font, std::string_view text);
}  // namespace TextEngine

}  // namespace VSTGUI
