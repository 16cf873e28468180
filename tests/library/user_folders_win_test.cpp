// The user data folder as Windows finds it: the shell's roaming folder, or
// the folder a test put in its place.
#include <gtest/gtest.h>

#include "library/user_folders.h"
#include "platform/user_data_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

TEST(UserFoldersWindows, RoamingFolderFromTheShellAndItsOverride) {
    OverrideRoamingDataFolder({});
    const fs::path roaming = RoamingDataFolder();
    ASSERT_FALSE(roaming.empty());
    EXPECT_TRUE(roaming.is_absolute()) << roaming;
    EXPECT_TRUE(fs::is_directory(roaming)) << roaming;

    OverrideRoamingDataFolder("C:/nonexistent-zelk/roaming");
    EXPECT_EQ(UserDataDirectory(), fs::path("C:/nonexistent-zelk/roaming/Zelk Music/Zelk Sample"));
    EXPECT_EQ(RecordingsFolderPath(), fs::path("C:/nonexistent-zelk/roaming/Zelk Music/Zelk Sample/Recordings"));
    EXPECT_FALSE(fs::exists("C:/nonexistent-zelk"));  // nothing is created
    OverrideRoamingDataFolder({});
    EXPECT_EQ(RoamingDataFolder(), roaming);
}

}  // namespace
}  // namespace zelk
