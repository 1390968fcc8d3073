#include "forms/win32/Dpi.h"

namespace Win32 {

namespace {

// GetProcAddress gives every function as a FARPROC; the pointer is turned back into its own type here, once.
template <class TFunction> void Find(HMODULE Module, const char* Name, TFunction& Function)
{
    Function = Module ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Module, Name))) : nullptr;
}

} // namespace

const TDpiFunctions& TDpiFunctions::System()
{
    static const TDpiFunctions Found = [] {
        // user32 is loaded already: the program imports it.
        const HMODULE User = GetModuleHandleW(L"user32.dll");
        TDpiFunctions Functions;
        Find(User, "GetDpiForSystem", Functions.GetDpiForSystem);
        Find(User, "AdjustWindowRectExForDpi", Functions.AdjustWindowRectExForDpi);
        Find(User, "GetThreadDpiAwarenessContext", Functions.GetThreadDpiAwarenessContext);
        Find(User, "AreDpiAwarenessContextsEqual", Functions.AreDpiAwarenessContextsEqual);
        return Functions;
    }();
    return Found;
}

UINT SystemDpi(const TDpiFunctions& Functions)
{
    if (Functions.GetDpiForSystem)
        return Functions.GetDpiForSystem();
    HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSX) : 0;
    if (Screen)
        ReleaseDC(nullptr, Screen);
    return Dpi > 0 ? static_cast<UINT>(Dpi) : 96;
}

bool FramesScalePerMonitor(const TDpiFunctions& Functions)
{
    return Functions.AdjustWindowRectExForDpi && Functions.GetThreadDpiAwarenessContext &&
           Functions.AreDpiAwarenessContextsEqual &&
           Functions.AreDpiAwarenessContextsEqual(Functions.GetThreadDpiAwarenessContext(),
                                                  DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

void AdjustWindowRectForDpi(RECT& Bounds, DWORD Style, bool HasMenu, DWORD ExStyle, UINT Dpi,
                            const TDpiFunctions& Functions)
{
    if (FramesScalePerMonitor(Functions))
        Functions.AdjustWindowRectExForDpi(&Bounds, Style, HasMenu, ExStyle, Dpi);
    else
        AdjustWindowRectEx(&Bounds, Style, HasMenu, ExStyle);
}

} // namespace Win32
