/*
 * Finds a published field or handler by its exact name, searching the table in order, so the first
 * of two equal names wins.
 */
#include "forms/Published.h"

#include <algorithm>

const TPublished::TField* TPublished::FindField(std::string_view Name) const
{
    const auto It = std::find_if(Fields_.begin(), Fields_.end(), [Name](const TField& F) { return F.Name == Name; });
    // The pointer leads into the vector and holds only until an entry is added or the table ends.
    return It == Fields_.end() ? nullptr : &*It;
}

const TPublished::THandler* TPublished::FindHandler(std::string_view Name) const
{
    const auto It =
        std::find_if(Handlers_.begin(), Handlers_.end(), [Name](const THandler& H) { return H.Name == Name; });
    return It == Handlers_.end() ? nullptr : &*It;
}
