// The test program's last words (LastWords.cpp) are heard. Each case ends its test program on purpose, and
// tests/program/CMakeLists.txt holds what the program says as it ends against what it must name.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The child ends at once, and a check of GoogleTest's fails in the parent while the parent's standard error still
// goes into the file that holds the child's: the way the parent ends when it cannot start or read its child.
TEST(LastWordsDeathTest, NameTheCaseAndTheCheckWhenTheParentAbortsInADeathTest)
{
    EXPECT_EXIT(
        std::_Exit(0),
        [](int) {
            GTEST_CHECK_(false) << "the parent's check of its child";
            return true;
        },
        "");
}

TEST(LastWords, NameTheCaseWhenTheProgramAborts)
{
    std::abort();
}

TEST(LastWordsExit, NameTheCaseWhenTheProgramExitsInIt)
{
    std::exit(0);
}

} // namespace
