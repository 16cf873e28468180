/*
 * Stores a control's value within its limits and reports edits to an optional listener. Setters
 * stay silent; valueChanged, beginEdit and endEdit notify.
 */
#include "sdk/vstgui/ccontrol.h"

#include <algorithm>

namespace VSTGUI {

CControl::CControl(const CRect& size, IControlListener* l, int32_t t, CBitmap*) : CView(size), listener(l), tag(t) {}

// The editing count is not copied, so a copy starts outside any edit.
CControl::CControl(const CControl& o)
    : CView(o),
      listener(o.listener),
      tag(o.tag),
      value(o.value),
      vmin(o.vmin),
      vmax(o.vmax),
      defaultValue(o.defaultValue) {}

void CControl::setValue(float val) {
    if (vmin <= vmax) val = std::clamp(val, vmin, vmax);
    value = val;
}

void CControl::setValueNormalized(float val) {
    val = std::clamp(val, 0.f, 1.f);
    // With limits -10 and 30, 0.25 gives -10 + 0.25 * 40 = 0.
    setValue(vmin + val * getRange());
}

float CControl::getValueNormalized() const {
    const float range = getRange();
    // An empty or reversed range yields 0 and avoids dividing by zero.
    return range > 0 ? (value - vmin) / range : 0.f;
}

void CControl::bounceValue() { value = std::clamp(value, std::min(vmin, vmax), std::max(vmin, vmax)); }

void CControl::valueChanged() {
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit() {
    // Only the outermost begin and end of nested edits reach the listener.
    if (editing++ == 0 && listener) listener->controlBeginEdit(this);
}

void CControl::endEdit() {
    if (editing == 0) return;
    if (--editing == 0 && listener) listener->controlEndEdit(this);
}

}  // namespace VSTGUI
