#include "forms/LayoutResource.h"

#include "forms/Exception.h"
#include "forms/Layout.h"
#include "forms/LayoutReader.h"
#include "forms/Published.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

void LoadLayout(TForm& Form, const TPublished& Published)
{
    std::string LayoutName = Published.ClassName();
    std::transform(LayoutName.begin(), LayoutName.end(), LayoutName.begin(),
                   [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
    // The layouts are files of the program's own, compiled into it with its WebAssembly.
    const std::string Resource = "/resources/layouts/" + LayoutName;
    std::ifstream File(Resource, std::ios::binary);
    if (!File)
        throw Exception(LayoutFault(LayoutName, 0, "the layout resource '" + Resource + "' is missing"));
    const std::string Text{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
    ReadLayout(Form, Published, LayoutName, Text);
}
