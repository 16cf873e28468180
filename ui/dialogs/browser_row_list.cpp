/*
 * Paints one scrolled column of rows inside a clip rectangle. DrawRowList picks the rows that
 * touch the area and decides which are highlighted; DrawRow then paints the background, icon,
 * shortened name, cross, detail text and rule of each. RowListStyle selects between the folder and
 * file columns and between the two browsers' arrangements. Nothing is kept between calls, so
 * scroll position and pressed row must be passed in every time.
 */
#include "ui/dialogs/browser_row_list.h"

#include "sdk/vstgui/utf8_text.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// The fixed vertical offsets of the crosses rely on this height: 14 + 8 / 2 and 13.5 + 9 / 2 both
// give 18, the middle of a row.
constexpr double kRow = 36.0;
constexpr CColor kRowText{0xb8, 0xbe, 0xc8, 230};
constexpr CColor kHighlightText{0x21, 0x1e, 0x14, 245};
constexpr CColor kHighlightCross{0x21, 0x1e, 0x14, 200};
constexpr CColor kPresetCross{0xc4, 0x7c, 0x7c, 242};
constexpr CColor kDetail{0x85, 0x8e, 0x99, 224};
constexpr CColor kHighlightDetail{0x21, 0x1e, 0x14, 179};
constexpr CColor kRowRule{0x68, 0x70, 0x7a, 36};
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

void Cross(CDrawContext* context, double left, double top, double size, const CColor& colour) {
    context->setFrameColor(colour);
    context->setLineWidth(1.2);
    context->drawLine(CPoint(left, top), CPoint(left + size, top + size));
    context->drawLine(CPoint(left, top + size), CPoint(left + size, top));
}

void DrawWaveIcon(CDrawContext* context, const CPoint& c, const CColor& text) {
    context->setFrameColor(ScaleAlpha(text, 0.85));
    context->setLineWidth(1.4);
    // Half heights, so the three strokes are 4, 8 and 12 tall from left to right.
    const double reach[] = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
        const double x = c.x - 4 + 4 * i;
        context->drawLine(CPoint(x, c.y - reach[i]), CPoint(x, c.y + reach[i]));
    }
}

void DrawIcon(CDrawContext* context, const CRect& rect, bool folder, const CColor& text, bool sampleRows) {
    const CPoint c = rect.getCenter();
    // sampleRows matters for files only; a folder gets the same filled shape in both browsers.
    if (!folder && sampleRows) {
        DrawWaveIcon(context, c, text);
    } else if (folder) {
        FillRoundRect(context, CRect(c.x - 6, c.y - 4.5, c.x + 6, c.y + 4.5), 1.5, ScaleAlpha(text, 0.8));
    } else {
        StrokeInsetRoundRect(context, CRect(c.x - 4, c.y - 5.5, c.x + 4, c.y + 5.5), 1.5, ScaleAlpha(text, 0.85), 1);
    }
}

void DrawDetail(CDrawContext* context, const CRect& row, const std::string& detail, bool highlighted) {
    context->setFont(MakeUiFont(11.2));
    context->setFontColor(highlighted ? kHighlightDetail : kDetail);
    context->drawString(detail.c_str(), CRect(row.right - 72, row.top, row.right - 10, row.bottom), kRightText);
}

// Crosses centred at right - 21 (roots) and right - 86 (files), and a size
// on any row that has one.
void DrawSampleRowExtras(CDrawContext* context, const CRect& row, const vst3::BrowserRow& entry, bool highlighted,
                         bool files, const CColor& text) {
    if (entry.deletable) {
        // The centre of the cross; 4 is half its size of 8. In the files column, right - 86 lies
        // in the gap between the name, which ends at right - 100, and the detail text, which
        // starts at right - 72.
        const double cx = files ? row.right - 86 : row.right - 21;
        Cross(context, cx - 4, row.top + 14, 8, files ? kPresetCross : text);
    }
    if (!entry.detail.empty()) DrawDetail(context, row, entry.detail, highlighted);
}

