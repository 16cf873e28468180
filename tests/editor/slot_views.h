// Fake window parts that also keep what the slot commands showed: the COPY
// chip, the slot pads' blink, the record lamps, the follow chip and the
// solo indicator.
#pragma once

#include <array>

#include "tests/editor/editor_fixture.h"

namespace zelk::test {

class SlotViews : public CountingViews {
public:
    void ShowCopySlotMode(bool on) override { copyChipOn = on; }
    void ShowSlotPadsDimmed(bool dimmed) override { padsDimmed = dimmed; }
    void ShowRecordLed(int slot, bool on) override { recordLeds[static_cast<std::size_t>(slot)] = on; }
    void ShowFollowSlot(bool on) override { followOn = on; }
    void RefreshSoloIndicator(bool anySoloed) override { soloShown = anySoloed; }
    void UpdateIndicatorLeds() override { ++indicatorUpdates; }

    bool copyChipOn = false;
    bool padsDimmed = false;
    std::array<bool, 6> recordLeds{};
    bool followOn = false;
    bool soloShown = false;
    int indicatorUpdates = 0;
};

}  // namespace zelk::test
