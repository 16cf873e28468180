/*
 * Checks how the factory folder is derived from the path of the loaded module and remembered for
 * the process. LocateFactoryFolderFrom and LocateFactoryFolder fill two storages, one for the
 * resources folder and one for its "Factory" subfolder. A filled resources path makes later
 * lookups do nothing, so the tests clear it before they start one.
 */
#include <gtest/gtest.h>

#include "library/user_folders.h"
#include "platform/module_path.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// The file name and the platform folder are dropped and "Resources" takes their place. A bare file
// name has no such folders above it and gives an empty path.
TEST(UserFolders, FactoryFolderFromModulePath) {
    EXPECT_EQ(ResourcesFolderFromModule("/b/Zelk Sample.vst3/Contents/x86_64-linux/Zelk Sample.so"),
              fs::path("/b/Zelk Sample.vst3/Contents/Resources"));
    EXPECT_EQ(ResourcesFolderFromModule(""), fs::path());
    EXPECT_EQ(ResourcesFolderFromModule("module.so"), fs::path());
}

// An empty module path leaves both storages empty, so the next call still counts as the first.
// Once a call succeeds, a different module path changes nothing. The earlier values are put back
// at the end because the storages are shared by the whole process.
TEST(UserFolders, AFailedLookupIsTriedAgain) {
    const fs::path savedBase = ResourceBasePathStorage();
    const fs::path savedFactory = FactoryFolderStorage();
    ResourceBasePathStorage().clear();
    FactoryFolderStorage().clear();
    LocateFactoryFolderFrom("");  // the loader could not tell
    EXPECT_TRUE(ResourceBasePathStorage().empty());
    EXPECT_TRUE(FactoryFolderStorage().empty());
    LocateFactoryFolderFrom("/b/Zelk Sample.vst3/Contents/x86_64-linux/Zelk Sample.so");
    EXPECT_EQ(FactoryFolderStorage(), fs::path("/b/Zelk Sample.vst3/Contents/Resources/Factory"));
    LocateFactoryFolderFrom("/other/Zelk Sample.vst3/Contents/x86_64-linux/Zelk Sample.so");
    EXPECT_EQ(ResourceBasePathStorage(), fs::path("/b/Zelk Sample.vst3/Contents/Resources"));
    ResourceBasePathStorage() = savedBase;
    FactoryFolderStorage() = savedFactory;
}

TEST(UserFolders, LocateFactoryFolderOncePerProcess) {
    ResourceBasePathStorage().clear();
    const fs::path module = ModulePath();
    ASSERT_FALSE(module.empty());
    EXPECT_TRUE(module.is_absolute());
    EXPECT_TRUE(fs::exists(module)) << module;
    LocateFactoryFolder();
    const fs::path resources = ResourcesFolderFromModule(module);
    EXPECT_EQ(ResourceBasePathStorage(), resources);
    EXPECT_EQ(FactoryFolderStorage(), resources / "Factory");
    // A value the lookup could not produce shows whether the second call writes the storage again.
    FactoryFolderStorage() = "/elsewhere";
    LocateFactoryFolder();  // a second editor changes nothing
    EXPECT_EQ(FactoryFolderStorage(), fs::path("/elsewhere"));
}

}  // namespace
}  // namespace zelk
