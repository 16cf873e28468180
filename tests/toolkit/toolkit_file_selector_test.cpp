// Helper programs and the file chooser that runs them, with stand-in
// choosers written by the test into a folder of its own on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/helper_program.h"
#include "sdk/vstgui/cnewfileselector.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace zelk::test {
namespace {

using VSTGUI::CFileExtension;
using VSTGUI::CNewFileSelector;
using VSTGUI::owned;

// Runs helper programs and the file chooser built on them, and compares what they were given and
// what came back. For the chooser, shell scripts named zenity or kdialog are written to a bin
// folder and PATH is pointed at that folder alone, which decides what can be found. A script saves
// its arguments to a file next to bin, prints fixed output and ends with a fixed exit code;
// ReadLines brings the arguments back. PATH and the replacement runner belong to the whole
// process, so TearDown resets both.
std::vector<std::string> ReadLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HelperPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("PATH");
        // Copied at once, since the pointer from getenv may not survive a later setenv. An unset
        // PATH gives null and is kept as an empty string.
        savedPath = old ? old : "";
        bin = folder.path() / "bin";
        std::filesystem::create_directories(bin);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        // An empty runner takes out the one a test may have set. That one refers to locals of the
        // test, so it must not stay behind.
        CNewFileSelector::setRunnerForTesting({});
    }
    // A stand-in program that records its arguments and prints output.
    void writeProgram(const std::string& name, const std::string& output, int exitCode) {
        const auto path = bin / name;
        // The stream is a temporary and closes at the end of the statement, so the script is
        // complete before it is run. The output stands in single quotes and so must not contain
        // one. It is printed with no newline added, so the caller supplies it. The interpreter has
        // a full path and therefore does not depend on PATH.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                            << (folder.path() / (name + ".args")).string() << "'\nprintf '%s' '" << output << "'\nexit "
                            << exitCode << "\n";
        chmod(path.c_str(), 0755);
    }
    void usePathOnly(const std::filesystem::path& dir) { setenv("PATH", dir.c_str(), 1); }
    // There is one line per argument, so an argument with a space stays whole, but one with a
    // newline would come back as two.
    std::vector<std::string> argsOf(const std::string& name) { return ReadLines(folder.path() / (name + ".args")); }

    TempFolder folder;
    std::filesystem::path bin;
    std::string savedPath;
};

TEST_F(HelperPrograms, ArgumentsReachTheProgramUntouchedByAnyShell) {
    // printf repeats its format for each argument, so the bars show where one ends. A shell would
    // have split a b, replaced $HOME, run ls and expanded the star.
    const HelperResult r = RunHelperProgram("printf", {"%s|", "a b", "'q\"", "$HOME;ls", "*"});
    ASSERT_EQ(r.status, HelperResult::Status::Ok);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "a b|'q\"|$HOME;ls|*|");
    EXPECT_EQ(RunHelperProgram("false", {}).exitCode, 1);
    EXPECT_EQ(RunHelperProgram("cat", {}).output, "") << "standard input is empty, nothing waits";
    EXPECT_EQ(RunHelperProgram("zelk-no-such-program", {}).status, HelperResult::Status::NotInstalled);
    EXPECT_EQ(RunHelperProgram("/nonexistent/zelk", {}).status, HelperResult::Status::NotInstalled);
    EXPECT_FALSE(IsHelperProgramInstalled(""));
}

TEST_F(HelperPrograms, StartedProgramsRunWithoutBeingWaitedFor) {
    const auto marker = folder.path() / "started";
    EXPECT_TRUE(StartHelperProgram("touch", {marker.string()}));
    // The program may still be running when the call returns, so the test looks for the file up to
    // 200 times, 10 ms apart, about two seconds in all.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(StartHelperProgram("zelk-no-such-program", {}));
}

TEST_F(HelperPrograms, SaveChooserRunsZenityAndAddsTheExtension) {
    writeProgram("zenity", "/chosen/take\n", 0);
    // Both choosers are present, and the wrong path from this one would show up if it were
    // preferred to zenity.
    writeProgram("kdialog", "/wrong\n", 0);
    usePathOnly(bin);
    auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    selector->setTitle("Save slot sample as WAV");
    selector->setInitialDirectory("/start");
    selector->setDefaultSaveName("slot 1.wav");
    selector->addFileExtension(CFileExtension("WAV audio", "wav"));
    ASSERT_TRUE(selector->runModal());
    ASSERT_EQ(selector->getNumSelectedFiles(), 1u);
    // The output was /chosen/take and a newline: the newline is dropped and the missing extension
    // is added.
    EXPECT_STREQ(selector->getSelectedFile(0), "/chosen/take.wav");
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);
    EXPECT_EQ(argsOf("zenity"),
              (std::vector<std::string>{"--file-selection", "--title=Save slot sample as WAV", "--save",
                                        "--filename=/start/slot 1.wav", "--file-filter=WAV audio | *.wav",
                                        "--file-filter=All files | *"}));
}

