/*
 * Keeps whole-document states in entries_, with index_ marking the one that matches the live
 * document. Push stores the state after an edit and trims old entries; Undo and Redo move the
 * index and let Apply put that entry back into the document, the engine and the views. slotImages_
 * links the two directions: snapshots take their sample images from it and Apply refills it, so
 * unchanged samples are shared rather than copied.
 */
#include "ui/editor/undo_history.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

int UndoMemoryLevel(std::uint64_t bytes) {
    // The higher limit is tested first, since a size above it passes the lower test as well.
    if (bytes >= kUndoMemoryAlarmBytes) return 2;
    if (bytes >= kUndoMemoryWarnBytes) return 1;
    return 0;
}

std::string FormatUndoMemoryLabel(std::uint64_t bytes) {
    char text[64];
    // The unit is chosen before rounding, so 999,600 bytes reads "undo/redo 1000 KB".
    if (bytes < 1'000'000)
        std::snprintf(text, sizeof text, "undo/redo %.0f KB", static_cast<double>(bytes) * 0.001);
    else
        std::snprintf(text, sizeof text, "undo/redo %.1f MB", static_cast<double>(bytes) * 0.000001);
    return text;
}

SampleImage UndoHistory::ImageOfSlot(int slot) {
    const auto s = static_cast<std::size_t>(slot);
    const SlotRecord& record = core_.Document().samplerDocument.slots[s];
    if (record.sample_data.empty()) {
        // An emptied slot drops its cached image too; older snapshots that share it keep it alive.
        slotImages_[s].reset();
        slotImageKeys_[s].clear();
        return nullptr;
    }
    // The bytes are compared too: a preset written elsewhere may keep an id
    // for changed sample data, and a wrong image would undo to other sound.
    const SampleImage& cached = slotImages_[s];
    if (cached && slotImageKeys_[s] == record.sample_id && *cached == record.sample_data) return cached;
    // Makes a new image instead of changing the cached one, which snapshots may still hold.
    slotImages_[s] = std::make_shared<const std::vector<std::uint8_t>>(record.sample_data);
    slotImageKeys_[s] = record.sample_id;
    return slotImages_[s];
}

UndoSnapshot UndoHistory::MakeSnapshot() {
    UndoSnapshot snapshot;
    // Must come before the bytes are moved out below, or every slot would look empty and lose its
    // image.
    for (int slot = 0; slot < kSlotCount; ++slot) snapshot.images[static_cast<std::size_t>(slot)] = ImageOfSlot(slot);
    PresetRecord& preset = core_.Document().samplerDocument;
    // The sample bytes are set aside for the copy and put back unchanged.
    std::array<std::vector<std::uint8_t>, kSlotCount> bytes;
    for (std::size_t s = 0; s < bytes.size(); ++s) bytes[s] = std::move(preset.slots[s].sample_data);
    // Copies the preset while its sample bytes are out, so a snapshot costs no second copy of
    // them.
    snapshot.preset = preset;
    for (std::size_t s = 0; s < bytes.size(); ++s) preset.slots[s].sample_data = std::move(bytes[s]);
    const DocumentHolder& document = core_.Document();
    snapshot.sequencer = document.sequencerDocument;
    snapshot.heldSequencerText = document.keptSequencerText;
    snapshot.patternChoice = core_.CurrentPatternChoice();
    snapshot.sequencerAttached = document.sequencerAttached;
    return snapshot;
}

void UndoHistory::Push(bool merge) {
    // The first push only sets the base state; there is nothing to undo yet.
    if (entries_.empty()) {
        entries_.push_back(MakeSnapshot());
        index_ = 0;
        return;
    }
    // With five entries and index 2, entries 3 and 4 go. A plain push then adds a new entry 3,
    // while a merge overwrites entry 2. At index 0 even a merge adds an entry, so the base state
    // stays reachable.
    entries_.resize(index_ + 1);
    if (index_ == 0 || !merge) {
        entries_.push_back(MakeSnapshot());
        index_ = entries_.size() - 1;
    } else {
        entries_[index_] = MakeSnapshot();
    }
    Trim();
}

