// Exporting the user library into a chosen folder: every preset file
// copied unchanged into "Zelk Sample Presets", every embedded slot sample
// written as a WAV file below its "samples" folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

inline constexpr std::string_view kExportFolderName = "Zelk Sample Presets";
inline constexpr std::string_view kExportSamplesFolderName = "samples";
// Stand-ins for names that would leave their folder or name none.
inline constexpr std::string_view kExportPresetFallbackName = "preset";
inline constexpr std::string_view kExportFolderFallbackName = "folder";
// A path component's most bytes: room is left for a sample's " (slot 6) 6"
// and ".wav" within the longest file name.
inline constexpr size_t kMaxExportNameBytes = 235;

struct ExportSummary {
    int32_t exported = 0;
    int32_t failed = 0;
    int32_t samples_written = 0;
    int32_t samples_failed = 0;  // WAV files that could not be written
};

// The message is written only when the export cannot start.
void ExportPresetsToFolder(ExportSummary& summary, const std::filesystem::path& chosenFolder, std::string& message);

// Copies the preset files directly in the library folder, byte for byte.
void CopyFolderPresets(const std::filesystem::path& libraryFolder, const std::filesystem::path& exportFolder,
                       ExportSummary& summary);

// Writes the samples of the presets directly in the folder, counting each
// WAV file written or not; a preset's sample folder that is a link gets none.
void ExportFolderSamples(const std::filesystem::path& libraryFolder, const std::filesystem::path& samplesFolder,
                         ExportSummary& summary);

// One path component from a name: valid UTF-8, SanitizeExportName, no NUL
// byte, no leading dot, at most kMaxExportNameBytes (cut on a character
// boundary); the fallback when that is empty or only dots, so that it never
// names its own folder or the one above.
std::string ExportPathComponent(std::string_view name, std::string_view fallback);

std::string FormatExportResult(const ExportSummary& summary);

}  // namespace zelk
