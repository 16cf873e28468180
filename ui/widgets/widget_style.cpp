#include "ui/widgets/widget_style.h"

namespace zelk::vst3::winui {

WidgetStyle MakeEditChipStyle() {
    WidgetStyle style;
    style.cornerRadius = 1.6;
    style.text = ScaleAlpha(UiPalette::TextMuted, 0.95);
    return style;
}

}  // namespace zelk::vst3::winui
