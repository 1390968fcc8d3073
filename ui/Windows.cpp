/*
 * Builds one compile-time table of window classes, which serves both the creation loop and callers
 * that list the classes.
 */
#include "ui/Windows.h"

#include "forms/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

#include <array>

namespace {

// Reference is a template argument, so the lambdas capture nothing and can convert to plain
// function pointers.
template <class TFormClass, TFormClass** Reference> constexpr TWindowClass Class(std::string_view Name)
{
    return {Name, &TFormClass::Published, [] { Application->CreateForm(*Reference); },
            [](TComponent* Owner) -> std::unique_ptr<TForm> { return std::make_unique<TFormClass>(Owner); }};
}

constexpr std::array Classes{
    Class<TForm1, &Form1>("Form1"), Class<TForm2, &Form2>("Form2"), Class<TForm3, &Form3>("Form3"),
    Class<TForm4, &Form4>("Form4"), Class<TForm5, &Form5>("Form5"),
};

} // namespace

std::span<const TWindowClass> WindowClasses()
{
    // The span stays valid because Classes has static storage.
    return Classes;
}

void CreateProgramWindows()
{
    Application->Initialize();
    for (const TWindowClass& Window : Classes)
        Window.Create();
}
