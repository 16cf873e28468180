#include "library/preset_file_reading.h"

#include <system_error>

#include "library/file_helpers.h"

namespace zelk {

PresetFileRead ReadPresetFileBytes(const std::filesystem::path& path, std::string& out) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return PresetFileRead::kUnreadable;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return PresetFileRead::kUnreadable;
    if (size > kMaxPresetFileBytes) return PresetFileRead::kTooLarge;
    return ReadFileToString(path, out) ? PresetFileRead::kRead : PresetFileRead::kUnreadable;
}

}  // namespace zelk
