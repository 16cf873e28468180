// The sample browser's overlay: the sample roots on the left (FOLDERS),
// the subfolders and WAV files of the folder browsed on the right (FILES),
// an audition switch with its level bar and the stereo channel switch in
// the header. It holds display state only; the editor fills it and every
// click goes out through one of the callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/browser_overlay.h"
#include "ui/dialogs/browser_row.h"
#include "ui/dialogs/load_sample_dialog_layout.h"

namespace zelk::vst3::winui {

using BrowserEntry = vst3::BrowserRow;

// What a point of the sample browser hits.
enum LoadSamplePart : std::int32_t {
    kSamplePartNone = 0,
    kSamplePartClose = 1,
    kSamplePartAdd = 2,
    kSamplePartChannel = 3,
    kSamplePartAudition = 4,
    kSamplePartPathText = 5,
    kSamplePartUpRow = 6,
    kSamplePartRoot = 7,
    kSamplePartRemoveRoot = 8,
    kSamplePartFile = 9,
    kSamplePartDeleteFile = 10,
};

using LoadSampleHit = BrowserHit;

inline constexpr std::int32_t kDefaultAuditionLevel = 71;

class LoadSampleDialog : public BrowserOverlay {
public:
    explicit LoadSampleDialog(const VSTGUI::CRect& size);
    LoadSampleDialog(const LoadSampleDialog&) = default;

    void show(std::int32_t forSlot);
    // The scrolls stay as they are.
    void setEntries(std::vector<BrowserEntry> newFolders, std::vector<BrowserEntry> newFiles,
                    std::int32_t newSelectedFolder, const std::string& newCurrentFileName,
                    const std::string& newPathText, bool newCanGoUp);
    void setSlot(std::int32_t value);
    void setLevel(std::int32_t value);
    void setAuditionOn(bool value);
    void setChannelLabel(const std::string& value);
    // Brings a file row into view.
    void scrollToRow(std::int32_t row);

    LoadSampleDialogLayout Layout() const { return LayoutLoadSampleDialog(getViewSize()); }
    LoadSampleHit HitTest(const VSTGUI::CPoint& where) const override;

    CBaseObject* newCopy() const override { return new LoadSampleDialog(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void(int)> onFolderClicked;
    std::function<void(int)> onRemoveFolder;
    std::function<void()> onAddFolder;
    std::function<void(int)> onFileClicked;
    std::function<void(int)> onDeleteFile;
    std::function<void()> onUp;
    std::function<void()> onToggleChannel;
    std::function<void()> onToggleAudition;
    std::function<void(int)> onLevelChanged;
    std::string currentFileName;
    std::string channelLabel = "LEFT";
    std::int32_t selectedFolder = -1;
    std::int32_t slot = 0;
    std::int32_t level = kDefaultAuditionLevel;
    bool auditionOn = false;
    bool canGoUp = false;
    bool levelDragging = false;
    bool levelDragMoved = false;
    double lastLevelClickMs = 0;
    double levelWheelCarry = 0;
    VSTGUI::CPoint dragStart;
    std::int32_t dragStartLevel = 0;

private:
    void Report(const LoadSampleHit& hit);
    void AskLevel(std::int32_t wanted);
    void DrawHeader(VSTGUI::CDrawContext* context, const LoadSampleDialogLayout& layout);
    void DrawColumns(VSTGUI::CDrawContext* context, const LoadSampleDialogLayout& layout);
};

// "-inf dB", "0.0 dB", else 20 log10(v / 100) with one decimal; v clamped to 0..100.
std::string FormatDecibels(std::int32_t volume);
// The audition level bar (the sample editor's volume bar looks the same).
void DrawLevelBar(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, std::int32_t value);

}  // namespace zelk::vst3::winui
