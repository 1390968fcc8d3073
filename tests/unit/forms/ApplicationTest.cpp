// What the application object makes of the executable's name and of an exception's message, and how it ends for
// want of memory.
#include "forms/Application.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct TTitleCase {
    const char* Name;
    std::string Path;
    std::string Title;
};

void PrintTo(const TTitleCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TTitleTest : public ::testing::TestWithParam<TTitleCase> {};

const TTitleCase TitleCases[] = {
    {"Plain", "kvirbel", "kvirbel"},
    {"WithExtension", "Project1.exe", "Project1"},
    {"Capitals", "KVIRBEL", "Kvirbel"},
    {"CapitalsWithExtension", "KVIRBEL.EXE", "Kvirbel"},
    {"AccentedCapitals", "KVÍZ.EXE", "Kvíz"},
    {"HungarianCapitals", "ŐRÜLTSÉG", "Őrültség"},
    {"AccentedFirstLetterKept", "ÉLET", "Élet"},
    {"SmallFirstLetterKept", "éLET", "élet"},
    {"CyrillicCapitals", "КВИЗ", "Квиз"},
    // A letter beyond the first 65536 takes two UTF-16 units, first or not.
    {"CapitalsBeyondTheBasicPlane", "𐐀𐐀", "𐐀𐐨"},
    {"DigitsAndSignsKept", "A1-B2_C", "A1-b2_c"},
    {"CutAtTheFirstFullStop", "Kvirbel.3.0.EXE", "Kvirbel"},
    {"FolderDropped", "/usr/Local/BIN/KVIRBEL", "Kvirbel"},
    {"FolderWithFullStopDropped", "/home/Anna/.Local/bin/Kvirbel.bin", "Kvirbel"},
    {"RelativePath", "./build/Project1.exe", "Project1"},
    {"OnlyAnExtension", ".Kvirbel", ""},
    {"Empty", "", ""},
};

TEST_P(TTitleTest, TitleFromExecutable)
{
    EXPECT_EQ(TApplication::TitleFromExecutable(GetParam().Path), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(Application, TTitleTest, ::testing::ValuesIn(TitleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TErrorTextCase {
    const char* Name;
    std::string Message;
    std::string Text;
};

void PrintTo(const TErrorTextCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TErrorTextTest : public ::testing::TestWithParam<TErrorTextCase> {};

// The full stop is appended whatever the message ends in; nothing else changes.
const TErrorTextCase ErrorTextCases[] = {
    {"Message", "A TFORM3 nem olvasható", "A TFORM3 nem olvasható."},
    {"EndingInAFullStop", "Nincs több.", "Nincs több.."},
    {"EndingInAnExclamationMark", "Hiba!", "Hiba!."},
    {"EndingInABlank", "Hiba ", "Hiba ."},
    {"Empty", "", "."},
};

TEST_P(TErrorTextTest, ErrorText)
{
    EXPECT_EQ(TApplication::ErrorText(Exception(GetParam().Message)), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Application, TErrorTextTest, ::testing::ValuesIn(ErrorTextCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Each of these ends the process, so they are death tests: the toolkit starts only in the child.
void StartOffscreen()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
}

// Out of a function that throws nothing, as from the toolkit's code, which no handler of the program's surrounds.
template <typename TError> [[noreturn]] void ThrowUncaught(const TError& Error) noexcept
{
    std::rethrow_exception(std::make_exception_ptr(Error));
}

void LimitAddressSpaceToInUsePlus(std::size_t Bytes)
{
    unsigned long long Pages = 0;
    std::FILE* Statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(Statm, nullptr);
    ASSERT_EQ(std::fscanf(Statm, "%llu", &Pages), 1);
    std::fclose(Statm);
    const rlim_t Limit = Pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + Bytes;
    const rlimit Both{Limit, Limit};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &Both), 0);
}

TEST(ApplicationDeathTest, AnUncaughtBadAllocEndsWithOneLineAndStatus1)
{
    EXPECT_EXIT(
        {
            StartOffscreen();
            ThrowUncaught(std::bad_alloc());
        },
        testing::ExitedWithCode(1), ": there is not enough memory to run\n$");
}

TEST(ApplicationDeathTest, AnyOtherUncaughtExceptionStillAborts)
{
    EXPECT_EXIT(
        {
            StartOffscreen();
            ThrowUncaught(std::logic_error("a fault"));
        },
        testing::KilledBySignal(SIGABRT), "a fault");
}

TEST(ApplicationDeathTest, TooLittleAddressSpaceLeftEndsBeforeTheToolkitStarts)
{
#if defined(__SANITIZE_ADDRESS__)
#define KVIRBEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) // clang's way of saying it
#define KVIRBEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef KVIRBEL_ADDRESS_SANITIZER
    // AddressSanitizer gives each thread a stack of its own beside the real one and aborts where it cannot.
    GTEST_SKIP() << "AddressSanitizer aborts when a thread's own stack does not fit";
#endif
    EXPECT_EXIT(
        {
            LimitAddressSpaceToInUsePlus(8 << 20);
            StartOffscreen();
            std::_Exit(0);
        },
        testing::ExitedWithCode(1),
        "^[^\n]*: there is not enough memory to run \\(the address space is limited to [0-9]+ KiB\\)\n$");
}

TEST(ApplicationDeathTest, EnoughAddressSpaceLeftStartsTheToolkit)
{
    EXPECT_EXIT(
        {
            LimitAddressSpaceToInUsePlus(std::size_t{200} << 20);
            StartOffscreen();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
