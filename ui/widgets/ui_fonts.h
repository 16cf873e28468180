// The editor's five faces. Each maker returns a new font description that
// its holders share.
#pragma once

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/cfont.h"

namespace zelk::vst3::winui {

using FontPtr = VSTGUI::SharedPointer<VSTGUI::CFontDesc>;

// "Segoe UI" normal, bold and "Segoe UI Semibold": the size is rounded to a
// whole number (half away from zero).
FontPtr MakeUiFont(double size);
FontPtr MakeBoldFont(double size);
FontPtr MakeSemiboldFont(double size);
// "Michroma" and "DSEG7 Classic", from the bundle's fonts, at the exact size.
FontPtr MakeTitleFont(double size);
FontPtr MakeSegmentFont(double size);

}  // namespace zelk::vst3::winui
