// The preset browser's model as the commands fill it, shown on the
// browser view and its name field, and the view's clicks led to the
// commands. The window makes one with the views it built and hands it to
// the core as the preset browser's model.
#pragma once

#include "sdk/vstgui/ccontrol.h"
#include "sdk/vstgui/ctextedit.h"
#include "ui/dialogs/preset_browser.h"
#include "ui/dialogs/preset_browser_model.h"

namespace zelk::vst3 {

class PresetBrowserCommands;

class PresetBrowserBinding : public PresetBrowserModel, public VSTGUI::IControlListener {
public:
    // The name field may be missing; both views stay owned by the frame.
    PresetBrowserBinding(winui::PresetBrowser* view, VSTGUI::CTextEdit* nameEdit);
    // The view's callbacks lead to these commands from now on.
    void Connect(PresetBrowserCommands& commands);

    void Changed() override;
    void ScrollToRow(int row) override;
    // The name field's edit ended (tag 5009).
    void NameFieldEdited();
    void valueChanged(VSTGUI::CControl* control) override;

private:
    void PlaceNameField();

    winui::PresetBrowser* view_;
    VSTGUI::CTextEdit* nameEdit_;
    PresetBrowserCommands* commands_ = nullptr;
};

}  // namespace zelk::vst3
