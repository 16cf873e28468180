/*
 * Builds a new font description on each call and caches nothing. The semibold face is chosen by
 * its family name with the normal style, not by a style flag.
 */
#include "ui/widgets/ui_fonts.h"

#include <cmath>

namespace zelk::vst3::winui {
namespace {

FontPtr MakeFont(const char* family, double size, std::int32_t face) {
    return VSTGUI::makeOwned<VSTGUI::CFontDesc>(family, size, face);
}

}  // namespace

// Rounding turns a size of 8.4 into 8 and 8.5 into 9.
FontPtr MakeUiFont(double size) { return MakeFont("Segoe UI", std::round(size), VSTGUI::kNormalFace); }
FontPtr MakeBoldFont(double size) { return MakeFont("Segoe UI", std::round(size), VSTGUI::kBoldFace); }
FontPtr MakeSemiboldFont(double size) { return MakeFont("Segoe UI Semibold", std::round(size), VSTGUI::kNormalFace); }
FontPtr MakeTitleFont(double size) { return MakeFont("Michroma", size, VSTGUI::kNormalFace); }
FontPtr MakeSegmentFont(double size) { return MakeFont("DSEG7 Classic", size, VSTGUI::kNormalFace); }

}  // namespace zelk::vst3::winui
