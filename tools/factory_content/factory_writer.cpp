/*
 * Makes the sounds once, writes each as a WAV file in its folder, then builds the presets from the
 * same list and writes them. The first failed write stops the run with its path in the message;
 * files written before it stay in place. On success the message is left untouched.
 */
#include "tools/factory_content/factory_writer.h"

#include <string_view>
#include <vector>

#include "document/wav16.h"
#include "library/file_helpers.h"
#include "library/file_names.h"
#include "tools/factory_content/factory_presets.h"
#include "tools/factory_content/factory_sounds.h"

namespace zelk::factory {
namespace {

bool Write(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    if (WriteFileAtomically(target, bytes)) return true;
    error = "cannot write " + target.string();
    return false;
}

}  // namespace

bool WriteFactoryContent(const std::filesystem::path& resources, std::string& error) {
    const std::vector<FactorySound> sounds = MakeFactorySounds();
    for (const FactorySound& sound : sounds) {
        const std::vector<std::uint8_t> wav = EncodeWav16Mono(sound.pcm, kFactoryRate);
        // The view borrows wav's bytes without copying, so wav must live until Write returns.
        const std::string_view bytes(reinterpret_cast<const char*>(wav.data()), wav.size());
        if (!Write(resources / "Factory" / sound.folder / sound.FileName(), bytes, error)) return false;
    }
    for (const FactoryPreset& preset : MakeFactoryPresets(sounds)) {
        const std::filesystem::path target = resources / "Presets" / PresetPathForName(preset.preset.preset_name);
        if (!Write(target, FactoryPresetText(preset), error)) return false;
    }
    return true;
}

}  // namespace zelk::factory
