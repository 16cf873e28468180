// Controls: a view with a tag, a listener and a value between a minimum and
// a maximum. setValue stores without notifying; valueChanged notifies.
#pragma once

#include <cstdint>

#include "sdk/vstgui/cview.h"

namespace VSTGUI {

class CControl;
class CBitmap;

// Receives a control's notifications. Only valueChanged must be implemented; the others default to
// doing nothing.
class IControlListener {
public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual int32_t controlModifierClicked(CControl*, CButtonState) { return 0; }
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
};

class CControl : public CView {
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1, CBitmap* background = nullptr);
    CControl(const CControl& o);

    // Clamped to minimum..maximum.
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    virtual void setValueNormalized(float val);
    virtual float getValueNormalized() const;
    // Changing a limit does not touch the stored value; call bounceValue afterwards to bring it
    // back into range.
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    // Negative if the minimum lies above the maximum.
    float getRange() const { return vmax - vmin; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void bounceValue();

    virtual void setTag(int32_t val) { tag = val; }
    virtual int32_t getTag() const { return tag; }
    // The listener is not owned. It must outlive the control or be replaced with null, which
    // switches notifications off.
    virtual void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // Tells the listener about the current value.
    virtual void valueChanged();
    // Calls may nest, and each needs a matching endEdit, or isEditing stays true and the listener
    // gets no end. A surplus endEdit is ignored.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }

    // Returns null here, so a control that can be copied has to override this.
    CBaseObject* newCopy() const override { return nullptr; }

private:
    IControlListener* listener;
    int32_t tag;
    float value{0.f};
    float vmin{0.f};
    float vmax{1.f};
    float defaultValue{0.5f};
    // Depth of nested edits, not a flag.
    int32_t editing{0};
};

}  // namespace VSTGUI
