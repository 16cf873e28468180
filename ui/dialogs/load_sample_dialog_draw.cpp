// How the sample browser looks.
#include <algorithm>
#include <string>

#include "ui/dialogs/browser_row_list.h"
#include "ui/dialogs/load_sample_dialog.h"
#include "ui/dialogs/overlay_drawing.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// The fourth value of these colours is alpha out of 255, so 217 lets about 15 percent of the box
// show through.
constexpr CColor kTitle{0xdb, 0xdf, 0xe6, 217};
constexpr CColor kQuietText{0x7f, 0x85, 0x92, 0xff};
// Near-black, for text and icons on the accent fill; the quiet greys are for the dark fills.
constexpr CColor kPressedText{0x10, 0x10, 0x12, 0xff};
constexpr CColor kCloseFill{0x1d, 0x1f, 0x27, 0xff};
constexpr CColor kButtonFill{0x1a, 0x1d, 0x25, 0xff};
constexpr CColor kButtonOutline{0x63, 0x6d, 0x78, 140};
constexpr CColor kChannelText{0xc2, 0xc8, 0xd1, 235};
constexpr CColor kDivider{0x76, 0x7e, 0x88, 51};
constexpr CColor kUpText{0xb8, 0xbe, 0xc8, 230};
constexpr CColor kRowRule{0x68, 0x70, 0x7a, 36};
constexpr CColor kLevelFill{0x0e, 0x10, 0x13, 0xff};
constexpr CColor kLevelOutline{0x63, 0x6d, 0x78, 89};
constexpr CColor kLevelText{0x33, 0x34, 0x36, 0xff};

// Font and colour stay set in the context afterwards, so whatever draws text next has to set its
// own, as the code below does.
void Label(CDrawContext* context, const std::string& text, const CRect& rect, const FontPtr& font, const CColor& colour,
           CHoriTxtAlign align) {
    context->setFont(font);
    context->setFontColor(colour);
    context->drawString(text.c_str(), rect, align);
}

// Draws around the centre c, from 6 left of it to 8 right of it: a small body, a cone widening to
// the right, then two sound waves.
void SpeakerIcon(CDrawContext* context, const CPoint& c, const CColor& colour) {
    context->setFillColor(colour);
    context->drawRect(CRect(c.x - 6, c.y - 3, c.x - 2, c.y + 3), kDrawFilled);
    context->drawPolygon(
        {CPoint(c.x - 2, c.y - 3), CPoint(c.x + 1, c.y - 6), CPoint(c.x + 1, c.y + 6), CPoint(c.x - 2, c.y + 3)},
        kDrawFilled);
    context->setFrameColor(colour);
    context->setLineWidth(1.2);
    // Growing the rectangle by k on all four sides keeps both arcs centred on c.x + 2, with radii
    // 3 and 6. The angles -50 to 50 leave just the part facing right.
    for (const double k : {0.0, 3.0}) {
        // owned() takes over the reference that createGraphicsPath returns, so each path is
        // released at the end of its pass.
        auto path = owned(context->createGraphicsPath());
        path->addArc(CRect(c.x - 1 - k, c.y - 3 - k, c.x + 5 + k, c.y + 3 + k), -50, 50, true);
        context->drawGraphicsPath(path, CDrawContext::kPathStroked);
    }
}

}  // namespace

// The value is clamped first, so the fill cannot run past the frame and the text matches the fill.
// Outline and text come after the fill, which would otherwise cover them.
void DrawLevelBar(CDrawContext* context, const CRect& r, std::int32_t value) {
    const std::int32_t v = std::clamp(value, 0, 100);
    FillRoundRect(context, r, 2, kLevelFill);
    if (v > 0) {
        // At least 2 units wide, so that a low level still shows. On the browser's 78 unit bar,
        // level 1 would give 0.78 and is raised to 2, while level 71 gives 55.38. Level 0 draws no
        // fill.
        const double width = std::max(2.0, r.getWidth() * v / 100.0);
        FillRoundRect(context, CRect(r.left, r.top, r.left + width, r.bottom), 2, UiPalette::Accent);
    }
    StrokeInsetRoundRect(context, r, 2, kLevelOutline, 1);
    context->setFont(MakeSemiboldFont(8.6));
    context->setFontColor(kLevelText);
    DrawSpacedTextCentred(context, FormatDecibels(v), r, 0.2);
}

