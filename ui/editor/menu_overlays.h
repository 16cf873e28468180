// The popup list, the settings dialog and the About box bound to the core:
// the list is the core's popup list model and reports its choices to the
// menu commands; the settings dialog's swatch opens the colour menu and its
// width goes to the window; the About box's links open in the browser.
// The frame owns the views; this keeps plain pointers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/vstgui/cframe.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/dropdown_list.h"
#include "ui/dialogs/popup_list_model.h"
#include "ui/dialogs/settings_dialog.h"
#include "ui/editor/dialog_stack.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr double kMenuUiScale = 0.8;

class MenuOverlays : public PopupListModel {
public:
    // In drawing order: the settings dialog and the popup list over the
    // panels, the About box later, just below the modal box.
    void BuildSettingsAndPopup(VSTGUI::CFrame& frame, const VSTGUI::CRect& size);
    void BuildAbout(VSTGUI::CFrame& frame, const VSTGUI::CRect& size);
    // The callbacks lead to the core's commands; a new UI max width goes to
    // the window.
    void Connect(EditorCore& core, std::function<void(std::int32_t)> onUiMaxWidth);
    void RegisterLayers(EditorCore& core, DialogStack& stack);
    void Forget(EditorCore& core, DialogStack& stack);
    void FitToHeight(const VSTGUI::CRect& size);

    void ShowAt(const MenuAnchor& anchor, std::vector<DropdownItem> rows, const DropdownOptions& options) override;
    void ShowSubmenu(int row, std::vector<DropdownItem> rows, double width) override;
    void Hide() override;
    bool IsOpen() const override;
    void SetAccentColor(std::int32_t rgb) override;

    winui::DropdownList* PopupList() const { return popupList_; }
    winui::SettingsDialog* Settings() const { return settings_; }
    winui::AboutDialog* About() const { return about_; }

private:
    winui::SettingsDialog* settings_ = nullptr;
    winui::DropdownList* popupList_ = nullptr;
    winui::AboutDialog* about_ = nullptr;
};

// Opens the link in the user's browser, or tells why it could not.
void OpenUrl(EditorCore& core, const std::string& url);

}  // namespace zelk::vst3
