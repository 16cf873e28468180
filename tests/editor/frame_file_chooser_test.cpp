/*
 * Checks how a file request is passed to the VSTGUI selector and how its outcome comes back. A
 * runner set by the test takes the place of the real dialog, sees the finished request and decides
 * whether a choice was made. With no runner set, the selector looks for a chooser program by
 * itself. The runner is shared by the whole process, so each test has to leave it empty.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/vstgui/cnewfileselector.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/editor/frame_file_chooser.h"

namespace zelk::test {
namespace {

using vst3::FileChooserMode;
using vst3::FileChooserRequest;
using VSTGUI::CNewFileSelector;

class FrameFileChooserTest : public ::testing::Test {
protected:
    // The first test's runner captures a local vector by reference, so it must be gone before
    // another test could call it.
    void TearDown() override { CNewFileSelector::setRunnerForTesting({}); }

    FakeMessages messages;
    vst3::FrameFileChooser chooser{nullptr, &messages};
};

TEST_F(FrameFileChooserTest, HandsTheRequestOverAsDataAndGivesTheFirstPath) {
    std::vector<CNewFileSelector::Request> seen;
    CNewFileSelector::setRunnerForTesting([&](const CNewFileSelector::Request& r, std::vector<std::string>& chosen) {
        seen.push_back(r);
        // Spaces, a semicolon and a command substitution have to come back as plain characters.
        // The second path checks that just the first is used.
        chosen = {"/tmp/a b/$(touch x);.json", "/second"};
        return true;
    });
    FileChooserRequest request;
    request.mode = FileChooserMode::kSaveFile;
    request.title = "Export current preset";
    // Starts with dashes and holds shell characters, yet must arrive as a file name and not as an
    // option or a command.
    request.defaultFileName = "--help; rm -rf ~.json";
    request.fileTypeDescription = "Zelk Sample Preset";
    request.fileTypeExtension = "json";
    EXPECT_EQ(chooser.Run(request), "/tmp/a b/$(touch x);.json");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].style, CNewFileSelector::kSelectSaveFile);
    EXPECT_EQ(seen[0].title, "Export current preset");
    EXPECT_EQ(seen[0].defaultSaveName, "--help; rm -rf ~.json");
    ASSERT_EQ(seen[0].extensions.size(), 1u);
    EXPECT_EQ(seen[0].extensions[0].getDescription(), "Zelk Sample Preset");
    EXPECT_EQ(seen[0].extensions[0].getExtension(), "json");

    request.mode = FileChooserMode::kChooseFolder;
    // Without an extension the request carries no type filter, not a filter with blank text.
    request.fileTypeExtension.clear();
    chooser.Run(request);
    EXPECT_EQ(seen[1].style, CNewFileSelector::kSelectDirectory);
    EXPECT_TRUE(seen[1].extensions.empty());
    EXPECT_TRUE(messages.alerts.empty());
}

TEST_F(FrameFileChooserTest, CancelIsSilentAMissingChooserIsToldOf) {
    CNewFileSelector::setRunnerForTesting(
        [](const CNewFileSelector::Request&, std::vector<std::string>&) { return false; });
    FileChooserRequest request;
    request.title = "Import one preset";
    EXPECT_EQ(chooser.Run(request), std::nullopt);
    EXPECT_TRUE(messages.alerts.empty());

    CNewFileSelector::setRunnerForTesting({});
    TempFolder emptyBin;
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may no longer hold after setenv.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    // PATH now names one empty folder, so the search for a chooser finds none.
    setenv("PATH", emptyBin.path().c_str(), 1);
    const std::optional<std::string> chosen = chooser.Run(request);
    // Put back before the checks, since a failing ASSERT leaves the test at once.
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(chosen, std::nullopt);
    ASSERT_EQ(messages.alerts.size(), 1u);
    EXPECT_EQ(messages.alerts[0].title, "Import one preset");
    EXPECT_EQ(messages.alerts[0].message, CNewFileSelector::describe(CNewFileSelector::Failure::NoChooserInstalled));
}

}  // namespace
}  // namespace zelk::test