// slot counts from 0 and the title from 1. The level bar is painted only while auditioning is on,
// although its rectangle is in the layout either way.
void LoadSampleDialog::DrawHeader(CDrawContext* context, const LoadSampleDialogLayout& l) {
    context->setFont(MakeBoldFont(10.6));
    context->setFontColor(kTitle);
    DrawSpacedText(context, "LOAD SAMPLE " + std::to_string(slot + 1), l.title, 1.3, kAlignLeft);
    if (auditionOn) DrawLevelBar(context, l.levelBar, level);
    const bool closePressed = PressedOver(kSamplePartClose);
    FillRoundRect(context, l.close, 3, closePressed ? UiPalette::Accent : kCloseFill);
    Label(context, "X  close", l.close, MakeSemiboldFont(11.2), closePressed ? kPressedText : kQuietText, kCenterText);
}

// The header bands are painted before the ADD, channel and audition buttons, because those lie
// inside the bands (T + 60 to T + 84 within T + 52 to T + 92) and would be tinted by them
// otherwise.
void LoadSampleDialog::DrawColumns(CDrawContext* context, const LoadSampleDialogLayout& l) {
    StrokeInsetRoundRect(context, l.list, 4, UiPalette::Hairline, 1);
    DrawColumnHeader(context, l.leftHeader, "FOLDERS");
    DrawColumnHeader(context, l.rightHeader, "FILES");
    if (!pathText.empty())
        Label(context, pathText, l.pathText, MakeSemiboldFont(10), ScaleAlpha(UiPalette::StatusText, 0.75), kLeftText);

    const bool addPressed = PressedOver(kSamplePartAdd);
    FillRoundRect(context, l.add, 2, addPressed ? UiPalette::Accent : kButtonFill);
    context->setFont(MakeBoldFont(10.2));
    context->setFontColor(addPressed ? kPressedText : kQuietText);
    DrawSpacedTextCentred(context, "ADD", l.add, 0.9);

    const bool channelPressed = PressedOver(kSamplePartChannel);
    FillRoundRect(context, l.channel, 2, channelPressed ? UiPalette::Accent : kButtonFill);
    StrokeInsetRoundRect(context, l.channel, 2, kButtonOutline, 1);
    DrawTextInRect(context, channelLabel, l.channel, MakeSemiboldFont(10.2),
                   channelPressed ? kPressedText : kChannelText, 0);

    // Lit both while the switch is on and while it is held down, so pressing it when it is already
    // on changes nothing visible until auditionOn changes.
    const bool lit = auditionOn || PressedOver(kSamplePartAudition);
    FillRoundRect(context, l.audition, 2, lit ? UiPalette::Accent : kButtonFill);
    StrokeInsetRoundRect(context, l.audition, 2, kButtonOutline, 1);
    SpeakerIcon(context, l.audition.getCenter(), lit ? kPressedText : kQuietText);

    DrawHairline(context, CPoint(l.split, l.list.top), CPoint(l.split, l.list.bottom), kDivider);

    // The folder list marks its selection by row index, the file list below by name through
    // currentFileName. A new set of folders therefore needs a matching selectedFolder.
    RowListStyle left;
    left.column = RowColumn::kFolders;
    left.split = l.split;
    left.selectedRow = selectedFolder;
    left.pressedRow = PressedRowOf(kSamplePartRoot);
    left.sampleRows = true;
    DrawRowList(context, l.folderRows, folders, folderScroll, left);

    // The up row keeps its place when there is nowhere to go up to; it only fades from alpha 230
    // to 89, so the file rows below do not shift.
    CColor up = kUpText;
    if (!canGoUp) up.alpha = 89;
    const CRect& r = l.upRow;
    Label(context, "\xE2\x86\x90", CRect(r.left + 10, r.top, r.right, r.bottom), MakeSemiboldFont(13), up, kLeftText);
    Label(context, "...", CRect(r.left + 34, r.top, r.right, r.bottom), MakeUiFont(14.4), up, kLeftText);
    // Half a unit up, so that the one unit line fills the last unit of the row instead of
    // straddling its edge.
    DrawHairline(context, CPoint(r.left, r.bottom - 0.5), CPoint(r.right, r.bottom - 0.5), kRowRule);

    RowListStyle right;
    right.split = l.split;
    right.highlightName = currentFileName;
    right.pressedRow = PressedRowOf(kSamplePartFile);
    right.emptyText = "No samples";
    right.sampleRows = true;
    DrawRowList(context, l.fileRows, files, fileScroll, right);
}

// One layout serves the whole pass, so header and columns agree on the rectangles. The dimmed box
// has to come first, since it paints over the entire view. A closed dialog paints nothing but
// still clears its dirty flag.
void LoadSampleDialog::draw(CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    const LoadSampleDialogLayout l = Layout();
    DrawDimmedBox(context, getViewSize(), l.box);
    DrawHeader(context, l);
    DrawColumns(context, l);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