TEST_F(HelperPrograms, ChooserOutcomes) {
    struct Case {
        const char* name;
        const char* program;  // the only chooser on PATH, or null for none
        const char* output;
        int exitCode;
        CNewFileSelector::Style style;
        bool chosen;
        CNewFileSelector::Failure failure;
        // Left empty where the arguments are not compared. The row with no program needs that,
        // since argsOf cannot take its null name.
        std::vector<std::string> args;
    };
    // From zenity, exit code 1 with no output means cancelled, while 5 counts as a failure of the
    // chooser. The start folder ends in a slash for zenity and has none for kdialog.
    const Case cases[] = {
        {"zenity folder",
         "zenity",
         "/music/kits\n",
         0,
         CNewFileSelector::kSelectDirectory,
         true,
         CNewFileSelector::Failure::None,
         {"--file-selection", "--title=Add sample folder", "--filename=/start/", "--directory"}},
        {"zenity cancelled",
         "zenity",
         "",
         1,
         CNewFileSelector::kSelectFile,
         false,
         CNewFileSelector::Failure::Cancelled,
         {"--file-selection", "--title=Add sample folder", "--filename=/start/", "--file-filter=WAV audio | *.wav",
          "--file-filter=All files | *"}},
        {"zenity broken",
         "zenity",
         "",
         5,
         CNewFileSelector::kSelectFile,
         false,
         CNewFileSelector::Failure::ChooserFailed,
         {}},
        {"kdialog open",
         "kdialog",
         "/music/a.wav\n",
         0,
         CNewFileSelector::kSelectFile,
         true,
         CNewFileSelector::Failure::None,
         {"--title", "Add sample folder", "--getopenfilename", "/start", "*.wav|WAV audio"}},
        {"no chooser",
         nullptr,
         "",
         0,
         CNewFileSelector::kSelectFile,
         false,
         CNewFileSelector::Failure::NoChooserInstalled,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's script, or its chooser would still be found. The argument
        // files lie outside bin and are overwritten when the same program runs again.
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        if (c.program) writeProgram(c.program, c.output, c.exitCode);
        usePathOnly(bin);
        auto selector = owned(CNewFileSelector::create(nullptr, c.style));
        selector->setTitle("Add sample folder");
        selector->setInitialDirectory("/start");
        if (c.style != CNewFileSelector::kSelectDirectory)
            selector->addFileExtension(CFileExtension("WAV audio", "wav"));
        EXPECT_EQ(selector->runModal(), c.chosen);
        EXPECT_EQ(selector->getFailure(), c.failure);
        if (c.chosen) {
            EXPECT_EQ(selector->getNumSelectedFiles(), 1u);
        }
        if (!c.args.empty()) {
            EXPECT_EQ(argsOf(c.program), c.args);
        }
    }
    EXPECT_STREQ(CNewFileSelector::describe(CNewFileSelector::Failure::NoChooserInstalled),
                 "No file chooser is installed: install zenity or kdialog.");
}

TEST_F(HelperPrograms, TestsCanReplaceTheChooser) {
    CNewFileSelector::Request seen;
    // Takes the place of the outside program: it copies the request for the checks below, fills in
    // the chosen paths and returns true for success.
    CNewFileSelector::setRunnerForTesting([&](const CNewFileSelector::Request& r, std::vector<std::string>& chosen) {
        seen = r;
        chosen = {"/a/b.json"};
        return true;
    });
    auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile));
    selector->setTitle("Import one preset");
    selector->setDefaultExtension(CFileExtension("Preset", "json"));
    ASSERT_TRUE(selector->runModal());
    EXPECT_STREQ(selector->getSelectedFile(0), "/a/b.json");
    EXPECT_EQ(seen.title, "Import one preset");
    // The default extension alone is enough to appear in the request; addFileExtension was not
    // called.
    ASSERT_EQ(seen.extensions.size(), 1u);
    EXPECT_EQ(seen.extensions[0].getExtension().getString(), "json");
    // The carriage return is stripped and the empty line between the two paths is dropped.
    EXPECT_EQ(CNewFileSelector::parseOutput("/x\r\n\n/y"), (std::vector<std::string>{"/x", "/y"}));
}

}  // namespace
}  // namespace zelk::test
