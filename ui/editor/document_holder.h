// The editor's own copy of the document, free of any window: what it holds,
// how it is pulled from the engine after a restore, serialised for getState
// through the engine's DocumentProvider, and stored back when it closes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "document/preset_record.h"
#include "document/sequencer_document.h"

namespace zelk {

class Engine;

class DocumentHolder {
public:
    explicit DocumentHolder(Engine& engine);
    ~DocumentHolder();  // unregisters, storing nothing
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;

    PresetRecord samplerDocument;
    SequencerDocument sequencerDocument;
    bool sequencerAttached = false;
    // The "zelk_steps" part of the last document pulled, written back while
    // no sequencer document is attached.
    std::optional<std::string> keptSequencerText;
    // The "zelk_sample" part of the last document pulled when it could not
    // be read (a newer version, say): written back unchanged for as long as
    // the sampler document is still the reset one, so opening the editor
    // never replaces a project's sampler part with an empty preset.
    std::optional<nlohmann::json> keptPresetPart;
    bool useSequencer = true;

    // Registers the provider and pulls the stored document.
    void Open();
    // Stores the serialised document and unregisters. A holder that has not
    // pulled the last restore stores nothing, so the restore survives.
    void Close();

    // Reads the engine's stored document: the sampler document is reset and
    // then replaced by a readable preset part (an unreadable one is kept),
    // the sequencer part is kept as text.
    void PullStateFromEngine();
    // True while the engine was restored after the last pull.
    bool IsStale() const;
    // Parses the kept text into the sequencer document (empty text gives the
    // default document); attached when that worked.
    bool LoadSequencerDocument();

    std::string SerializeDocument() const;
    const std::string& HeldDocumentText() const { return heldDocumentText_; }

    // The DocumentProvider pair, called by getState under the state mutex:
    // they take no lock. A stale holder answers nothing.
    static std::int32_t EditorDocumentLength(void* holder);
    static std::int32_t CopyEditorDocument(void* holder, std::uint8_t* destination, std::int32_t maximum);

private:
    Engine& engine_;
    std::uint64_t engineSerial_ = 0;
    std::string heldDocumentText_;
    std::uint64_t pulledCounter_ = 0;
    bool registered_ = false;
};

}  // namespace zelk
