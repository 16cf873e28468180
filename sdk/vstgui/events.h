// Mouse, wheel and keyboard events as the views receive them.
#pragma once

#include <cstdint>

#include "sdk/vstgui/cgeometry.h"

namespace VSTGUI {

class CFrame;

// Buttons, modifiers and the double-click mark share one word: a left press with Shift is 2 | 16 =
// 18.
enum CButton : uint32_t {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

class CButtonState {
public:
    // Not explicit, so a plain mask such as kLButton | kShift can be passed as a CButtonState.
    constexpr CButtonState(uint32_t s = 0) : state(s) {}

    uint32_t getButtonState() const { return state & (kLButton | kMButton | kRButton | kButton4 | kButton5); }
    uint32_t getModifierState() const { return state & (kShift | kControl | kAlt | kApple); }
    // Holds when left is the only button, whatever the modifiers: kLButton | kShift passes,
    // kLButton | kRButton does not.
    bool isLeftButton() const { return getButtonState() == kLButton; }
    bool isRightButton() const { return getButtonState() == kRButton; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    uint32_t operator&(uint32_t mask) const { return state & mask; }
    CButtonState& operator|=(uint32_t mask) {
        state |= mask;
        return *this;
    }
    // Compares all bits, so the same button with and without Shift counts as different.
    bool operator==(const CButtonState& o) const { return state == o.state; }
    bool operator!=(const CButtonState& o) const { return state != o.state; }
    uint32_t operator()() const { return state; }

private:
    uint32_t state;
};

// The first and third values let a press fall through to the view beneath. Zero is among them, so
// a value-initialised result counts as not acted on.
enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

// These bits differ from CButton's: Shift is 1 here while kShift is 16, so the two kinds of mask
// must not be mixed.
enum class ModifierKey : uint32_t {
    None = 0,
    Shift = 1 << 0,
    Alt = 1 << 1,
    Control = 1 << 2,
    Super = 1 << 3,
};

class Modifiers {
public:
    constexpr Modifiers() = default;
    constexpr explicit Modifiers(uint32_t bits) : data(bits) {}

    bool empty() const { return data == 0; }
    // With Shift and Alt held the bits are 1 | 2 = 3: has(Shift) is true, but is(Shift) is false
    // because it wants that key alone. has(None) is false for any state; use empty() for that
    // question.
    bool has(ModifierKey k) const { return (data & static_cast<uint32_t>(k)) != 0; }
    bool is(ModifierKey k) const { return data == static_cast<uint32_t>(k); }
    void add(ModifierKey k) { data |= static_cast<uint32_t>(k); }
    void remove(ModifierKey k) { data &= ~static_cast<uint32_t>(k); }
    void clear() { data = 0; }
    uint32_t bits() const { return data; }

private:
    uint32_t data{0};
};

// The "handled" flag of an event: set by the one who acts on it.
struct EventConsumeState {
    bool state{false};
    EventConsumeState& operator=(bool v) {
        state = v;
        return *this;
    }
    // Together with the assignment above, this lets the flag be set and tested like a plain bool.
    operator bool() const { return state; }
    void reset() { state = false; }
};

enum class EventType { Unknown, MouseWheel, KeyDown, KeyUp, KeyRepeat };

struct Event {
    // Tells which derived struct this is. There are no virtual functions, so dynamic_cast cannot
    // find out.
    EventType type{EventType::Unknown};
    EventConsumeState consumed;
};

struct ModifierEvent : Event {
    Modifiers modifiers;
};

struct MouseWheelEvent : ModifierEvent {
    enum Flags : uint32_t { PreciseDeltas = 1 << 0, DirectionInvertedFromDevice = 1 << 1 };
    MouseWheelEvent() { type = EventType::MouseWheel; }
    CPoint mousePosition;  // frame units, or the receiving container's
    // The X11 window sends -1 for button 6 and 1 for button 7.
    double deltaX{0};
    double deltaY{0};  // positive: away from the user (scroll up)
    uint32_t flags{0};
};

// Values count up from None, so an entry put in the middle renumbers those after it. Letters have
// no entry here; they are told apart by KeyboardEvent::character.
enum class VirtualKey : uint32_t {
    None = 0,
    Back,
    Tab,
    Clear,
    Return,
    Pause,
    Escape,
    Space,
    Next,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
    Select,
    Print,
    Enter,
    Snapshot,
    Insert,
    Delete,
    Help,
    NumPad0,
    NumPad1,
    NumPad2,
    NumPad3,
    NumPad4,
    NumPad5,
    NumPad6,
    NumPad7,
    NumPad8,
    NumPad9,
    Multiply,
    Add,
    Separator,
    Subtract,
    Decimal,
    Divide,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    NumLock,
    Scroll,
    ShiftModifier,
    ControlModifier,
    AltModifier,
    Equals,
};

struct KeyboardEvent : ModifierEvent {
    // Starts as a press; a sender that reports a release must overwrite type, as the X11 window
    // does.
    KeyboardEvent() { type = EventType::KeyDown; }
    char32_t character{0};  // the typed character, 0 for keys without one
    VirtualKey virt{VirtualKey::None};
    bool isRepeat{false};
};

// Sees every key event before the focus view does.
class IKeyboardHook {
public:
    virtual ~IKeyboardHook() = default;
    // The event is passed by mutable reference, so a hook can mark it consumed.
    virtual void onKeyboardEvent(KeyboardEvent& event, CFrame* frame) = 0;
};

}  // namespace VSTGUI
