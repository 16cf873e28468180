/*
 * Loads a preset file in two stages: the bytes are read and parsed first, then the sampler and
 * sequencer parts are applied independently, each only if it parses completely. Both parts change
 * the document first and then pass the new state to the engine and the views through the core.
 * Undo is suspended during these steps and a single snapshot follows, so one undo takes back the
 * whole load.
 */
#include "ui/editor/preset_loading.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_reader.h"
#include "document/state_document.h"
#include "document/text_utils.h"
#include "library/file_names.h"
#include "library/preset_file_reading.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {
namespace {

constexpr std::uintmax_t kMebibyte = 1024 * 1024;

bool ApplyPresetPart(EditorCore& core, const nlohmann::json& parsed) {
    const nlohmann::json* part = FindPresetPart(parsed);
    if (part == nullptr) return false;
    PresetRecord record;
    std::string otherVersion;
    if (ParsePresetJsonValue(*part, record, otherVersion) != kPresetRead) return false;
    // Nothing in the document changes before this line, so a part that fails to parse leaves the
    // current sampler settings in use.
    core.Document().samplerDocument = std::move(record);
    core.PresetSize().Forget();
    core.PushAllSlotSamplesToEngine();
    core.PushSamplerState();
    // Bound after the move, so the recording input gets the loaded values.
    const PresetRecord& preset = core.Document().samplerDocument;
    core.Link().SetRecordingInput(preset.rec_input_mode, preset.rec_input_level, preset.rec_monitor_level);
    core.Views().SyncSamplerPanel();
    return true;
}

bool ApplySequencerPart(EditorCore& core, const nlohmann::json& parsed) {
    const nlohmann::json* part = FindSequencerPart(parsed);
    if (part == nullptr) return false;
    std::string text = DumpJson(*part);
    // A part that does not read is skipped whole: the sequencer in use stays attached.
    SequencerDocument sequencer;
    std::string refusedVersion;
    if (ParseSequencerJson(text.data(), text.size(), sequencer, refusedVersion) != kSequencerJsonRead) return false;
    DocumentHolder& document = core.Document();
    // Moved only once parsing is over, because the parser reads from this string's buffer.
    document.keptSequencerText = std::move(text);
    document.sequencerDocument = std::move(sequencer);
    document.sequencerAttached = true;
    core.ResetPatternChoice();
    core.CompileSequencerImage();
    core.PushSequencerState();
    core.Views().RefreshSequencerPanel();
    return true;
}

}  // namespace

bool LoadPresetFile(EditorCore& core, const std::filesystem::path& path) {
    std::string bytes;
    // File names on disk need not be valid UTF-8, so the name is repaired before it goes into an
    // alert.
    const std::string quoted = "\"" + MakeValidUtf8(FileNameText(path)) + "\"";
    switch (ReadPresetFileBytes(path, bytes)) {
        case PresetFileRead::kRead:
            break;
        case PresetFileRead::kUnreadable:
            return false;
        case PresetFileRead::kNotRegularFile:
            core.Alert("Load preset", "Could not load " + quoted + ": it is not a regular file.");
            return false;
        case PresetFileRead::kTooLarge:
            core.Alert("Load preset", "Could not load " + quoted + ": preset files are limited to " +
                                          std::to_string(kMaxPresetFileBytes / kMebibyte) + " MB.");
            return false;
    }
    bool applied = false;
    {
        // Lives only in this block; its end lifts the suspension in time for the snapshot below.
        UndoSuspendGuard guard(core);
        const std::optional<nlohmann::json> parsed = ParseLargeJsonObject(bytes);
        if (parsed) {
            applied = ApplyPresetPart(core, *parsed);
            // Called before || looks at applied, so the sequencer part is tried even when the
            // preset part succeeded.
            applied = ApplySequencerPart(core, *parsed) || applied;
            // A file without the flag leaves the current setting as it is.
            if (const std::optional<bool> flag = UseSequencerFlagOf(*parsed)) {
                core.Document().useSequencer = *flag;
                core.Link().SetUseSequencer(*flag);
                core.Views().ApplySequencerVisibility();
            }
        }
        if (applied) {
            // Follows ApplyPresetPart because that replaces the record holding the name.
            core.Document().samplerDocument.preset_name = MakeValidUtf8(UnescapeFileName(FileNameText(path.stem())));
            core.Views().RefreshTopBar();
        }
    }
    if (applied) {
        // Opens a separate step first, so the load does not merge with the edit before it.
        core.StartNewUndoStep();
        core.PushUndoSnapshot();
    }
    return applied;
}

}  // namespace zelk::vst3
