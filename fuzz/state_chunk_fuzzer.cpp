// Any bytes as a saved state: a refused chunk changes nothing; an accepted
// one is read as a stored state document and saves again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "document/state_document.h"
#include "document/stored_state.h"
#include "engine/engine.h"
#include "plugin/state_chunk.h"

namespace {

std::vector<std::uint8_t> StoredDocument(zelk::Engine& engine) {
    std::lock_guard<std::mutex> lock(engine.Documents().StateMutex());
    return engine.Documents().StoredDocumentLocked();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* engine = new zelk::Engine();  // one instance, as a host keeps it
    const std::uint64_t counter = engine->Documents().StateCounter();
    const std::vector<std::uint8_t> before = StoredDocument(*engine);
    if (!zelk::RestoreStateChunk(*engine, data, static_cast<std::int64_t>(size))) {
        if (engine->Documents().StateCounter() != counter || StoredDocument(*engine) != before) std::abort();
        return 0;
    }
    if (engine->Documents().StateCounter() != counter + 1) std::abort();
    const std::vector<std::uint8_t> document = StoredDocument(*engine);
    zelk::ReadStoredState(zelk::BytesAsText(document.data(), document.size()));
    std::vector<std::uint8_t> saved;
    zelk::WriteStateChunk(*engine, saved);
    if (saved.size() < 12 + document.size() + 52) std::abort();
    return 0;
}
