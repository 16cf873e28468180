// What the scene editor shows, as the scene commands fill it: open or
// closed, the scene, the chosen pattern, the accent and its name field.
// Changed() is the cue to show it; the window's binding draws it.
#pragma once

#include <cstdint>
#include <string>

namespace zelk::vst3 {

inline constexpr std::int32_t kSceneEditorDefaultAccent = 0xCBCACB;

struct SceneEditorModel {
    virtual ~SceneEditorModel() = default;
    virtual void Changed() {}
    // The name field's text as the user left it.
    virtual std::string NameText() const { return name; }

    bool open = false;
    int scene = 0;
    int selectedPattern = 0;                          // 0 no change, else 1..8
    std::int32_t accent = kSceneEditorDefaultAccent;  // 0xRRGGBB
    std::string name;
};

}  // namespace zelk::vst3
