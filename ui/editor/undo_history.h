// The editor's linear undo/redo history of whole-document snapshots. Sample
// bytes are shared between snapshots as immutable images, so an unchanged
// slot costs one image however many steps hold it; the history is bounded
// by its count and by the bytes of images only it still holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/preset_record.h"
#include "document/sequencer_document.h"
#include "engine/control/image_builder.h"

namespace zelk::vst3 {

class EditorCore;

inline constexpr std::size_t kUndoMaxEntries = 51;
inline constexpr std::uint64_t kUndoMaxImageBytes = 32'000'000;
inline constexpr std::uint64_t kUndoMemoryWarnBytes = 16'000'000;
inline constexpr std::uint64_t kUndoMemoryAlarmBytes = 28'800'000;

// A slot's stored WAV bytes, never changed once made.
using SampleImage = std::shared_ptr<const std::vector<std::uint8_t>>;
using SlotSampleImages = std::array<SampleImage, kSlotCount>;

struct UndoSnapshot {
    PresetRecord preset;  // every slot's sample_data empty
    SlotSampleImages images;
    SequencerDocument sequencer;
    std::optional<std::string> heldSequencerText;
    PatternChoice patternChoice;
    bool sequencerAttached = false;
};

// 0 below 16,000,000 bytes, 1 from there, 2 from 28,800,000.
int UndoMemoryLevel(std::uint64_t bytes);
// "undo/redo 12 KB" below 1,000,000 bytes, else "undo/redo 1.5 MB" (decimal units).
std::string FormatUndoMemoryLabel(std::uint64_t bytes);

class UndoHistory {
public:
    explicit UndoHistory(EditorCore& core) : core_(core) {}
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    UndoSnapshot MakeSnapshot();
    // A new step, or, with merge, the current step replaced (never entry 0).
    // The redo tail goes first; the limits apply after.
    void Push(bool merge);
    void Reset();
    void Trim();
    // Move the index and restore that entry; false at either end.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ + 1 < entries_.size(); }

    // Bytes of the images that only the history holds, each counted once.
    std::uint64_t MemoryBytes() const;
    std::size_t Size() const { return entries_.size(); }
    std::size_t Index() const { return index_; }
    const UndoSnapshot& Entry(std::size_t i) const { return entries_[i]; }

private:
    SampleImage ImageOfSlot(int slot);
    void Apply(const UndoSnapshot& entry);
    void DropOldest();

    EditorCore& core_;
    std::vector<UndoSnapshot> entries_;
    std::size_t index_ = 0;
    // The image last made for each slot and the sample id it was made from.
    SlotSampleImages slotImages_{};
    std::array<std::string, kSlotCount> slotImageKeys_{};
};

}  // namespace zelk::vst3
