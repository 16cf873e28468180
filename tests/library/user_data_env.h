// Points the user data folder at a fresh temporary folder for the life of
// the object, so no test touches the real home.
#pragma once

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/user_data_redirect.h"

namespace zelk::test {

class TemporaryUserData {
public:
    TemporaryUserData() : old_(RedirectRoamingDataFolder(folder_.path())) {}
    ~TemporaryUserData() { RedirectRoamingDataFolder(old_); }
    TemporaryUserData(const TemporaryUserData&) = delete;
    TemporaryUserData& operator=(const TemporaryUserData&) = delete;

    // What UserDataDirectory gives while this object lives.
    std::filesystem::path UserData() const { return folder_.path() / "Zelk Music" / "Zelk Sample"; }

private:
    TempFolder folder_;
    std::filesystem::path old_;
};

}  // namespace zelk::test
