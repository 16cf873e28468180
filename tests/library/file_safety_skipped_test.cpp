// Windows: the saves in other processes are forked writers, which Windows
// cannot make; the test says so instead of passing unseen.
#include <gtest/gtest.h>

namespace zelk {
namespace {

TEST(FileSafety, WritersInOtherProcesses) { GTEST_SKIP() << "the writers in other processes are forked: Linux only"; }

}  // namespace
}  // namespace zelk
