// Preset files on disk for the import and export tests: documents with
// embedded samples, and byte-level reads and writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/preset_json.h"
#include "document/preset_record.h"
#include "document/sequencer_document.h"
#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "document/wav16.h"
#include "platform/utf8_path.h"

namespace zelk::test {

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> TestWav(int seed, int count = 32) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(i * 311 + seed * 1009);
    return EncodeWav16Mono(samples, 32000 + seed);
}

// A bare preset document.
inline std::string BarePresetText(const std::string& presetName = "Inside name") {
    PresetRecord record;
    record.preset_name = presetName;
    return PresetToJsonText(record);
}

// A state document with one sample per given display name (slot 1 up).
inline std::string StatePresetText(const std::vector<std::string>& displayNames = {}) {
    PresetRecord record;
    for (size_t i = 0; i < displayNames.size(); ++i) {
        record.slots[i].display_file_name = displayNames[i];
        record.slots[i].sample_data = TestWav(static_cast<int>(i) + 1);
    }
    return StateDocumentToJsonText(PresetToJsonText(record), SequencerToJsonText(SequencerDocument{}), true);
}

// Every regular file below the folder by its relative path (UTF-8, "/"
// between components), with its bytes.
inline std::map<std::string, std::string> TreeContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            files[GenericUtf8FromPath(std::filesystem::relative(it->path(), folder))] = ReadBytes(it->path());
    }
    return files;
}

}  // namespace zelk::test
