/*
 * Translates between the program's forms and Win32 window handles. Show and Hide go down from a
 * form to its window, while activation, close requests and arrow keys come back up as callbacks,
 * which look the handle up among the registered forms and pass the event to BackendEvents. A form
 * must therefore be registered before its window's events can reach it.
 */
#include "forms/win32/WindowSystem.h"

#include "forms/BackendEvents.h"
#include "forms/Form.h"
#include "forms/win32/FormWindow.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Unicode.h"

#include <algorithm>

namespace {

TArrowKey ArrowKeyOf(UINT Key)
{
    switch (Key) {
    case VK_LEFT:
        return TArrowKey::Left;
    case VK_UP:
        return TArrowKey::Up;
    case VK_RIGHT:
        return TArrowKey::Right;
    default:
        // Stands for VK_DOWN, the only other key the Arrow callback is given.
        return TArrowKey::Down;
    }
}

// The control of the window whose window Focus is; nullptr for the window itself.
const TControl* ControlOf(const TForm& Form, HWND Focus)
{
    // Without the test of Focus, a null focus could match a control that has no window yet.
    for (const TControl* Control : Form.TabOrder())
        if (Focus && WindowOf(*Control) == Focus)
            return Control;
    return nullptr;
}

} // namespace

TWindowSystem::TWindowSystem(const std::string& Title, HICON Icon)
    : System_(Win32::Utf16(Title), Icon,
              {.Activated =
                   [this](HWND Window) {
                       if (TForm* Form = FormOf(Window))
                           BackendEvents::Activated(*Form);
                   },
               .CloseRequested =
                   [this](HWND Window) {
                       if (TForm* Form = FormOf(Window))
                           BackendEvents::CloseRequested(*Form);
                   },
               .Message = Win32::FormMessage,
               .Arrow =
                   [this](HWND Window, HWND Focus, UINT Key) {
                       if (TForm* Form = FormOf(Window))
                           BackendEvents::ArrowPressed(*Form, ControlOf(*Form, Focus), ArrowKeyOf(Key));
                   }})
{
}

void TWindowSystem::Register(TForm* Form)
{
    Forms_.push_back(Form);
    Form->SetHost(this);
}

TForm* TWindowSystem::FormOf(HWND Window) const
{
    const auto Found = std::find_if(Forms_.begin(), Forms_.end(), [Window](const TForm* Form) {
        // Forms not shown yet have a null handle, so a null Window, as when no window is active,
        // must match none of them.
        return Window && WindowOf(*Form).Handle() == Window;
    });
    return Found == Forms_.end() ? nullptr : *Found;
}

void TWindowSystem::Show(TForm* Form)
{
    if (Ending_)
        return;
    // A window is made on the screen at its first showing.
    System_.Show(WindowOf(*Form).Window().Handle());
}

void TWindowSystem::Hide(TForm* Form)
{
    // A window that was never shown has nothing to hide.
    if (!Ending_ && WindowOf(*Form).Handle())
        System_.Hide(WindowOf(*Form).Handle());
}

TForm* TWindowSystem::Active() const
{
    return FormOf(System_.Active());
}

void TWindowSystem::ShowErrorBox(const std::string& Text)
{
    System_.ShowErrorBox(Win32::Utf16(Text));
}

void TWindowSystem::Run()
{
    System_.Run();
}

void TWindowSystem::End()
{
    // Set before the windows go, so that a handler running during HideAll can no longer show or
    // hide one.
    Ending_ = true;
    System_.HideAll();
}
