// Writes the factory content into a bundle's "Resources" folder: the samples
// below "Factory", the presets in "Presets".
#pragma once

#include <filesystem>
#include <string>

namespace zelk::factory {

// False, with a message, when a file could not be written.
bool WriteFactoryContent(const std::filesystem::path& resources, std::string& error);

}  // namespace zelk::factory
