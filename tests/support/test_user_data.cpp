// Every test process starts with its user data folder in a fresh temporary
// folder, so no test ever reads or writes the real home's files. Tests that
// need their own folder set XDG_CONFIG_HOME again.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TemporaryUserDataAtStart {
    std::string folder;
    TemporaryUserDataAtStart() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelk-test-home.XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data())) {
            folder = made;
            setenv("XDG_CONFIG_HOME", made, 1);
        }
    }
    ~TemporaryUserDataAtStart() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
} gTemporaryUserData;

}  // namespace
