/*
 * Keeps one private copy of the state document and hands it out in pieces the caller has room for.
 * Storing, measuring, copying and changing the provider each take the state mutex for their whole
 * body. Size and copy lock separately, so a store may land between them, and the count returned by
 * the copy is the one to trust.
 */
#include "engine/control/engine_document_store.h"

#include <algorithm>
#include <cstring>

namespace zelk {

void EngineDocumentStore::StoreDocument(const std::uint8_t* bytes, std::int64_t length) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    // Null bytes or a length of zero or less empty the store.
    if (!bytes || length <= 0) {
        storedDocument_.clear();
        return;
    }
    storedDocument_.assign(bytes, bytes + length);
}

std::int32_t EngineDocumentStore::GetDocumentSize() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return static_cast<std::int32_t>(storedDocument_.size());
}

std::int32_t EngineDocumentStore::CopyDocument(std::uint8_t* destination, std::int32_t maximum) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (!destination || maximum <= 0 || storedDocument_.empty()) return 0;
    // With 100 bytes stored and a maximum of 64, 64 bytes are copied and 64 is returned.
    const std::size_t n = std::min(static_cast<std::size_t>(maximum), storedDocument_.size());
    std::memcpy(destination, storedDocument_.data(), n);
    return static_cast<std::int32_t>(n);
}

void EngineDocumentStore::SetDocumentProvider(const DocumentProvider& provider) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    documentProvider_ = provider;
}

void EngineDocumentStore::CallResizeCallback(double width, double height) {
    if (resizeCallback_) resizeCallback_(width, height);
}

}  // namespace zelk
