#include "forms/Backend.h"

#include "forms/Exception.h"
#include "forms/Layout.h"
#include "forms/web/ProgramFiles.h"

#include <optional>
#include <string>

std::string Backend::LayoutText(const std::string& LayoutName)
{
    // The layouts are files of the program's own, compiled into it with its WebAssembly (resources/web).
    const std::string Resource = "/resources/layouts/" + LayoutName;
    std::optional<std::string> Text = Web::ReadProgramFile(Resource);
    if (!Text)
        throw Exception(LayoutFault(LayoutName, 0, "the layout resource '" + Resource + "' is missing"));
    return std::move(*Text);
}
