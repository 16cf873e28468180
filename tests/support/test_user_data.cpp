// Every test process starts with its user data folder in a fresh temporary
// folder, so no test ever reads or writes the real home's files. Tests that
// need their own folder redirect it again.
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/user_data_redirect.h"

namespace {

struct TemporaryUserDataAtStart {
    std::filesystem::path folder;
    TemporaryUserDataAtStart() : folder(zelk::test::MakeUniqueTempFolder("zelk-test-home.")) {
        if (!folder.empty()) zelk::test::RedirectRoamingDataFolder(folder);
    }
    ~TemporaryUserDataAtStart() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
} gTemporaryUserData;

}  // namespace
