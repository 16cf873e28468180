// Hook entries of the engine object itself: the stored document and its
// provider, the report rings and the callbacks to the host and the editor.
#include "engine/control/engine_hooks_fill.h"
#include "engine/engine.h"

namespace zelk::hooks {

namespace {

bool PopMidiInputWithTime(Engine* e, std::uint8_t* status, std::uint8_t* data1, std::uint8_t* data2, double* beat) {
    // Checked before the pop, so a call with a missing output does not take an event out of the
    // engine and lose it. A null beat is allowed and is handled after the pop.
    if (!e || !status || !data1 || !data2) return false;
    std::uint8_t bytes[3];
    double when = 0.0;
    // Popped into locals first, so the caller's variables keep their old values when there is
    // nothing to read.
    if (!e->PopMidiInput(bytes, &when)) return false;
    *status = bytes[0];
    *data1 = bytes[1];
    *data2 = bytes[2];
    if (beat) *beat = when;
    return true;
}

// Draws from the same source as the timed form: an event taken through one entry is no longer
// there for the other.
bool PopMidiInput(Engine* e, std::uint8_t* status, std::uint8_t* data1, std::uint8_t* data2) {
    return PopMidiInputWithTime(e, status, data1, data2, nullptr);
}

// Null bytes or a length of zero or less still reach the store, which then clears the document.
// This is how a caller removes it.
void StoreDocument(Engine* e, const char* bytes, std::int32_t length) {
    if (e) e->Documents().StoreDocument(reinterpret_cast<const std::uint8_t*>(bytes), length);
}

std::int32_t GetDocumentSize(Engine* e) { return e ? e->Documents().GetDocumentSize() : 0; }

// Null destinations and maximums of zero or less are turned away by the store, with 0 as the
// result.
std::int32_t CopyDocument(Engine* e, char* destination, std::int32_t maximum) {
    return e ? e->Documents().CopyDocument(reinterpret_cast<std::uint8_t*>(destination), maximum) : 0;
}

std::uint64_t GetStateCounter(Engine* e) { return e ? e->Documents().StateCounter() : 0; }

// All three or none: a partial provider is removed, never half installed.
void SetDocumentProvider(Engine* e, void* context, std::int32_t (*size)(void*),
                         std::int32_t (*copy)(void*, std::uint8_t*, std::int32_t)) {
    if (!e) return;
    // Starts with all three members null, so installing it unchanged removes the earlier provider.
    DocumentProvider provider;
    if (context && size && copy) provider = DocumentProvider{context, size, copy};
    e->Documents().SetDocumentProvider(provider);
}

// A null engine gives -1, since 0 is a usable scene index, and leaves beat untouched.
std::int32_t PopSceneLaunch(Engine* e, double* beat) { return e ? e->PopSceneLaunch(beat) : -1; }

void SetSlotParam(Engine* e, std::int32_t slot, std::int32_t param, std::int32_t value) {
    if (e) e->NotifySlotParam(slot, param, value);
}

void SetCurrentScene(Engine* e, std::int32_t scene) {
    if (e) e->NotifyScene(scene);
}

void RequestEditorResize(Engine* e, double width, double height) {
    if (e) e->Documents().CallResizeCallback(width, height);
}

}  // namespace

// Entries are set by name, so the order here is free; the struct alone decides the word positions.
// A function whose signature differs from its entry does not compile.
void FillDocumentHooks(EngineHooks& h) {
    h.popMidiInput = PopMidiInput;
    h.popMidiInputWithTime = PopMidiInputWithTime;
    h.storeDocument = StoreDocument;
    h.getDocumentSize = GetDocumentSize;
    h.copyDocument = CopyDocument;
    h.getStateCounter = GetStateCounter;
    h.setDocumentProvider = SetDocumentProvider;
    h.popSceneLaunch = PopSceneLaunch;
    h.setSlotParam = SetSlotParam;
    h.setCurrentScene = SetCurrentScene;
    h.requestEditorResize = RequestEditorResize;
}

}  // namespace zelk::hooks
