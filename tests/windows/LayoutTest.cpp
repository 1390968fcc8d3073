// The five layouts as the Windows program carries them, read by the layout format's reader that both platforms
// share.
#include "forms/Exception.h"
#include "forms/Layout.h"
#include "forms/win32/LayoutResource.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Reads layouts out of the executable's resources, parses them and checks what comes out. The row
// test takes a resource name through LayoutText and ParseLayout and compares the root object with
// the row; a second test follows one caption down to its bytes, and a third asks for names that
// have no layout and checks the exception's message.
struct TLayoutCase {
    std::string Resource;
    std::string Name;
    std::string ClassName;
};

void PrintTo(const TLayoutCase& Row, std::ostream* Out)
{
    *Out << Row.Resource;
}

class TCompiledLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(TCompiledLayoutTest, ReadsAsItsWindow)
{
    const TLayoutObject Root = ParseLayout(GetParam().Resource, Win32::LayoutText(GetParam().Resource));
    EXPECT_EQ(Root.Name, GetParam().Name);
    EXPECT_EQ(Root.ClassName, GetParam().ClassName);
    // A root without children would still pass the two name checks above.
    EXPECT_FALSE(Root.Children.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TCompiledLayoutTest,
                         ::testing::Values(TLayoutCase{"TFORM1", "Form1", "TForm1"},
                                           TLayoutCase{"TFORM2", "Form2", "TForm2"},
                                           TLayoutCase{"TFORM3", "Form3", "TForm3"},
                                           TLayoutCase{"TFORM4", "Form4", "TForm4"},
                                           TLayoutCase{"TFORM5", "Form5", "TForm5"}),
                         [](const auto& Info) { return Info.param.Resource; });

// The texts are UTF-8 in the resource as in the file: the intro's accented letters arrive whole.
TEST(CompiledLayoutTest, TextsKeepTheirAccentedLetters)
{
    const TLayoutObject Root = ParseLayout("TFORM1", Win32::LayoutText("TFORM1"));
    // Stays empty if the label or its property is not found, so the comparison below fails instead
    // of the search.
    std::string Caption;
    for (const TLayoutObject& Child : Root.Children)
        if (Child.Name == "Label3")
            for (const TLayoutProperty& Property : Child.Properties)
                if (Property.Name == "Caption")
                    Caption = Property.Value.Text;
    // Compared byte for byte, the leading spaces included, so this literal has to be compiled as
    // UTF-8 too.
    EXPECT_EQ(Caption, "     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában segítettek: Pálinkás Jenő, "
                       "Sörös Zsuzsi és Füstös Tihamér. Helyesírás-ellenőrzés: a szomszéd macskája.");
}

TEST(CompiledLayoutTest, MissingLayoutIsNamed)
{
    for (const std::string Name : {"TFORM9", "", "1"}) {
        try {
            Win32::LayoutText(Name);
            // Not fatal, so the loop goes on to the remaining names.
            ADD_FAILURE() << "no failure for '" << Name << "'";
        } catch (const Exception& E) {
            // LayoutFault builds the expected message as well, so what is pinned here is the name
            // and the reason, not the form LayoutFault gives them.
            EXPECT_EQ(E.Message(), LayoutFault(Name, 0, "the layout resource '" + Name + "' is missing"));
        }
    }
}

} // namespace
