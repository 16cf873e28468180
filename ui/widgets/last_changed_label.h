// The status line: the name of what changed last and its value.
#pragma once

#include <string>

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class LastChangedLabel : public VSTGUI::CView {
public:
    explicit LastChangedLabel(const VSTGUI::CRect& rect);

    void setTexts(const std::string& name, const std::string& value);
    void setValueText(const std::string& value);
    // Empty name and value: the label then draws nothing.
    void clear();
    const std::string& getNameText() const { return name_; }
    const std::string& getValueText() const { return value_; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CBaseObject* newCopy() const override { return new LastChangedLabel(*this); }

private:
    std::string name_;
    std::string value_;
};

}  // namespace zelk::vst3::winui
