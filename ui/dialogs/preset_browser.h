// The preset library's overlay: FOLDERS on the left, the FILES of the
// selected folder on the right, in save mode ("SAVE PRESET AS") with a
// name field, "Default" and Save, or in load mode ("LOAD PRESET"). It
// holds display state only; the editor hands it its rows and every click
// goes out through one of the callbacks. The name field itself is the
// editor's text field laid over the background drawn here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/browser_overlay.h"
#include "ui/dialogs/browser_row.h"
#include "ui/dialogs/preset_browser_layout.h"

namespace zelk::vst3::winui {

using PresetBrowserRow = vst3::BrowserRow;

// What a point of the browser hits.
enum PresetBrowserPart : std::int32_t {
    kPartNone = 0,
    kPartClose = 1,
    kPartSave = 2,
    kPartNameField = 3,
    kPartDefaultName = 4,
    kPartNewFolder = 5,
    kPartPathText = 6,
    kPartFolderRow = 7,
    kPartDeleteFolder = 8,
    kPartBackRow = 9,
    kPartPresetRow = 10,
    kPartDeletePreset = 11,
};

using PresetBrowserHit = BrowserHit;

class PresetBrowser : public BrowserOverlay {
public:
    explicit PresetBrowser(const VSTGUI::CRect& size);
    PresetBrowser(const PresetBrowser&) = default;

    void show(std::int32_t mode, std::vector<PresetBrowserRow> folders, std::vector<PresetBrowserRow> files,
              std::int32_t selectedFolder, const std::string& name);
    // The scroll offsets stay as they are.
    void setEntries(std::vector<PresetBrowserRow> folders, std::vector<PresetBrowserRow> files,
                    std::int32_t selectedFolder, const std::string& name);
    void setModeText(bool showBackRow, bool backEnabled, const std::string& pathText);
    void setOverwriteArmed(bool armed);
    // Closes without calling back.
    void hide() override;
    bool isSaveMode() const { return mode == 1; }
    // Brings a preset row into view.
    void scrollToRow(std::int32_t row);

    PresetBrowserLayout Layout() const { return LayoutPresetBrowser(getViewSize(), showBackRow); }
    PresetBrowserHit HitTest(const VSTGUI::CPoint& where) const override;

    CBaseObject* newCopy() const override { return new PresetBrowser(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    std::function<void(int)> onFolderClicked;
    std::function<void(int)> onPresetClicked;
    std::function<void(int)> onDeletePreset;
    std::function<void()> onNewFolder;
    std::function<void(int)> onDeleteFolder;
    std::function<void()> onSave;
    std::function<void()> onDefaultName;
    std::function<void()> onUp;
    std::int32_t mode = 0;
    bool showBackRow = false;
    bool backEnabled = false;
    std::string name;
    std::int32_t selectedFolder = 0;
    bool overwriteArmed = false;

private:
    void Report(const PresetBrowserHit& hit);
    void DrawHeader(VSTGUI::CDrawContext* context, const PresetBrowserLayout& layout);
    void DrawColumns(VSTGUI::CDrawContext* context, const PresetBrowserLayout& layout);
};

}  // namespace zelk::vst3::winui
