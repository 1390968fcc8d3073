#include "forms/Backend.h"

#include "forms/Exception.h"
#include "forms/Layout.h"

#include <fstream>
#include <iterator>
#include <string>

std::string Backend::LayoutText(const std::string& LayoutName)
{
    // The layouts are files of the program's own, compiled into it with its WebAssembly (resources/web).
    const std::string Resource = "/resources/layouts/" + LayoutName;
    std::ifstream File(Resource, std::ios::binary);
    if (!File)
        throw Exception(LayoutFault(LayoutName, 0, "the layout resource '" + Resource + "' is missing"));
    return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}
