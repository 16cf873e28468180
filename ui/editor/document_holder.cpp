/*
 * Keeps the editor's copy of the project and carries it to and from the engine. Open registers two
 * callbacks and pulls the engine's state; through them the engine can ask for the edited document,
 * its length first and then its bytes, and Close stores it back. A counter taken at the pull shows
 * whether the engine's state has changed since, and a stale copy is not handed over.
 */
#include "ui/editor/document_holder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "document/json_text.h"
#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "engine/control/engine_registry.h"
#include "engine/engine.h"

namespace zelk {

// The serial is taken while the engine is known to exist, so the destructor can compare it before
// it touches the reference.
DocumentHolder::DocumentHolder(Engine& engine) : engine_(engine), engineSerial_(EngineRegistration(&engine)) {}

// A processor released before its editor took the engine along: nothing is
// left to unregister from.
DocumentHolder::~DocumentHolder() {
    if (registered_ && EngineRegistration(&engine_) == engineSerial_)
        engine_.Documents().SetDocumentProvider(DocumentProvider{});
}

void DocumentHolder::Open() {
    engine_.Documents().SetDocumentProvider(DocumentProvider{this, &EditorDocumentLength, &CopyEditorDocument});
    registered_ = true;
    PullStateFromEngine();
}

void DocumentHolder::Close() {
    // Storing a stale copy would overwrite the newer state in the engine.
    if (!IsStale()) {
        const std::string text = SerializeDocument();
        engine_.Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(text.data()),
                                          static_cast<std::int64_t>(text.size()));
    }
    engine_.Documents().SetDocumentProvider(DocumentProvider{});
    registered_ = false;
}

bool DocumentHolder::IsStale() const { return engine_.Documents().StateCounter() != pulledCounter_; }

void DocumentHolder::PullStateFromEngine() {
    // Read before the bytes: if the state changes during the copy, the older number makes this
    // copy count as stale and not as current.
    const std::uint64_t counter = engine_.Documents().StateCounter();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(engine_.Documents().GetDocumentSize(), 0)));
    const std::int32_t copied =
        bytes.empty() ? 0 : engine_.Documents().CopyDocument(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // Cut to what was really copied; a failed copy leaves no bytes and is treated as no document.
    bytes.resize(static_cast<std::size_t>(std::max(copied, 0)));
    pulledCounter_ = counter;

    const std::optional<nlohmann::json> document = ParseLargeJsonObject(BytesAsText(bytes.data(), bytes.size()));
    // Cleared before anything is parsed, so the early returns below cannot leave parts of the
    // previous project behind.
    keptSequencerText.reset();
    keptPresetPart.reset();
    sequencerAttached = false;
    // Nothing of the previous project survives a pull: the reset document
    // puts slot i on channel i + 1 and key 60 + i.
    samplerDocument = ResetPresetRecord();
    if (bytes.empty()) {
        // No document: the sequencer stays hidden and stops playing.
        useSequencer = false;
        engine_.GetSequencer().SetUseSequencer(false);
        return;
    }
    // A document was read: the mode is the one the engine runs.
    useSequencer = engine_.GetSequencer().UseSequencer();
    // Unlike the empty case, bytes that do not parse leave the reset record but keep the engine's
    // sequencer mode.
    if (!document) return;
    if (const nlohmann::json* preset = FindPresetPart(*document)) {
        PresetRecord record;
        std::string otherVersion;
        if (ParsePresetJsonValue(*preset, record, otherVersion) == kPresetRead) {
            samplerDocument = std::move(record);
        } else {
            // Kept as it came, so that saving can write it back for as long as samplerDocument
            // still equals the reset record; after an edit the record is written instead.
            keptPresetPart = *preset;
        }
    }
    // Only kept as text here; LoadSequencerDocument parses it.
    if (const nlohmann::json* steps = FindSequencerPart(*document)) keptSequencerText = DumpJson(*steps);
}

bool DocumentHolder::LoadSequencerDocument() {
    const std::string text = keptSequencerText.value_or(std::string());
    if (text.empty()) {
        sequencerDocument = SequencerDocument{};
        sequencerAttached = true;
        return true;
    }
    std::string refusedVersion;
    // If the text is refused the flag stays false, and SerializeDocument goes on writing the kept
    // text and not sequencerDocument.
    sequencerAttached =
        ParseSequencerJson(text.data(), text.size(), sequencerDocument, refusedVersion) == kSequencerJsonRead;
    return sequencerAttached;
}

std::string DocumentHolder::SerializeDocument() const {
    // Built as one value: the same text as dumping each part and parsing it
    // back, without dumping and parsing the embedded samples even once.
    std::optional<nlohmann::json> steps;
    if (sequencerAttached) {
        steps = SequencerToJson(sequencerDocument);
    } else if (keptSequencerText) {
        steps = ParseJsonValue(*keptSequencerText);
    }
    if (keptPresetPart && SamePresetRecord(samplerDocument, ResetPresetRecord()))
        return DumpJson(StateDocumentFromParts(*keptPresetPart, std::move(steps), useSequencer), kStateTextIndent);
    return StateDocumentTextOf(samplerDocument, std::move(steps), useSequencer);
}

std::int32_t DocumentHolder::EditorDocumentLength(void* context) {
    auto* holder = static_cast<DocumentHolder*>(context);
    if (holder == nullptr) return 0;
    if (holder->IsStale()) {
        holder->heldDocumentText_.clear();
        return 0;
    }
    // Held until the copy call, so that the bytes copied belong to the length reported here.
    holder->heldDocumentText_ = holder->SerializeDocument();
    const std::size_t size = holder->heldDocumentText_.size();
    // A text over 2147483647 bytes does not fit the return type; it is dropped and reported as 0,
    // so a copy call then yields nothing either.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        holder->heldDocumentText_.clear();
        return 0;
    }
    return static_cast<std::int32_t>(size);
}

std::int32_t DocumentHolder::CopyEditorDocument(void* context, std::uint8_t* destination, std::int32_t maximum) {
    auto* holder = static_cast<DocumentHolder*>(context);
    if (holder == nullptr || holder->IsStale()) return 0;
    const std::string& text = holder->heldDocumentText_;
    // A smaller buffer gets the beginning of the text: 500 bytes with a maximum of 200 give 200.
    const std::int32_t n = std::min(static_cast<std::int32_t>(text.size()), maximum);
    if (n > 0 && destination != nullptr) std::memcpy(destination, text.data(), static_cast<std::size_t>(n));
    return n;
}

}  // namespace zelk
