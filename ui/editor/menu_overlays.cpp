/*
 * Creates the three overlay views, wires their callbacks to the core and serves as the core's
 * popup list model. The build calls come first, since Connect skips a view that does not exist yet
 * and RegisterLayers captures the view pointers as they are at that moment. After that the openers
 * reach the list through ShowAt, ShowSubmenu and SetAccentColor, while a chosen row travels back
 * through the callbacks set in Connect. Forget undoes the registration and drops the pointers,
 * after which the list calls do nothing and IsOpen answers false.
 */
#include "ui/editor/menu_overlays.h"

#include <utility>

#include "platform/web_link.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/frame_placing.h"
#include "ui/editor/menu_commands.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CRect;

CRect ToRect(const MenuAnchor& a) { return CRect(a.left, a.top, a.right, a.bottom); }
MenuAnchor FromRect(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// Asks for a known obstacle before trying, so the alert can give the reason; when the attempt
// itself fails there is no reason to show, only the link.
void OpenUrl(EditorCore& core, const std::string& url) {
    const std::string problem = WebLinkOpenerProblem();
    if (!problem.empty()) {
        core.Alert("Open link", "Could not open " + url + ": " + problem);
        return;
    }
    if (!OpenWebLink(url)) core.Alert("Open link", "Could not open " + url + ".");
}

// The list is added after the settings dialog so that it draws over it: the colour menu opens from
// a swatch inside that dialog.
void MenuOverlays::BuildSettingsAndPopup(VSTGUI::CFrame& frame, const CRect& size) {
    settings_ = new winui::SettingsDialog(size, kMenuUiScale);
    frame.addView(settings_);
    popupList_ = new winui::DropdownList(size, kMenuUiScale, winui::UiPalette::Accent);
    frame.addView(popupList_);
}

void MenuOverlays::BuildAbout(VSTGUI::CFrame& frame, const CRect& size) {
    about_ = new winui::AboutDialog(size);
    frame.addView(about_);
}

// The callbacks keep a plain pointer to the core, so the core has to live as long as the views can
// still call them.
void MenuOverlays::Connect(EditorCore& core, std::function<void(std::int32_t)> onUiMaxWidth) {
    EditorCore* owner = &core;
    if (popupList_ != nullptr) {
        popupList_->onSelect = [owner](int row) { OnDropdownSelected(*owner, row); };
        popupList_->onSubmenuSelect = [owner](int row) { RunSubmenuAction(*owner, row); };
        // The core reaches this object by plain pointer from here on, until Forget takes it back.
        core.Services().popupList = this;
    }
    if (settings_ != nullptr) {
        settings_->onColorClicked = [owner](const CRect& swatch) { ShowColorMenu(*owner, FromRect(swatch)); };
        settings_->onMaxWidthChanged = std::move(onUiMaxWidth);
    }
    if (about_ != nullptr) {
        about_->onOpenWebsite = [owner] { OpenUrl(*owner, winui::kAboutWebsite); };
        about_->onOpenManual = [owner] { OpenUrl(*owner, winui::kAboutManual); };
    }
}

void MenuOverlays::RegisterLayers(EditorCore& core, DialogStack& stack) {
    winui::AboutDialog* about = about_;
    stack.SetLayer(DialogLayer::kAboutBox, {.isOpen = [about] { return about->isOpen(); },
                                            .escape = [about] { about->hide(); },
                                            .confirm = [about] { about->hide(); },
                                            .step = {}});
    EditorCore* owner = &core;
    winui::DropdownList* list = popupList_;
    // Clearing the purpose along with hiding matters: a purpose left behind would still name the
    // dismissed menu. Return closes the list just as Escape does, without choosing a row.
    const auto closeList = [owner, list] {
        list->hide();
        owner->State().dropdownPurpose = DropdownPurpose::kNone;
    };
    stack.SetLayer(
        DialogLayer::kPopupList,
        {.isOpen = [list] { return list->isOpen(); }, .escape = closeList, .confirm = closeList, .step = {}});
    winui::SettingsDialog* settings = settings_;
    stack.SetLayer(DialogLayer::kSettings, {.isOpen = [settings] { return settings->isOpen(); },
                                            .escape = [settings] { settings->hide(); },
                                            .confirm = [settings] { settings->hide(); },
                                            .step = {}});
}

// The layers go before the pointers because their callbacks hold copies of the view pointers,
// which setting the members to null does not reach.
void MenuOverlays::Forget(EditorCore& core, DialogStack& stack) {
    stack.SetLayer(DialogLayer::kAboutBox, {});
    stack.SetLayer(DialogLayer::kPopupList, {});
    stack.SetLayer(DialogLayer::kSettings, {});
    // Another model may have been installed since Connect, and that one has to stay.
    if (core.Services().popupList == this) core.Services().popupList = nullptr;
    settings_ = nullptr;
    popupList_ = nullptr;
    about_ = nullptr;
}

void MenuOverlays::FitToHeight(const CRect& size) {
    ResizeView(settings_, size);
    ResizeView(popupList_, size);
    ResizeView(about_, size);
}

void MenuOverlays::ShowAt(const MenuAnchor& anchor, std::vector<DropdownItem> rows, const DropdownOptions& options) {
    if (popupList_ != nullptr) popupList_->showAt(ToRect(anchor), std::move(rows), options);
}

void MenuOverlays::ShowSubmenu(int row, std::vector<DropdownItem> rows, double width) {
    if (popupList_ != nullptr) popupList_->showSubmenu(row, std::move(rows), width);
}

void MenuOverlays::Hide() {
    if (popupList_ != nullptr) popupList_->hide();
}

bool MenuOverlays::IsOpen() const { return popupList_ != nullptr && popupList_->isOpen(); }

void MenuOverlays::SetAccentColor(std::int32_t rgb) {
    if (popupList_ != nullptr) popupList_->setColor(winui::RgbColor(rgb));
}

}  // namespace zelk::vst3
