// Loading a preset file into the editor's document: its readable sampler
// and sequencer parts replace the document's, the engine gets them, and
// the whole load is one undo step.
#pragma once

#include <filesystem>

namespace zelk::vst3 {

class EditorCore;

// False when the file cannot be read or holds no readable part.
bool LoadPresetFile(EditorCore& core, const std::filesystem::path& path);

}  // namespace zelk::vst3
