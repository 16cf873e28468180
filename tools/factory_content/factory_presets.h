// The factory presets: records built here and written through the
// document's own JSON writers, so they always match the current format.
#pragma once

#include <string>
#include <vector>

#include "document/preset_record.h"
#include "document/sequencer_document.h"
#include "tools/factory_content/factory_sounds.h"

namespace zelk::factory {

struct FactoryPreset {
    PresetRecord preset;  // preset_name is the preset's name
    SequencerDocument steps;
};

std::vector<FactoryPreset> MakeFactoryPresets(const std::vector<FactorySound>& sounds);

// The preset file's text, as the editor's preset browser saves a document.
std::string FactoryPresetText(const FactoryPreset& preset);

}  // namespace zelk::factory
