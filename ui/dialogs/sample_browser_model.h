// What the sample browser shows. The dialog draws from it; Changed() is
// its cue to redraw.
#pragma once

#include <string>
#include <vector>

#include "ui/dialogs/browser_row.h"

namespace zelk::vst3 {

struct SampleBrowserModel {
    virtual ~SampleBrowserModel() = default;
    virtual void Changed() {}
    // Brings a file row into view.
    virtual void ScrollToRow(int row) { (void)row; }

    bool open = false;
    std::vector<BrowserRow> folderRows;
    std::vector<BrowserRow> fileRows;
    int selectedRoot = -1;
    std::string highlightedName;
    std::string pathText;
    bool insideSubfolder = false;
    std::string channelLabel = "LEFT";
    bool auditionOn = false;
    int slot = 0;    // the slot the title names, 0-based
    int level = 71;  // the audition level bar, 0..100
};

}  // namespace zelk::vst3
