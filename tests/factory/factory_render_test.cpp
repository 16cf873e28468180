// Every factory preset, loaded by the editor and restored into the built
// module as the saved state that gives, plays with the transport running: sound on the busses its slots use, no
// NaN, nothing above 0 dBFS on the main bus.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "library/file_names.h"
#include "plugin/state_chunk.h"
#include "tests/factory/factory_paths.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tools/factory_content/factory_presets.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/preset_loading.h"

namespace zelk::test {
namespace {

using Steinberg::Vst::ProcessContext;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = static_cast<int>(4.0 * kRate / kBlock);  // two bars at 120 bpm
constexpr int kBusses = 6;

// The saved state of an editor that loaded the preset from the browser:
// the document, its samples and the sequence the editor compiled.
std::vector<std::uint8_t> StateAfterLoading(const std::filesystem::path& presetFile) {
    Engine engine;
    vst3::EditorCore editor(engine, vst3::EditorServices{});
    editor.Document().Open();
    EXPECT_TRUE(vst3::LoadPresetFile(editor, presetFile)) << presetFile;
    std::vector<std::uint8_t> chunk;
    WriteStateChunk(engine, chunk);
    editor.Document().Close();
    return chunk;
}

struct Rendered {
    float peak[kBusses] = {};
    bool nan = false;
};

Rendered Play(HostedPlugin& plugin) {
    Rendered r;
    ProcessContext& c = plugin.Context();
    c.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid |
              ProcessContext::kTimeSigValid;
    c.tempo = 120.0;
    c.sampleRate = kRate;
    c.timeSigNumerator = 4;
    c.timeSigDenominator = 4;
    for (int b = 0; b < kBlocks; ++b) {
        c.projectTimeSamples = static_cast<Steinberg::int64>(b) * kBlock;
        c.projectTimeMusic = static_cast<double>(b) * kBlock / kRate * 2.0;
        EXPECT_EQ(plugin.Process(kBlock), Steinberg::kResultOk);
        for (int bus = 0; bus < kBusses; ++bus) {
            for (int ch = 0; ch < 2; ++ch) {
                for (int i = 0; i < kBlock; ++i) {
                    const float v = plugin.Out(bus, ch, i);
                    if (std::isnan(v)) r.nan = true;
                    r.peak[bus] = std::max(r.peak[bus], std::fabs(v));
                }
            }
        }
    }
    return r;
}

TEST(FactoryPresetsPlay, EachPresetSoundsOnItsBussesWithoutClipping) {
    PluginModule module(BuiltBundlePath());
    ASSERT_TRUE(module.Loaded()) << module.Error();
    const std::vector<factory::FactoryPreset> presets = factory::MakeFactoryPresets(factory::MakeFactorySounds());
    for (const factory::FactoryPreset& preset : presets) {
        const std::string& name = preset.preset.preset_name;
        SCOPED_TRACE(name);
        HostedPlugin::Options options;
        options.sampleRate = kRate;
        options.maxBlock = kBlock;
        HostedPlugin plugin(module.Factory(), options);
        ASSERT_TRUE(plugin.Ok()) << plugin.Error();
        ASSERT_EQ(plugin.SetState(StateAfterLoading(BundleResources() / "Presets" / PresetPathForName(name))),
                  Steinberg::kResultOk);
        const Rendered r = Play(plugin);
        EXPECT_FALSE(r.nan);
        EXPECT_GT(r.peak[0], 0.05f);
        EXPECT_LE(r.peak[0], 1.0f);
        std::set<int> used;
        for (const SlotRecord& slot : preset.preset.slots) used.insert(slot.output);
        for (int bus = 1; bus < kBusses; ++bus) {
            if (used.count(bus)) {
                EXPECT_GT(r.peak[bus], 0.05f) << "bus " << bus;
            } else {
                EXPECT_EQ(r.peak[bus], 0.0f) << "bus " << bus;
            }
        }
    }
}

}  // namespace
}  // namespace zelk::test
