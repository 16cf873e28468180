#include "ui/editor/scene_controls.h"

#include "document/records/limits.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/scene_commands.h"

namespace zelk::vst3 {

bool ApplySceneControl(EditorCore& core, std::int32_t tag, double value) {
    (void)value;
    // Every value change of a scene chip counts as a click, pressed or not.
    if (tag >= ControlTag::kSceneChip && tag < ControlTag::kSceneChip + kSceneSlotCount) {
        ClickSceneChip(core, tag - ControlTag::kSceneChip);
        return true;
    }
    switch (tag) {
        case ControlTag::kSceneCopy:
            ToggleSceneCopyMode(core);
            return true;
        case ControlTag::kSceneSwap:
            ToggleSceneSwapMode(core);
            return true;
        case ControlTag::kSceneNameField:
            return true;  // read when the scene editor is applied
        default:
            return false;
    }
}

}  // namespace zelk::vst3
