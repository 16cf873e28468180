// The user data folder as Linux finds it: XDG_CONFIG_HOME, HOME, the
// password database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "library/user_folders.h"
#include "platform/user_data_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Sets one environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value removes the variable, which differs from setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again and
        // not left empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// XDG_CONFIG_HOME is used as it stands, but only if it is absolute. Otherwise ".config" is added
// to the home folder, or to the password database's folder when home is null or empty. With none
// of them the result is an empty path.
TEST(UserFolders, RoamingFolderChoice) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* password;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"/x/config", "/home/u", "/pw", "/x/config"},
        {"", "/home/u", "/pw", "/home/u/.config"},
        {"relative/dir", "/home/u", "/pw", "/home/u/.config"},
        {nullptr, nullptr, "/pw", "/pw/.config"},
        {nullptr, "", "", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RoamingDataFolderFrom(c.xdg, c.home, c.password), fs::path(c.expected));
}

TEST(UserFolders, UserDataAndRecordingsFolders) {
    // An empty base stays empty. Appending the folder names to it would give a path relative to
    // the working directory.
    EXPECT_EQ(UserDataDirectoryIn(""), fs::path());
    EXPECT_EQ(UserDataDirectoryIn("/r"), fs::path("/r/Zelk Music/Zelk Sample"));
    ScopedEnv xdg("XDG_CONFIG_HOME", "/nonexistent-zelk/config");
    EXPECT_EQ(UserDataDirectory(), fs::path("/nonexistent-zelk/config/Zelk Music/Zelk Sample"));
    EXPECT_EQ(RecordingsFolderPath(), fs::path("/nonexistent-zelk/config/Zelk Music/Zelk Sample/Recordings"));
    EXPECT_FALSE(fs::exists("/nonexistent-zelk"));  // nothing is created
}

}  // namespace
}  // namespace zelk
