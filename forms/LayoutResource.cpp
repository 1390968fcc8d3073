/*
 * Fetches the layout text under the class name in capitals and has ReadLayout build the form from
 * it.
 */
#include "forms/LayoutResource.h"

#include "forms/Backend.h"
#include "forms/LayoutReader.h"
#include "forms/Published.h"

#include <algorithm>
#include <cctype>
#include <string>

void LoadLayout(TForm& Form, const TPublished& Published)
{
    std::string LayoutName = Published.ClassName();
    // toupper needs a non-negative value, hence unsigned char.
    std::transform(LayoutName.begin(), LayoutName.end(), LayoutName.begin(),
                   [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
    ReadLayout(Form, Published, LayoutName, Backend::LayoutText(LayoutName));
}