void UndoHistory::Reset() {
    entries_.clear();
    entries_.push_back(MakeSnapshot());
    index_ = 0;
}

// Needs index_ above 0, as Trim checks, or the decrement would wrap. Lowering it keeps it on the
// same snapshot.
void UndoHistory::DropOldest() {
    entries_.erase(entries_.begin());
    --index_;
}

// The current entry is never dropped, so the history can stay over its limits once index_ is 0.
// Memory is counted again after each drop, because a shared image is freed only with its last
// holder.
void UndoHistory::Trim() {
    while (entries_.size() > kUndoMaxEntries && index_ > 0) DropOldest();
    while (index_ > 0 && MemoryBytes() > kUndoMaxImageBytes) DropOldest();
}

std::uint64_t UndoHistory::MemoryBytes() const {
    // The live document's images are not the history's cost.
    std::vector<const std::vector<std::uint8_t>*> counted;
    for (const SampleImage& image : slotImages_)
        if (image) counted.push_back(image.get());
    std::uint64_t sum = 0;
    for (const UndoSnapshot& entry : entries_) {
        for (const SampleImage& image : entry.images) {
            // One list does both jobs: it skips the live images and those already summed. Images
            // are told apart by address, so a 3 MB image held by four entries adds 3 MB.
            if (!image || std::find(counted.begin(), counted.end(), image.get()) != counted.end()) continue;
            counted.push_back(image.get());
            sum += image->size();
        }
    }
    return sum;
}

bool UndoHistory::Undo() {
    if (index_ == 0) return false;
    --index_;
    Apply(entries_[index_]);
    return true;
}

bool UndoHistory::Redo() {
    // Adding to the index, not subtracting from the size, keeps the test right for an empty
    // history.
    if (index_ + 1 >= entries_.size()) return false;
    ++index_;
    Apply(entries_[index_]);
    return true;
}

void UndoHistory::Apply(const UndoSnapshot& entry) {
    UndoSuspendGuard guard(core_);
    // Kept for the comparison further down, since the loop overwrites slotImages_.
    const SlotSampleImages before = slotImages_;
    DocumentHolder& document = core_.Document();
    PresetRecord& preset = document.samplerDocument;
    // The recording input is the machine's, not the document's history.
    const std::int32_t inputMode = preset.rec_input_mode;
    const std::int32_t inputLevel = preset.rec_input_level;
    const std::int32_t monitorLevel = preset.rec_monitor_level;
    preset = entry.preset;
    preset.rec_input_mode = inputMode;
    preset.rec_input_level = inputLevel;
    preset.rec_monitor_level = monitorLevel;
    for (std::size_t s = 0; s < entry.images.size(); ++s) {
        // The stored preset has no sample bytes, so a slot without an image is left empty.
        if (entry.images[s]) preset.slots[s].sample_data = *entry.images[s];
        // With the cache set to the restored images, the next snapshot finds them matching and
        // shares them.
        slotImages_[s] = entry.images[s];
        slotImageKeys_[s] = preset.slots[s].sample_id;
    }
    document.sequencerDocument = entry.sequencer;
    document.keptSequencerText = entry.heldSequencerText;
    document.sequencerAttached = entry.sequencerAttached;
    core_.SetPatternChoice(entry.patternChoice);
    core_.PresetSize().Forget();
    core_.ForgetWaveform();
    // Compares pointers, not bytes, so undoing a mere parameter change sends no samples to the
    // engine.
    if (before != slotImages_) core_.PushAllSlotSamplesToEngine();
    core_.PushSamplerState();
    core_.Link().SetRecordingInput(inputMode, inputLevel, monitorLevel);
    if (document.sequencerAttached) {
        core_.CompileSequencerImage();
        core_.PushSequencerState();
    }
    // The views come last, when the document and the engine already hold the restored state.
    EditorViews& views = core_.Views();
    views.RefreshTopBar();
    views.SyncSamplerPanel();
    views.RefreshSequencerPanel();
    views.SyncWaveformDialog();
}

}  // namespace zelk::vst3
