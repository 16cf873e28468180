// A small lamp: a red gradient when lit, a dark rounded body when off.
#pragma once

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class Led : public VSTGUI::CView {
public:
    explicit Led(const VSTGUI::CRect& rect);

    void setOn(bool lit);
    bool isOn() const { return lit_; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CBaseObject* newCopy() const override { return new Led(*this); }

private:
    bool lit_ = false;
};

}  // namespace zelk::vst3::winui
