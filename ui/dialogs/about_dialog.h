// The About box: the product's name, the web site, manual and support rows
// (the first two are links), the version text and a close button, over the
// dimmed window. A released link is reported through its callback; the
// editor opens the address.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/dialogs/overlay_view.h"

namespace zelk::vst3::winui {

// The addresses the About box shows; the links open the first two.
inline constexpr const char* kAboutWebsite = "https://zelk.audio";
inline constexpr const char* kAboutManual = "https://zelk.audio/sample";
inline constexpr const char* kAboutSupport = "support@zelk.audio";

enum AboutPart : std::size_t {
    kAboutPanel,
    kAboutTitle,
    kAboutClose,
    kAboutName,
    kAboutWebsiteLabel,
    kAboutManualLabel,
    kAboutSupportLabel,
    kAboutWebsiteLink,
    kAboutManualLink,
    kAboutSupportText,
    kAboutVersion,
    kAboutPartCount,
};
using AboutLayout = std::array<VSTGUI::CRect, kAboutPartCount>;

// The 380 x 280 panel centred in the view and its parts.
AboutLayout LayoutAboutDialog(const VSTGUI::CRect& view);

class AboutDialog : public OverlayView {
public:
    enum Item : std::int32_t { kNoItem = 0, kCloseItem = 1, kWebsiteItem = 2, kManualItem = 3 };

    explicit AboutDialog(const VSTGUI::CRect& size);
    AboutDialog(const AboutDialog&) = default;

    void show(const std::string& version);
    void hide();
    // The rectangle of a pressable item; empty for any other.
    VSTGUI::CRect AboutRect(std::int32_t item) const;

    CBaseObject* newCopy() const override { return new AboutDialog(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void()> onOpenWebsite;
    std::function<void()> onOpenManual;
    std::string versionText;
    std::int32_t pressedItem = kNoItem;
    bool pressedInside = true;
};

}  // namespace zelk::vst3::winui
