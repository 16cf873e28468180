/*
 * Edits one line of UTF-8 text through two byte offsets, caret and anchor, whose span is the
 * selection. Key presses go through handleEditingKey to replaceSelection or moveCaret, while the
 * mouse turns an x position into an offset with caretFromX. Drawing and hit testing both place the
 * text with textOriginX, so they agree on alignment and on scrollX, which draw adjusts to keep the
 * caret in view. takeFocus opens an edit and looseFocus closes it and reports the value; keys and
 * drags are ignored outside that span.
 */
#include "sdk/vstgui/ctextedit.h"

#include "sdk/vstgui/cframe.h"

namespace VSTGUI {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; the boundary helpers skip them so that the
// caret does not stop inside a character.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back one byte, then on to the lead byte: in "aé", three bytes long, position 3 goes to 1.
// Position 0 stays put.
size_t prevBoundary(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && isContinuation(s[pos])) --pos;
    return pos;
}

// The forward counterpart: in "aé", position 1 goes to 3. At or past the end it returns the size.
size_t nextBoundary(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && isContinuation(s[pos])) ++pos;
    return pos;
}

// Picks one to four bytes by range; U+00E9 becomes C3 A9. Surrogates and values from 0x110000 up
// give an empty string, which handleEditingKey takes as nothing to insert.
std::string encodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c < 0xE000) return {};  // lone surrogate
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

constexpr CCoord kCaretWidth = 1.0;

}  // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr txt, CBitmap* background,
                     int32_t style)
    : CTextLabel(size, txt, background, style) {
    setListener(listener);
    setTag(tag);
}

// A copy starts outside any edit.
CTextEdit::CTextEdit(const CTextEdit& o) : CTextLabel(o), immediateTextChange(o.immediateTextChange) {}

CTextEdit::~CTextEdit() = default;

// A shorter text could leave the offsets past its end, where replaceSelection would throw, so both
// are clamped. Setting 3 bytes with the caret at 8 moves it to 3.
void CTextEdit::setText(const UTF8String& txt) {
    CTextLabel::setText(txt);
    const size_t n = getText().length();
    caret = std::min(caret, n);
    anchor = std::min(anchor, n);
}

// The anchor is the fixed end and the caret the moving one, so either may come first; equal
// offsets mean no selection.
std::pair<size_t, size_t> CTextEdit::getSelection() const { return {std::min(caret, anchor), std::max(caret, anchor)}; }

void CTextEdit::selectAll() {
    anchor = 0;
    caret = getText().length();
    invalid();
}

void CTextEdit::takeFocus() {
    if (editing) return;
    // Set before the frame is told, so that a nested takeFocus call returns at once.
    editing = true;
    returnPressed = false;
    caret = anchor = getText().length();
    scrollX = 0;
    beginEdit();
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() != this) frame->setFocusView(this);
    invalid();
}

void CTextEdit::looseFocus() {
    if (!editing) return;
    // Cleared first, so that a nested looseFocus call from the focus change returns at once and
    // the value is not reported twice.
    editing = false;
    remember();  // the listener may remove the field
    if (CFrame* frame = getFrame(); frame && frame->getFocusView() == this) frame->setFocusView(nullptr);
    scrollX = 0;
    invalid();
    // The value goes out before endEdit, inside the edit that takeFocus began. No member may be
    // touched after forget, which can release the last reference.
    valueChanged();
    endEdit();
    forget();
}

void CTextEdit::setViewSize(const CRect& rect, bool doInvalid) {
    CTextLabel::setViewSize(rect, doInvalid);
    scrollX = 0;
}

void CTextEdit::textChanged() {
    invalid();
    if (immediateTextChange) valueChanged();
}

// Handles typing and deletion alike: empty bytes delete, an empty selection inserts. With "abcd"
// and selection 1 to 3, "X" gives "aXd" and caret 2. The offsets are set before the text, and the
// base setText is called directly, so the clamping in setText is not needed.
void CTextEdit::replaceSelection(const std::string& bytes) {
    auto [from, to] = getSelection();
    std::string t = getText().getString();
    t.replace(from, to - from, bytes);
    caret = anchor = from + bytes.size();
    CTextLabel::setText(t);
    textChanged();
}

// Leaving the anchor behind is what creates or grows a selection; otherwise both ends meet at the
// new place.
void CTextEdit::moveCaret(size_t to, bool extend) {
    caret = to;
    if (!extend) anchor = to;
    invalid();
}

bool CTextEdit::handleEditingKey(const KeyboardEvent& e) {
    const std::string& t = getText().getString();
    const bool shift = e.modifiers.has(ModifierKey::Shift);
    auto [from, to] = getSelection();
    switch (e.virt) {
        case VirtualKey::Return:
        case VirtualKey::Enter:
            // Set before looseFocus so that the listener can already read wasReturnPressed when
            // the value arrives.
            returnPressed = true;
            looseFocus();
            return true;
        case VirtualKey::Escape:
            // Escape keeps the typed text and reports it as Return does, but leaves returnPressed
            // false.
            looseFocus();
            return true;
        case VirtualKey::Back:
            // With nothing selected, the anchor moves over one character to make it the selection
            // that is then removed.
            if (from == to) anchor = prevBoundary(t, caret);
            replaceSelection({});
            return true;
        case VirtualKey::Delete:
            if (from == to) anchor = nextBoundary(t, caret);
            replaceSelection({});
            return true;
        case VirtualKey::Left:
            // Without Shift, an arrow first collapses a selection to its edge on that side instead
            // of moving by a character.
            moveCaret(!shift && from != to ? from : prevBoundary(t, caret), shift);
            return true;
        case VirtualKey::Right:
            moveCaret(!shift && from != to ? to : nextBoundary(t, caret), shift);
            return true;
        case VirtualKey::Home:
            moveCaret(0, shift);
            return true;
        case VirtualKey::End:
            moveCaret(t.size(), shift);
            return true;
        default:
            break;
    }
    // Shortcuts other than select all stay unconsumed and insert no letter.
    if (e.modifiers.has(ModifierKey::Control) || e.modifiers.has(ModifierKey::Super)) {
        if (e.character == 'a' || e.character == 'A') {
            selectAll();
            return true;
        }
        return false;
    }
    // Control codes below 0x20 and DEL (0x7F) are not text.
    if (e.character >= 0x20 && e.character != 0x7F) {
        const std::string bytes = encodeUtf8(e.character);
        if (bytes.empty()) return false;
        replaceSelection(bytes);
        return true;
    }
    return false;
}

