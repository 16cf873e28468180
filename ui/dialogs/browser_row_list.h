// One column of browser rows: names shortened to their width at whole
// characters, icons, delete crosses and sizes. The preset browser draws
// both its columns with it; the sample browser shares it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/dialogs/browser_row.h"

namespace zelk::vst3::winui {

// The name whole when it fits, else its longest prefix of whole UTF-8
// characters that fits followed by "…" (the ellipsis alone when none does).
std::string ShortenToWidth(std::string_view text, double width, const std::function<double(std::string_view)>& measure);

enum class RowColumn { kFolders, kFiles };

struct RowListStyle {
    RowColumn column = RowColumn::kFiles;
    double split = 0;                // the column divider, for the folder crosses
    int selectedRow = -1;            // the left column's highlighted row
    std::string_view highlightName;  // the right column's highlighted preset
    int pressedRow = -1;             // highlighted while the pointer is over it
    std::string_view emptyText;      // shown when the column has no rows
    // The sample browser's rows: a waveform file icon, its own cross places,
    // a size on any row that has one.
    bool sampleRows = false;
};

void DrawRowList(VSTGUI::CDrawContext* context, const VSTGUI::CRect& area, const std::vector<vst3::BrowserRow>& rows,
                 double scroll, const RowListStyle& style);

}  // namespace zelk::vst3::winui
