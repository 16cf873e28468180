// The Export/Import menu's four commands: the current preset to a file, the
// library to a folder, one preset file into the library, and a folder of
// presets into the library. Each asks through the file chooser (the folder
// import first through a prompt) and tells the outcome in an alert.
#pragma once

#include <string>

namespace zelk::vst3 {

class EditorCore;

inline constexpr const char* kPresetFileTypeDescription = "Zelk Sample Preset";
inline constexpr const char* kPresetFileTypeExtension = "json";

void RunExportCurrentPresetDialog(EditorCore& core);
void RunExportAllPresetsDialog(EditorCore& core);
void RunImportOnePresetDialog(EditorCore& core);
// Opens the destination prompt; its confirmation runs ImportAllPresetsTo.
void RunImportAllPresetsDialog(EditorCore& core);

// The prompt's callback: cleans the typed destination, refuses reserved
// names, asks for the source folder, imports and reports.
void ImportAllPresetsTo(EditorCore& core, const std::string& typedDestination);

}  // namespace zelk::vst3
