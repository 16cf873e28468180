// The modal box's words, lines and rectangles, in unzoomed units; apart
// from the view so the editor and the tests use the same numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

enum ModalDialogKind : std::int32_t { kModalAlert = 0, kModalConfirm = 1, kModalPrompt = 2 };

inline constexpr std::size_t kModalLineBytes = 46;
inline constexpr double kModalBoxWidth = 360.0;
inline constexpr double kModalLineHeight = 18.0;

// Lines of at most 46 bytes broken at single spaces; "\n" starts a new
// paragraph; a longer word stands alone; no empty lines at the end.
std::vector<std::string> WrapText(std::string_view text);

// Rectangles a kind does not use stay empty (all zero).
struct ModalDialogLayout {
    VSTGUI::CRect box, title, close, message, field, cancel, confirm;
};

ModalDialogLayout LayoutModalDialog(const VSTGUI::CRect& view, ModalDialogKind kind, std::size_t lineCount,
                                    std::string_view confirmLabel, std::string_view cancelLabel);

}  // namespace zelk::vst3::winui