void CTextEdit::onKeyboardEvent(KeyboardEvent& event) {
    if (!editing || event.consumed || event.type == EventType::KeyUp) return;
    if (handleEditingKey(event)) event.consumed = true;
}

// Callers pass character boundaries, as a cut inside a character would measure broken UTF-8.
CCoord CTextEdit::prefixWidth(size_t bytes) const {
    return TextEngine::stringWidth(*getFont(), std::string_view(getText().getString()).substr(0, bytes));
}

// Alignment counts only while the text is narrower than the area: 40 units centred in 100 start 30
// from the left. Otherwise the line starts at the left edge, shifted by scrollX.
CCoord CTextEdit::textOriginX() const {
    const CRect r = textRect();
    const CCoord w = prefixWidth(getText().length());
    if (w < r.getWidth()) {
        if (getHoriAlign() == kCenterText) return r.left + (r.getWidth() - w) / 2;
        if (getHoriAlign() == kRightText) return r.right - w;
    }
    return r.left - scrollX;
}

// Measures the prefix at each character boundary and keeps the nearest to x; a tie goes to the
// earlier one. Empty text skips the loop and gives 0.
size_t CTextEdit::caretFromX(CCoord x) const {
    const std::string& t = getText().getString();
    const CCoord origin = textOriginX();
    size_t best = 0;
    CCoord bestDistance = std::abs(x - origin);
    for (size_t pos = nextBoundary(t, 0); pos <= t.size() && pos > 0;) {
        const CCoord d = std::abs(x - (origin + prefixWidth(pos)));
        if (d < bestDistance) {
            bestDistance = d;
            best = pos;
        }
        if (pos == t.size()) break;
        pos = nextBoundary(t, pos);
    }
    return best;
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // Must precede the caret move, since takeFocus puts the caret at the end of the text.
    if (!editing) takeFocus();
    if (buttons.isDoubleClick()) {
        selectAll();
        return kMouseEventHandled;
    }
    moveCaret(caretFromX(where.x), buttons.getModifierState() & kShift);
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!editing || !buttons.isLeftButton()) return kMouseEventNotHandled;
    const size_t pos = caretFromX(where.x);
    // Extending keeps the anchor where the press put it, so a drag selects from there.
    if (pos != caret) moveCaret(pos, true);
    return kMouseEventHandled;
}

CMouseEventResult CTextEdit::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventHandled; }

void CTextEdit::draw(CDrawContext* context) {
    if (!editing) {
        CTextLabel::draw(context);
        return;
    }
    drawBack(context);
    const CRect r = textRect();
    // Keep the caret inside the text area by scrolling the line.
    const CCoord caretOffset = prefixWidth(caret);
    // With a 100 unit area and the caret at 150 in a longer text, scrollX becomes 51 and the caret
    // fills the last unit, 99 to 100.
    if (textOriginX() + caretOffset > r.right - kCaretWidth) scrollX = caretOffset - r.getWidth() + kCaretWidth;
    // The origin is computed again because the line above may have changed scrollX. A caret left
    // of the area is brought to its left edge.
    if (textOriginX() + caretOffset < r.left) scrollX = std::max(0.0, caretOffset);
    const CCoord origin = textOriginX();
    const CCoord lineHeight = TextEngine::lineHeight(*getFont(), getText().getString());
    const CCoord top = r.top + (r.getHeight() - lineHeight) / 2;
    CRect oldClip;
    // Saved so that it can be restored at the end; scrolled text reaches beyond the area and has
    // to be cut off there.
    context->getClipRect(oldClip);
    CRect clip = r;
    context->setClipRect(clip.bound(oldClip));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    auto [from, to] = getSelection();
    CColor selection = getFontColor();
    // A 30 percent tint of the font colour: alpha 255 becomes 76. It is drawn before the text,
    // which stays on top.
    selection.alpha = static_cast<uint8_t>(selection.alpha * 0.3);
    if (from != to) {
        context->setFillColor(selection);
        context->drawRect(CRect(origin + prefixWidth(from), top, origin + prefixWidth(to), top + lineHeight),
                          kDrawFilled);
    }
    context->setFont(getFont());
    context->setFontColor(getFontColor());
    // Left-aligned because origin already includes the alignment; aligning again would part the
    // text from caret and selection.
    context->drawString(getText(), CRect(origin, r.top, origin + prefixWidth(getText().length()) + 1, r.bottom),
                        kLeftText);
    context->setFillColor(getFontColor());
    const CCoord cx = origin + caretOffset;
    context->drawRect(CRect(cx, top, cx + kCaretWidth, top + lineHeight), kDrawFilled);
    context->setClipRect(oldClip);
    setDirty(false);
}

}  // namespace VSTGUI
