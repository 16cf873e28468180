// Points the user data folder at a fresh temporary folder for the life of
// the object, so no test touches the real home.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace zelk::test {

class TemporaryUserData {
public:
    TemporaryUserData() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    }
    ~TemporaryUserData() {
        if (old_) {
            setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    TemporaryUserData(const TemporaryUserData&) = delete;
    TemporaryUserData& operator=(const TemporaryUserData&) = delete;

    // What UserDataDirectory gives while this object lives.
    std::filesystem::path UserData() const { return folder_.path() / "Zelk Music" / "Zelk Sample"; }

private:
    TempFolder folder_;
    std::optional<std::string> old_;
};

}  // namespace zelk::test
