/*
 * Runs one modal file dialog per request: the mode picks the selector's style, the request fills
 * in title, default name and filter, and the first selected path is handed back. A cancelled
 * dialog and one that could not run both give nothing, but only the second raises an alert.
 */
#include "ui/editor/frame_file_chooser.h"

#include "sdk/vstgui/cnewfileselector.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CNewFileSelector;

CNewFileSelector::Style StyleFor(FileChooserMode mode) {
    switch (mode) {
        case FileChooserMode::kOpenFile:
            return CNewFileSelector::kSelectFile;
        case FileChooserMode::kSaveFile:
            return CNewFileSelector::kSelectSaveFile;
        case FileChooserMode::kChooseFolder:
            return CNewFileSelector::kSelectDirectory;
    }
    return CNewFileSelector::kSelectFile;
}

}  // namespace

std::optional<std::string> FrameFileChooser::Run(const FileChooserRequest& request) {
    CNewFileSelector* selector = CNewFileSelector::create(frame_, StyleFor(request.mode));
    if (selector == nullptr) return std::nullopt;
    selector->setTitle(request.title);
    if (request.mode == FileChooserMode::kSaveFile) selector->setDefaultSaveName(request.defaultFileName);
    // An empty extension leaves the dialog without a type filter.
    if (!request.fileTypeExtension.empty()) {
        selector->addFileExtension(VSTGUI::CFileExtension(request.fileTypeDescription, request.fileTypeExtension));
    }
    std::optional<std::string> chosen;
    if (selector->runModal() && selector->getNumSelectedFiles() > 0) {
        chosen = selector->getSelectedFile(0);
    } else {
        // Cancelling also ends up here, so the failure kind decides whether the user hears of it.
        const CNewFileSelector::Failure failure = selector->getFailure();
        const bool couldNotRun = failure == CNewFileSelector::Failure::NoChooserInstalled ||
                                 failure == CNewFileSelector::Failure::ChooserFailed;
        if (couldNotRun && messages_ != nullptr)
            messages_->ShowAlert(request.title, CNewFileSelector::describe(failure));
    }
    // The path is already copied into chosen, so it outlives the selector released here.
    selector->forget();
    return chosen;
}

}  // namespace zelk::vst3
