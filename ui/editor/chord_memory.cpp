/*
 * Moves the selected track's output chord into the chord memory panel and back. The panel holds
 * only the first intervals; the rest wait in the editor state's chordTail, filled on opening and
 * appended again on every change.
 */
#include "ui/editor/chord_memory.h"

#include <algorithm>
#include <vector>

#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::vst3 {

void ToggleChordMemoryPanel(EditorCore& core) {
    ChordMemoryView* panel = core.Services().chordMemory;
    if (panel == nullptr) return;
    if (panel->IsOpen()) {
        panel->Hide();
        core.Views().RefreshSequencerPanel();
        return;
    }
    const SequencerTrack* track = SelectedTrack(core);
    if (track == nullptr) return;
    // Starts as zeros, which stand for unused columns: a chord of 4, 7 opens as 4, 7, 0, 0 and is
    // written back as 4, 7.
    ChordIntervals intervals{};
    const std::vector<std::int32_t>& chord = track->outputChord;
    const std::size_t shown = std::min(chord.size(), intervals.size());
    std::copy_n(chord.begin(), shown, intervals.begin());
    // Set before the panel opens, so that its first change already finds the right tail.
    core.State().chordTail.assign(chord.begin() + static_cast<std::ptrdiff_t>(shown), chord.end());
    panel->Open(intervals, CurrentTrackColor(core));
}

void SetChordNotes(EditorCore& core, const ChordIntervals& intervals) {
    SequencerTrack* track = SelectedTrack(core);
    if (track == nullptr) return;
    std::vector<std::int32_t> chord;
    for (const std::int32_t interval : intervals)
        if (interval != 0) chord.push_back(interval);
    const std::vector<std::int32_t>& tail = core.State().chordTail;
    chord.insert(chord.end(), tail.begin(), tail.end());
    // An unchanged chord ends here without a commit.
    if (chord == track->outputChord) return;
    track->outputChord = std::move(chord);
    CommitSequencerEditAndRefresh(core);
}

void CloseChordMemoryPanel(EditorCore& core) {
    ChordMemoryView* panel = core.Services().chordMemory;
    if (panel == nullptr || !panel->IsOpen()) return;
    panel->Hide();
    core.State().chordTail.clear();
}

}  // namespace zelk::vst3
