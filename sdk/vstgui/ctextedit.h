// A single-line text field drawn by the toolkit itself: keyboard focus,
// caret, selection and UTF-8 typing. It reports its text to the listener
// when the edit ends, and on every change with immediate text change on.
#pragma once

#include <string>

#include "sdk/vstgui/ctextlabel.h"

namespace VSTGUI {

class CTextEdit : public CTextLabel {
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);
    CTextEdit(const CTextEdit& o);
    ~CTextEdit() override;

    void setText(const UTF8String& txt) override;
    void setImmediateTextChange(bool state) { immediateTextChange = state; }
    bool getImmediateTextChange() const { return immediateTextChange; }
    // True while the field has the focus and takes keys.
    bool isTextEditing() const { return editing; }
    bool wasReturnPressed() const { return returnPressed; }
    size_t getCaretPosition() const { return caret; }
    // Byte range of the selection, start <= end.
    std::pair<size_t, size_t> getSelection() const;
    void selectAll();

    // Start and end the edit; each also moves the frame's focus.
    void takeFocus() override;
    void looseFocus() override;
    bool wantsFocus() const override { return true; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    void onKeyboardEvent(KeyboardEvent& event) override;
    void setViewSize(const CRect& rect, bool doInvalid = true) override;

    CBaseObject* newCopy() const override { return new CTextEdit(*this); }

private:
    bool handleEditingKey(const KeyboardEvent& event);
    void replaceSelection(const std::string& bytes);
    void moveCaret(size_t to, bool extend);
    void textChanged();
    size_t caretFromX(CCoord x) const;
    CCoord prefixWidth(size_t bytes) const;
    CCoord textOriginX() const;

    bool immediateTextChange{false};
    bool editing{false};
    bool returnPressed{false};
    size_t caret{0};
    size_t anchor{0};
    CCoord scrollX{0};
};

}  // namespace VSTGUI
