// What the saved state and the editor keep beside the engine: the stored
// state document, the open editor's document provider, the editor's size and
// resize callback, the state counter. The audio thread never touches it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace zelk {

using ResizeCallback = std::function<void(double width, double height)>;

// The open editor's source of the current state document.
struct DocumentProvider {
    void* context = nullptr;
    std::int32_t (*size)(void* context) = nullptr;
    std::int32_t (*copy)(void* context, std::uint8_t* destination, std::int32_t maximum) = nullptr;
    bool IsSet() const { return context && size && copy; }
};

class EngineDocumentStore {
public:
    // The stored state document, under the state mutex.
    void StoreDocument(const std::uint8_t* bytes, std::int64_t length);
    std::int32_t GetDocumentSize();
    std::int32_t CopyDocument(std::uint8_t* destination, std::int32_t maximum);
    void SetDocumentProvider(const DocumentProvider& provider);

    std::uint64_t StateCounter() const { return stateCounter_.load(std::memory_order_relaxed); }
    void RaiseStateCounter() { stateCounter_.fetch_add(1); }

    void CallResizeCallback(double width, double height);
    void SetResizeCallback(ResizeCallback callback) { resizeCallback_ = std::move(callback); }

    double EditorWidth() const { return editorWidth_; }
    double EditorHeight() const { return editorHeight_; }
    void SetEditorSize(double width, double height) {
        editorWidth_ = width;
        editorHeight_ = height;
    }

    // The state mutex, for the saved-state writer and reader.
    std::mutex& StateMutex() { return stateMutex_; }
    // Only with the state mutex held.
    std::vector<std::uint8_t>& StoredDocumentLocked() { return storedDocument_; }
    const DocumentProvider& DocumentProviderLocked() const { return documentProvider_; }
    std::vector<std::uint8_t>& BlobScratch() { return blobScratch_; }

private:
    ResizeCallback resizeCallback_;
    double editorWidth_ = 0.0;
    double editorHeight_ = 0.0;
    std::vector<std::uint8_t> blobScratch_;
    std::mutex stateMutex_;
    std::vector<std::uint8_t> storedDocument_;
    std::atomic<std::uint64_t> stateCounter_{0};
    DocumentProvider documentProvider_;
};

}  // namespace zelk
