/*
 * Registers a global GoogleTest environment before main, which fills a temporary folder with the
 * bundle's fonts and makes it the resource base path. WidgetResources is valid only between SetUp
 * and TearDown.
 */
#include "tests/widgets/widget_fixture.h"

namespace zelk::test {
namespace {

class FontEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempFolder>();
        ASSERT_TRUE(CopyBundleFonts(folder_->path())) << "run scripts/setup.sh for the bundle fonts";
        VSTGUI::setResourceBasePath(folder_->path().string());
    }
    void TearDown() override { folder_.reset(); }
    std::unique_ptr<TempFolder> folder_;
};

// GoogleTest owns the environment; never delete this pointer.
FontEnvironment* const environment =
    static_cast<FontEnvironment*>(::testing::AddGlobalTestEnvironment(new FontEnvironment));

}  // namespace

const std::filesystem::path& WidgetResources() { return environment->folder_->path(); }

}  // namespace zelk::test
