// The recording-input switch: a momentary control that shows the input
// mode (off, on, resample) as a dot and a label.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/widgets/pressable_control.h"

namespace zelk::vst3::winui {

class InputToggle : public PressableControl {
public:
    InputToggle(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag);

    // 0 off, 1 on, 2 resample.
    void setMode(std::int32_t mode);
    std::int32_t mode() const { return mode_; }
    static std::string_view Label(std::int32_t mode);

    VSTGUI::CBaseObject* newCopy() const override { return new InputToggle(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

private:
    std::int32_t mode_ = 0;
};

}  // namespace zelk::vst3::winui
