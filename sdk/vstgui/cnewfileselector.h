// File and folder choosers, run by a helper program (zenity, else kdialog)
// started with an argument list. Modal: runModal returns when the user chose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/cstring.h"

namespace VSTGUI {

class CFrame;

class CFileExtension {
public:
    CFileExtension(const UTF8String& description, const UTF8String& extension, const UTF8String& mimeType = "",
                   int32_t macType = 0)
        : description(description), extension(extension), mimeType(mimeType), macType(macType) {}

    const UTF8String& getDescription() const { return description; }
    const UTF8String& getExtension() const { return extension; }
    const UTF8String& getMimeType() const { return mimeType; }
    int32_t getMacType() const { return macType; }

private:
    UTF8String description;
    UTF8String extension;  // without the dot
    UTF8String mimeType;
    int32_t macType;
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile, kSelectSaveFile, kSelectDirectory };
    enum class Failure { None, Cancelled, NoChooserInstalled, ChooserFailed };

    // What a chooser is asked for.
    struct Request {
        Style style{kSelectFile};
        std::string title;
        std::string initialDirectory;
        std::string defaultSaveName;
        std::vector<CFileExtension> extensions;
        bool multiple{false};
    };
    // Stands in for the helper programs (tests): fills chosen, answers
    // whether the user chose. An empty runner brings the programs back.
    using Runner = std::function<bool(const Request& request, std::vector<std::string>& chosen)>;
    static void setRunnerForTesting(Runner runner);

    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const UTF8String& title) { request.title = title.getString(); }
    void setInitialDirectory(const UTF8String& path) { request.initialDirectory = path.getString(); }
    void setDefaultSaveName(const UTF8String& name) { request.defaultSaveName = name.getString(); }
    void setDefaultExtension(const CFileExtension& ext);
    void addFileExtension(const CFileExtension& ext) { request.extensions.push_back(ext); }
    void setAllowMultiFileSelection(bool state) { request.multiple = state; }
    const Request& getRequest() const { return request; }

    // True when something was chosen. A save choice without an extension gets
    // the first filter's extension.
    bool runModal();
    uint32_t getNumSelectedFiles() const { return static_cast<uint32_t>(selected.size()); }
    UTF8StringPtr getSelectedFile(uint32_t index) const;
    Failure getFailure() const { return failure; }
    static const char* describe(Failure failure);

    // The argument lists handed to the helpers.
    static std::vector<std::string> zenityArguments(const Request& request);
    static std::vector<std::string> kdialogArguments(const Request& request);
    // Paths from a helper's output, one a line.
    static std::vector<std::string> parseOutput(const std::string& output);

private:
    explicit CNewFileSelector(Style style) { request.style = style; }
    bool runHelpers();

    Request request;
    std::vector<std::string> selected;
    Failure failure{Failure::None};
};

}  // namespace VSTGUI
