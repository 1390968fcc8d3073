// What the application object is on every platform: its inventory of windows and the error box's text.
#include "forms/Application.h"

#include "forms/Form.h"

std::string TApplication::ErrorText(const Exception& E)
{
    return E.Message() + ".";
}

std::vector<TForm*> TApplication::Forms() const
{
    std::vector<TForm*> List;
    for (const auto& Form : Forms_)
        List.push_back(Form.get());
    return List;
}

TForm* TApplication::FindForm(std::string_view Name) const
{
    for (const auto& Form : Forms_)
        if (Form->Name() == Name)
            return Form.get();
    return nullptr;
}
