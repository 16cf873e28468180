/*
 * Connects the browser view and the commands in both directions: clicks call the commands, which
 * fill the model fields, and Changed() copies those fields to the view. Without a view, each
 * method does nothing.
 */
#include "ui/editor/sample_browser_binding.h"

#include "ui/editor/sample_browser_commands.h"

namespace zelk::vst3 {

void SampleBrowserBinding::Connect(SampleBrowserCommands& commands) {
    if (view_ == nullptr) return;
    SampleBrowserCommands* c = &commands;
    SampleBrowserModel* model = this;
    // The callbacks keep plain pointers, so the commands and this binding must outlive their use
    // by the view.
    view_->onFolderClicked = [c](int row) { c->SelectLoadDialogRoot(row); };
    view_->onRemoveFolder = [c](int row) { c->RemoveLoadDialogFolder(row); };
    view_->onAddFolder = [c] { c->AddSampleFolder(); };
    view_->onFileClicked = [c](int row) { c->LoadSampleFromDialog(row); };
    view_->onDeleteFile = [c](int row) { c->DeleteRecordingFromDialog(row); };
    view_->onUp = [c] { c->LoadDialogFolderUp(); };
    view_->onToggleChannel = [c] { c->ToggleLoadDialogChannel(); };
    view_->onToggleAudition = [c] { c->ToggleLoadDialogAudition(); };
    view_->onLevelChanged = [c](int level) { c->SetLoadDialogLevel(level); };
    // The view closed itself: the model follows before the audition stops.
    view_->onClosed = [c, model] {
        // With open already false, CloseLoadSampleDialog stops the audition and returns before
        // Changed(), so the closed view is not hidden again.
        model->open = false;
        c->CloseLoadSampleDialog();
    };
}

void SampleBrowserBinding::Changed() {
    if (view_ == nullptr) return;
    if (!open) {
        view_->hide();
        return;
    }
    // Shown only when closed; later refreshes just update the contents.
    if (!view_->isOpen()) view_->show(slot);
    view_->setSlot(slot);
    view_->setEntries(folderRows, fileRows, selectedRoot, highlightedName, pathText, insideSubfolder);
    view_->setChannelLabel(channelLabel);
    view_->setAuditionOn(auditionOn);
    view_->setLevel(level);
}

void SampleBrowserBinding::ScrollToRow(int row) {
    if (view_ != nullptr) view_->scrollToRow(row);
}

}  // namespace zelk::vst3
