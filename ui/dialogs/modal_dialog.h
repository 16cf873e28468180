// The editor's one modal box: an alert, a confirmation or a prompt over the
// whole, dimmed editor. It holds display state only; what an answer does
// is in the two callbacks the editor installs before each show. A prompt's
// text field is the editor's own, laid over ModalDialogFieldRect.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/modal_dialog_layout.h"
#include "ui/dialogs/overlay_view.h"

namespace zelk::vst3::winui {

class ModalDialog : public OverlayView {
public:
    enum Button : std::int32_t { kNoButton = 0, kCloseButton = 1, kCancelButton = 2, kConfirmButton = 3 };

    explicit ModalDialog(const VSTGUI::CRect& size);
    ModalDialog(const ModalDialog&) = default;

    // Opens the box, or replaces the open question in place. Leaves the
    // callbacks, text and submitEnabled as the caller set them.
    void show(ModalDialogKind kind, const std::string& title, const std::string& message,
              const std::string& confirmLabel, const std::string& cancelLabel);
    // Closes without calling back.
    void hide();
    // Close, then the cancel callback (a copy, so it may ask anew).
    void cancel();
    void cancelIfOpen();
    // Only while open and enabled: close, then the submit callback with the text.
    void submit();
    void setSubmitEnabled(bool enabled);

    CBaseObject* newCopy() const override { return new ModalDialog(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void(const std::string&)> onSubmit;
    std::function<void()> onCancel;
    ModalDialogKind kind = kModalConfirm;
    std::string title;
    std::string message;
    std::vector<std::string> lines;
    std::string confirmLabel = "OK";
    std::string cancelLabel = "Cancel";
    std::string text;  // the prompt's text, written by the editor
    bool submitEnabled = true;
    std::int32_t pressed = kNoButton;
    bool pressedInside = true;

private:
    VSTGUI::CRect ButtonRect(const ModalDialogLayout& layout, std::int32_t button) const;
    void DrawButton(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const std::string& label,
                    std::int32_t button, bool primary) const;
};

ModalDialogLayout LayoutModalDialog(const ModalDialog& box);
VSTGUI::CRect ModalDialogFieldRect(const ModalDialog& box);

}  // namespace zelk::vst3::winui
