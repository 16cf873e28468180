/*
 * Lets the user pick files or a folder by running an external chooser and reading the paths it
 * prints. The setters fill a request, which runModal passes to the test runner if one is set, else
 * to runHelpers. That tries the helpers in turn, each with its own way of writing the same request
 * as arguments. The chosen paths or the reason for failure stay in the object until the next run.
 */
#include "sdk/vstgui/cnewfileselector.h"

#include <cstdlib>

#include "platform/helper_program.h"

namespace VSTGUI {
namespace {

// One runner for the whole process, made on first use; while it is empty the real helpers run.
CNewFileSelector::Runner& testRunner() {
    static CNewFileSelector::Runner runner;
    return runner;
}

std::string startFolder(const CNewFileSelector::Request& r) {
    if (!r.initialDirectory.empty()) return r.initialDirectory;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the chooser starts in the current directory.
    return home && *home ? home : ".";
}

// The final slash marks the path as a folder. Without it the last part of /home/a would be read as
// a file name inside /home.
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool hasExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The dot must come after the last slash and not right behind it: /a/song.wav has an
    // extension, /a.b/song and /a/.hidden have none.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

}  // namespace

void CNewFileSelector::setRunnerForTesting(Runner runner) { testRunner() = std::move(runner); }

CNewFileSelector* CNewFileSelector::create(CFrame*, Style style) { return new CNewFileSelector(style); }

void CNewFileSelector::setDefaultExtension(const CFileExtension& ext) {
    // Goes to the front because runModal completes a save name with the first extension; with
    // several calls the last one wins.
    request.extensions.insert(request.extensions.begin(), ext);
}

UTF8StringPtr CNewFileSelector::getSelectedFile(uint32_t index) const {
    // Null past the end. The pointer refers to text owned by this object and does not outlive the
    // next runModal.
    return index < selected.size() ? selected[index].c_str() : nullptr;
}

const char* CNewFileSelector::describe(Failure f) {
    switch (f) {
        case Failure::None:
            return "";
        case Failure::Cancelled:
            return "The choice was cancelled.";
        case Failure::NoChooserInstalled:
            return "No file chooser is installed: install zenity or kdialog.";
        case Failure::ChooserFailed:
            return "The file chooser could not be run.";
    }
    return "";
}

std::vector<std::string> CNewFileSelector::zenityArguments(const Request& r) {
    std::vector<std::string> args{"--file-selection", "--title=" + r.title};
    const std::string folder = withSlash(startFolder(r));
    if (r.style == kSelectSaveFile) {
        args.push_back("--save");
        args.push_back("--filename=" + folder + r.defaultSaveName);
    } else {
        args.push_back("--filename=" + folder);
    }
    if (r.style == kSelectDirectory) args.push_back("--directory");
    if (r.multiple && r.style == kSelectFile) {
        args.push_back("--multiple");
        // zenity separates paths with | by default; a newline gives the form parseOutput reads and
        // leaves a | in a file name alone.
        args.push_back("--separator=\n");
    }
    if (r.style != kSelectDirectory) {
        for (const auto& e : r.extensions)
            args.push_back("--file-filter=" + e.getDescription().getString() + " | *." + e.getExtension().getString());
        // Added only beside other filters, so that files with different extensions can still be
        // reached.
        if (!r.extensions.empty()) args.push_back("--file-filter=All files | *");
    }
    return args;
}

std::vector<std::string> CNewFileSelector::kdialogArguments(const Request& r) {
    std::vector<std::string> args{"--title", r.title};
    // kdialog takes all filters as one argument, a line for each, with the pattern first:
    // *.wav|Wave.
    std::string filter;
    for (const auto& e : r.extensions) {
        if (!filter.empty()) filter += "\n";
        filter += "*." + e.getExtension().getString() + "|" + e.getDescription().getString();
    }
    const std::string folder = startFolder(r);
    switch (r.style) {
        case kSelectFile:
            if (r.multiple) {
                args.push_back("--multiple");
                args.push_back("--separate-output");
            }
            args.push_back("--getopenfilename");
            args.push_back(folder);
            break;
        case kSelectSaveFile:
            args.push_back("--getsavefilename");
            args.push_back(withSlash(folder) + r.defaultSaveName);
            break;
        case kSelectDirectory:
            args.push_back("--getexistingdirectory");
            args.push_back(folder);
            // Leaves before the filter is added, as a folder choice has none.
            return args;
    }
    // Positional, so it has to follow the start path.
    if (!filter.empty()) args.push_back(filter);
    return args;
}

std::vector<std::string> CNewFileSelector::parseOutput(const std::string& output) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        // Output without a final newline still yields its last path, and start then lands past the
        // end and stops the loop. For "/a\n/b\n" start goes 0, 3, 6.
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(std::move(line));
        start = end + 1;
    }
    return paths;
}

bool CNewFileSelector::runHelpers() {
    struct Helper {
        const char* program;
        std::vector<std::string> (*arguments)(const Request&);
    };
    static constexpr Helper kHelpers[] = {{"zenity", &zenityArguments}, {"kdialog", &kdialogArguments}};
    for (const Helper& h : kHelpers) {
        const zelk::HelperResult result = zelk::RunHelperProgram(h.program, h.arguments(request));
        // Only a missing program leads on to the next one. A cancelled or failed chooser ends the
        // search, so the user is not asked twice.
        if (result.status == zelk::HelperResult::Status::NotInstalled) continue;
        // Exit code 0 means a choice and 1 means none was made; higher codes count as failure.
        if (result.status != zelk::HelperResult::Status::Ok || result.exitCode > 1) {
            failure = Failure::ChooserFailed;
            return false;
        }
        selected = result.exitCode == 0 ? parseOutput(result.output) : std::vector<std::string>{};
        // On a cancel failure is still None here, and runModal turns that into Cancelled.
        return !selected.empty();
    }
    failure = Failure::NoChooserInstalled;
    return false;
}

bool CNewFileSelector::runModal() {
    // Drops what an earlier run left, so one selector can be run repeatedly.
    selected.clear();
    failure = Failure::None;
    bool chosen = false;
    if (testRunner())
        chosen = testRunner()(request, selected);
    else
        chosen = runHelpers();
    // A runner that says yes but gives no path counts as cancelled, and paths given along with a
    // no are thrown away.
    if (!chosen || selected.empty()) {
        selected.clear();
        if (failure == Failure::None) failure = Failure::Cancelled;
        return false;
    }
    // With wav as the first extension /a/song becomes /a/song.wav, while /a/song.mp3 is kept as
    // typed.
    if (request.style == kSelectSaveFile && !request.extensions.empty() && !hasExtension(selected.front()))
        selected.front() += "." + request.extensions.front().getExtension().getString();
    // The list has at least one entry here, so this only cuts off extra paths and never adds an
    // empty one.
    if (!request.multiple) selected.resize(1);
    return true;
}

}  // namespace VSTGUI
