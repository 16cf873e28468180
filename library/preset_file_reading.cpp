/*
 * Applies the preset size limit to the general bounded regular-file reader.
 */
#include "library/preset_file_reading.h"

namespace zelk {

PresetFileRead ReadPresetFileBytes(const std::filesystem::path& path, std::string& out) {
    return ReadRegularFile(path, kMaxPresetFileBytes, out);
}

}  // namespace zelk
