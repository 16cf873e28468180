/*
 * Lays out, paints and handles the mouse for a panel centred over its view. LayoutAboutDialog is
 * the single source of geometry: draw and AboutRect both call it with the current view size, so
 * what is painted and what can be pressed stay in step. A left press is remembered in pressedItem,
 * moves only update whether the pointer is still over that item, and the release acts when it
 * lands there too. show and hide both clear a leftover press before they change visibility.
 */
#include "ui/dialogs/about_dialog.h"

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/dialogs/overlay_drawing.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr double kPanelWidth = 380.0;
constexpr double kPanelHeight = 280.0;
constexpr double kNameSpacing = 11.0;

struct AboutRow {
    const char* label;
    const char* value;
    AboutPart labelPart;
    AboutPart valuePart;
    // Picks the text colour only. Which rows can be pressed is decided by AboutRect and the item
    // list in onMouseDown, so a new link has to be added there as well.
    bool link;
};
constexpr AboutRow kRows[] = {
    {"Website", kAboutWebsite, kAboutWebsiteLabel, kAboutWebsiteLink, true},
    {"Manual", kAboutManual, kAboutManualLabel, kAboutManualLink, true},
    {"Support", kAboutSupport, kAboutSupportLabel, kAboutSupportText, false},
};

}  // namespace

// The rectangles fill the array by position, so their order must follow AboutPart: the three
// labels come first, then the three values. They are written relative to the panel and shifted by
// its corner; in a view 1000 wide starting at 0 the panel's left is (1000 - 380) / 2 = 310, which
// puts the close button at 588 to 672.
AboutLayout LayoutAboutDialog(const CRect& view) {
    const double a = view.left + (view.getWidth() - kPanelWidth) / 2;
    const double c = view.top + (view.getHeight() - kPanelHeight) / 2;
    const auto at = [a, c](double l, double t, double r, double b) { return CRect(a + l, c + t, a + r, c + b); };
    return {at(0, 0, kPanelWidth, kPanelHeight),
            at(18, 18, 272, 36),
            at(278, 14, 362, 40),
            at(18, 44, 362, 80),
            at(18, 96, 362, 110),
            at(18, 146, 362, 160),
            at(18, 196, 362, 210),
            at(18, 114, 362, 130),
            at(18, 164, 362, 180),
            at(18, 214, 362, 230),
            at(18, 248, 178, 262)};
}

AboutDialog::AboutDialog(const CRect& size) : OverlayView(size) {}

void AboutDialog::show(const std::string& version) {
    versionText = version;
    pressedItem = kNoItem;
    pressedInside = true;
    Reveal();
}

void AboutDialog::hide() {
    // A repeated call stops here, so Conceal runs once for each time the box was open.
    if (!open) return;
    pressedItem = kNoItem;
    pressedInside = true;
    Conceal();
}

CRect AboutDialog::AboutRect(std::int32_t item) const {
    const AboutLayout layout = LayoutAboutDialog(getViewSize());
    switch (item) {
        case kCloseItem:
            return layout[kAboutClose];
        case kWebsiteItem:
            return layout[kAboutWebsiteLink];
        case kManualItem:
            return layout[kAboutManualLink];
        // The support row ends up here, as does kNoItem: neither has a rectangle to press.
        default:
            return CRect();
    }
}

void AboutDialog::draw(CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    const AboutLayout layout = LayoutAboutDialog(getViewSize());
    DrawDialogPanel(context, getViewSize(), layout[kAboutPanel], UiPalette::AboutDimming, "About", layout[kAboutTitle]);
    // Lit only while the pointer is over the held button, so sliding off shows that a release
    // there will do nothing.
    const bool closeLit = pressedItem == kCloseItem && pressedInside;
    DrawDialogButton(context, layout[kAboutClose], "X  close", {closeLit, true, true});

    context->setFont(MakeBoldFont(31));
    context->setFontColor(UiPalette::TextBright);
    DrawSpacedText(context, "zelk", layout[kAboutName], kNameSpacing, kAlignCentre);

    for (const AboutRow& row : kRows) {
        context->setFont(MakeSemiboldFont(11));
        context->setFontColor(UiPalette::TextDim);
        context->drawString(row.label, layout[row.labelPart], kCenterText);
        context->setFont(MakeSemiboldFont(13));
        context->setFontColor(row.link ? UiPalette::AboutLink : UiPalette::TextBright);
        context->drawString(row.value, layout[row.valuePart], kCenterText);
    }
    context->setFont(MakeSemiboldFont(10));
    context->setFontColor(UiPalette::TextDim);
    context->drawString(versionText.c_str(), layout[kAboutVersion], kLeftText);
    setDirty(false);
}

CMouseEventResult AboutDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    // While open, the other buttons are consumed without arming an item.
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    if (!LayoutAboutDialog(getViewSize())[kAboutPanel].pointInside(where)) {
        hide();
        // Nothing was armed, so the closing click needs no move or release events after it.
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    for (const std::int32_t item : {kCloseItem, kWebsiteItem, kManualItem}) {
        if (!AboutRect(item).pointInside(where)) continue;
        pressedItem = item;
        pressedInside = true;
        invalid();
        break;
    }
    return kMouseEventHandled;
}

CMouseEventResult AboutDialog::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || pressedItem == kNoItem || !buttons.isLeftButton()) return kMouseEventNotHandled;
    const bool inside = AboutRect(pressedItem).pointInside(where);
    if (inside != pressedInside) {
        pressedInside = inside;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult AboutDialog::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    // Taken before the state is cleared, because the release test and the choice of action below
    // still need it. Clearing first also means a callback that shows the box again finds no old
    // press.
    const std::int32_t item = pressedItem;
    pressedItem = kNoItem;
    pressedInside = true;
    invalid();
    if (item == kNoItem || !AboutRect(item).pointInside(where)) return kMouseEventHandled;
    if (item == kCloseItem) {
        hide();
    } else {
        // A copy, so the callback can replace the member while it runs. Only the two links get
        // this far, as onMouseDown arms nothing else besides the close item.
        const std::function<void()> callback = item == kWebsiteItem ? onOpenWebsite : onOpenManual;
        if (callback) callback();
    }
    return kMouseEventHandled;
}

CMouseEventResult AboutDialog::onMouseCancel() {
    // A press the platform took away must not stay armed for a later release.
    pressedItem = kNoItem;
    pressedInside = true;
    invalid();
    return kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
