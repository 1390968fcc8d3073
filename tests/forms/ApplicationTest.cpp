// What the application object makes of the executable's name and of an exception's message.
#include "forms/Application.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Name becomes the last part of the test's name, so googletest needs it unique and made of
// letters, digits or underscores. Path and Title are UTF-8 text.
struct TTitleCase {
    const char* Name;
    std::string Path;
    std::string Title;
};

// Googletest finds this by the argument's type and prints a failing row by its name; it would
// print the struct's raw bytes otherwise.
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
    // The rows fix an order of steps: the folder goes first, then all from the first full stop,
    // then the letters after the first turn small. "/home/Anna/.Local/bin/Kvirbel.bin" cut at a
    // full stop first would end in ".Local"'s folder and leave no name.
    EXPECT_EQ(TApplication::TitleFromExecutable(GetParam().Path), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(Application, TTitleTest, ::testing::ValuesIn(TitleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Message is what the exception carries and Text what the error box should say.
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
    // The comparison is exact, so an added blank or a dropped second full stop fails: "Nincs
    // több." must give "Nincs több..".
    EXPECT_EQ(TApplication::ErrorText(Exception(GetParam().Message)), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Application, TErrorTextTest, ::testing::ValuesIn(ErrorTextCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
