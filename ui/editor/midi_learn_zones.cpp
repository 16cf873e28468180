/*
 * Computes the clickable zones of the two learn overlays, each pairing a slot parameter index with
 * a grown rectangle. The sampler zones come from a fixed table of positions, while the scene zones
 * are read from the chip views themselves and so follow wherever those were placed. The table
 * therefore has to be changed by hand when a sampler control moves.
 */
#include "ui/editor/midi_learn_zones.h"

#include <array>

#include "document/records/limits.h"
#include "document/records/slot_param_index.h"
#include "sdk/vstgui/ccontrol.h"
#include "ui/editor/control_tags.h"

namespace zelk::vst3 {

namespace {

using VSTGUI::CRect;

// Neighbours stay apart after growing: MUTE ends at 277.5 and SOLO starts at 289.5, so 6 of the 12
// units between them remain.
constexpr double kZoneGrowth = 3.0;

// Position and size of one control before growing; x and y are its top left corner.
struct LearnControl {
    SlotParam target;
    double x, y, width, height;
};

// The sliders, the knob row (the knobs' value areas) and MUTE and SOLO, in
// drawing and hit-test order.
constexpr std::array<LearnControl, 19> kSamplerLearnControls{{
    {SlotParam::kStart, 721.98, 90.97, 232.42, 12.8}, {SlotParam::kEnd, 721.98, 136.28, 232.42, 12.8},
    {SlotParam::kLoop, 721.98, 181.59, 232.42, 12.8}, {SlotParam::kOctave, 229.33, 263.2, 33, 46.8},
    {SlotParam::kCoarse, 282.33, 263.2, 33, 46.8},    {SlotParam::kFine, 335.33, 263.2, 33, 46.8},
    {SlotParam::kSpeed, 399.34, 263.2, 33, 46.8},     {SlotParam::kDepth, 452.34, 263.2, 33, 46.8},
    {SlotParam::kDelay, 505.34, 263.2, 33, 46.8},     {SlotParam::kHpf, 569.38, 263.2, 33, 46.8},
    {SlotParam::kGain, 622.38, 263.2, 33, 46.8},      {SlotParam::kLpf, 675.38, 263.2, 33, 46.8},
    {SlotParam::kAttack, 739.39, 263.2, 33, 46.8},    {SlotParam::kRelease, 792.39, 263.2, 33, 46.8},
    {SlotParam::kSpread, 856.41, 263.2, 33, 46.8},    {SlotParam::kPan, 909.41, 263.2, 33, 46.8},
    {SlotParam::kLevel, 962.41, 263.2, 33, 46.8},     {SlotParam::kMute, 96.59, 257.5, 48, 20},
    {SlotParam::kSolo, 96.59, 289.5, 48, 20},
}};

}  // namespace

CRect SamplerLearnOverlayRect() { return CRect(10, 49.98, 1014, 325); }
CRect SceneLearnOverlayRect() { return CRect(10, 339.4, 1014, 372.2); }

// Both sides grow, so width and height each gain 6. The kStart slider, 721.98 to 954.40 across and
// 90.97 to 103.77 down, becomes 718.98 to 957.40 and 87.97 to 106.77.
CRect MidiLearnZoneRect(const CRect& control) {
    return CRect(control.left - kZoneGrowth, control.top - kZoneGrowth, control.right + kZoneGrowth,
                 control.bottom + kZoneGrowth);
}

std::vector<winui::MidiLearnZone> SamplerLearnZones() {
    std::vector<winui::MidiLearnZone> zones;
    zones.reserve(kSamplerLearnControls.size());
    for (const LearnControl& c : kSamplerLearnControls)
        zones.push_back(
            {static_cast<std::int32_t>(c.target), MidiLearnZoneRect(CRect(c.x, c.y, c.x + c.width, c.y + c.height))});
    return zones;
}

// Scenes form the outer loop, so the zones come out in scene order whatever the order of the
// views.
std::vector<winui::MidiLearnZone> SceneLearnZones(const std::vector<VSTGUI::CView*>& views) {
    std::vector<winui::MidiLearnZone> zones;
    for (int scene = 0; scene < kSceneSlotCount; ++scene) {
        for (VSTGUI::CView* view : views) {
            const auto* chip = dynamic_cast<const VSTGUI::CControl*>(view);
            // The cast gives null for a view that is not a control, and such a view has no tag to
            // compare.
            if (chip == nullptr || chip->getTag() != ControlTag::kSceneChip + scene) continue;
            zones.push_back({kFirstSceneSlotParam + scene, MidiLearnZoneRect(chip->getViewSize())});
            // The first view with the tag wins, which keeps a scene to one zone at most.
            break;
        }
    }
    return zones;
}

}  // namespace zelk::vst3