void DrawRow(CDrawContext* context, const CRect& row, const vst3::BrowserRow& entry, bool highlighted,
             const RowListStyle& style) {
    const bool files = style.column == RowColumn::kFiles;
    if (highlighted) {
        context->setFillColor(UiPalette::Accent);
        context->drawRect(row, kDrawFilled);
    }
    const CColor text = highlighted ? kHighlightText : kRowText;
    // The folder column's text area. The wider right margin of 34 keeps the name clear of a cross,
    // and sample rows reserve it even when they have none, so their names all end at the same
    // place.
    CRect textRect(row.left + 12, row.top, row.right - (entry.deletable || style.sampleRows ? 34 : 12), row.bottom);
    if (files) {
        // Leaves room for the icon on the left and the cross and detail on the right: a row 300
        // wide gives the name 300 - 34 - 100 = 166.
        textRect = CRect(row.left + 34, row.top, row.right - 100, row.bottom);
        DrawIcon(context, CRect(row.left + 10, row.top, row.left + 26, row.bottom), entry.isFolder, text,
                 style.sampleRows);
    }
    // Must be set before ShortenToWidth, whose callback measures with the context's current font;
    // the semibold face has different widths from the regular one.
    context->setFont(highlighted && !files ? MakeSemiboldFont(14.4) : MakeUiFont(14.4));
    context->setFontColor(text);
    const std::string name = ShortenToWidth(entry.name, textRect.getWidth(), [context](std::string_view s) {
        return context->getStringWidth(std::string(s).c_str());
    });
    context->drawString(name.c_str(), textRect, kLeftText);
    if (style.sampleRows) {
        DrawSampleRowExtras(context, row, entry, highlighted, files, text);
    } else if (!files && entry.deletable) {
        // Placed from the column divider instead of the row's edge, so split has to be in the same
        // coordinates as the row.
        Cross(context, style.split - 25, row.top + 14, 8, highlighted ? kHighlightCross : text);
    } else if (files && !entry.isFolder) {
        if (entry.deletable) Cross(context, row.right - 90.5, row.top + 13.5, 9, kPresetCross);
        context->setFont(MakeUiFont(11.2));
        context->setFontColor(highlighted ? kHighlightDetail : kDetail);
        const CRect detail(row.right - 72, row.top, row.right - 10, row.bottom);
        context->drawString(entry.detail.c_str(), detail, kRightText);
    }
    context->setFrameColor(kRowRule);
    context->setLineWidth(1);
    // Half a unit up, so the one-unit line lies wholly within this row and the next row's
    // background does not cover it.
    context->drawLine(CPoint(row.left, row.bottom - 0.5), CPoint(row.right, row.bottom - 0.5));
}

}  // namespace

// A binary search over the character starts, which relies on a longer prefix never measuring
// narrower. With characters and ellipsis all 10 wide, "abcdef" in a width of 40 tries 3 characters
// (40, fits), 5 (60) and 4 (50), and returns "abc…". The ellipsis is part of each measured
// candidate, so the result fits unless even the ellipsis alone is too wide.
std::string ShortenToWidth(std::string_view text, double width,
                           const std::function<double(std::string_view)>& measure) {
    if (text.empty() || measure(text) <= width) return std::string(text);
    std::vector<std::size_t> starts;
    // Steps by whole characters, so a cut at one of these offsets cannot split a multi-byte
    // sequence.
    for (std::size_t i = 0; i < text.size(); i += VSTGUI::characterLength(text.substr(i))) starts.push_back(i);
    std::size_t best = 0;
    std::size_t lo = 0, hi = starts.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::string candidate = std::string(text.substr(0, starts[mid])) + std::string(kEllipsis);
        if (measure(candidate) > width) {
            hi = mid;
        } else {
            best = starts[mid];
            lo = mid + 1;
        }
    }
    return std::string(text.substr(0, best)) + std::string(kEllipsis);
}

void DrawRowList(CDrawContext* context, const CRect& area, const std::vector<vst3::BrowserRow>& rows, double scroll,
                 const RowListStyle& style) {
    CRect previousClip;
    context->getClipRect(previousClip);
    context->setClipRect(area);
    if (rows.empty() && !style.emptyText.empty()) {
        context->setFont(MakeUiFont(13.2));
        context->setFontColor(kDetail);
        context->drawString(std::string(style.emptyText).c_str(),
                            CRect(area.left + 10, area.top, area.right, area.top + kRow), kLeftText);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = area.top + kRow * static_cast<double>(i) - scroll;
        // Skips rows wholly outside; partly visible ones are drawn and clipped. With the area's
        // top at 100 and a scroll of 50, row 0 spans 50 to 86 and is skipped, while row 1 spans 86
        // to 122 and is drawn.
        if (top + kRow < area.top || top > area.bottom) continue;
        const int index = static_cast<int>(i);
        // Folders are matched by index but files by name, so the highlight follows a file when the
        // list is reordered. A folder shown in the files column is never matched by name, though
        // it still lights up while pressed.
        const bool highlighted = style.column == RowColumn::kFolders
                                     ? index == style.selectedRow
                                     : !rows[i].isFolder && rows[i].name == style.highlightName;
        const CRect row(area.left, top, area.right, top + kRow);
        DrawRow(context, row, rows[i], highlighted || index == style.pressedRow, style);
    }
    context->setClipRect(previousClip);
}

}  // namespace zelk::vst3::winui
