/*
 * Breaks the message into lines and computes the box's rectangles from the number of those lines.
 * WrapText() splits at newlines and hands each paragraph to WrapParagraph(); the caller then
 * passes the line count to LayoutModalDialog(). Lengths are counted in bytes, not measured in a
 * font.
 */
#include "ui/dialogs/modal_dialog_layout.h"

namespace zelk::vst3::winui {

namespace {

// Fills each line greedily. After 40 bytes a word of 5 still fits (40 + 1 + 5 = 46), one of 6
// starts a new line. An empty paragraph adds one empty line, so blank lines inside a message
// survive.
void WrapParagraph(std::string_view paragraph, std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = paragraph.find(' ', start);
        const std::string_view word = paragraph.substr(start, space == std::string_view::npos ? space : space - start);
        if (!line.empty() && word.size() + line.size() + 1 > kModalLineBytes) {
            lines.push_back(std::move(line));
            // A moved-from string has unspecified contents, so it is cleared before reuse.
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    lines.push_back(std::move(line));
}

// A button as wide as its label at 7 units a byte, plus 32.
double ButtonWidth(std::string_view label) { return 7.0 * static_cast<double>(label.size()) + 32.0; }

}  // namespace

// Empty text first yields one empty line, which the trimming at the end removes; the result is
// then an empty list, the case the layout treats as no message.
std::vector<std::string> WrapText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        WrapParagraph(text.substr(start, newline == std::string_view::npos ? newline : newline - start), lines);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

ModalDialogLayout LayoutModalDialog(const VSTGUI::CRect& view, ModalDialogKind kind, std::size_t lineCount,
                                    std::string_view confirmLabel, std::string_view cancelLabel) {
    const double n = static_cast<double>(lineCount);
    const bool prompt = kind == kModalPrompt;
    // Keeps 18 units below the buttons in each case. Two lines give 152 with buttons ending at
    // 134, a prompt adds 46 to both, and no lines give 102 with buttons ending at 84.
    double height = lineCount == 0 ? 102.0 : kModalLineHeight * n + 116.0;
    if (prompt) height += 46.0;
    const double x0 = view.left + (view.getWidth() - kModalBoxWidth) / 2.0;
    const double y0 = view.top + (view.getHeight() - height) / 2.0;
    const auto at = [&](double l, double t, double r, double b) {
        return VSTGUI::CRect(x0 + l, y0 + t, x0 + r, y0 + b);
    };

    ModalDialogLayout layout;
    layout.box = VSTGUI::CRect(x0, y0, x0 + kModalBoxWidth, y0 + height);
    layout.title = at(18, 18, 252, 36);
    layout.close = at(258, 14, 342, 40);
    if (lineCount > 0) layout.message = at(18, 50, 342, 50 + kModalLineHeight * n);
    const double fieldTop = lineCount == 0 ? 50.0 : 64.0 + kModalLineHeight * n;
    if (prompt) layout.field = at(18, fieldTop, 342, fieldTop + 32);
    const double buttonsTop = prompt ? fieldTop + 46.0 : fieldTop;
    // Buttons are anchored on the right and grow to the left. "OK" is 46 wide and starts at 296;
    // "Cancel" is 74 wide and runs from 206 to 280.
    const double confirmLeft = 342.0 - ButtonWidth(confirmLabel);
    layout.confirm = at(confirmLeft, buttonsTop + 4, 342, buttonsTop + 34);
    if (kind != kModalAlert) {
        const double cancelRight = confirmLeft - 16.0;
        layout.cancel = at(cancelRight - ButtonWidth(cancelLabel), buttonsTop + 4, cancelRight, buttonsTop + 34);
    }
    return layout;
}

}  // namespace zelk::vst3::winui
