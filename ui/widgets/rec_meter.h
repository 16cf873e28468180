// The sampler panel's input level meter: seven segments under their dB
// labels and a scale, lit up to the level while the recording input is on.
#pragma once

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

class RecMeter : public VSTGUI::CView {
public:
    static constexpr int kSegmentCount = 7;
    static constexpr double kSilentLevel = -96.0;
    // Smaller level changes are not redrawn.
    static constexpr double kLevelStep = 0.05;

    // The three bands are relative to the meter's own top-left corner.
    RecMeter(const VSTGUI::CRect& rect, const VSTGUI::CRect& labelBand, const VSTGUI::CRect& tickBand,
             const VSTGUI::CRect& segmentBand, double segmentWidth, double segmentStep);

    // Stores and redraws only when the level moved by kLevelStep or more, or
    // active changed.
    void setLevel(double levelDb, bool active);
    double getLevel() const { return level_; }
    bool isActive() const { return active_; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CBaseObject* newCopy() const override { return new RecMeter(*this); }

private:
    void drawLabels(VSTGUI::CDrawContext* context) const;
    void drawScale(VSTGUI::CDrawContext* context) const;
    void drawSegments(VSTGUI::CDrawContext* context) const;

    VSTGUI::CRect labelBand_;
    VSTGUI::CRect tickBand_;
    VSTGUI::CRect segmentBand_;
    double segmentWidth_;
    double segmentStep_;
    double level_ = kSilentLevel;
    bool active_ = false;
};

}  // namespace zelk::vst3::winui
