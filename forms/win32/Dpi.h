// The display's density on every Windows from 7 on: the functions that later versions added are looked up when the
// program starts, with the older means where they are missing, so that the program loads and scales on all of them.
#pragma once

#include <windows.h>

// The program is built against Windows 7's declarations (_WIN32_WINNT 0x0601), which lack this message of Windows 10
// version 1703; it only ever comes where it exists.
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace Win32 {

// The functions of later Windows versions that the layer uses, each nullptr where the system lacks it.
struct TDpiFunctions {
    // Windows 10 version 1607.
    UINT(WINAPI* GetDpiForSystem)() = nullptr;
    BOOL(WINAPI* AdjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    DPI_AWARENESS_CONTEXT(WINAPI* GetThreadDpiAwarenessContext)() = nullptr;
    BOOL(WINAPI* AreDpiAwarenessContextsEqual)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT) = nullptr;

    // The ones this system has, looked up in user32 once.
    static const TDpiFunctions& System();
};

// The density of the system's screen in dots per inch, the one the program's windows are made at. On Windows before
// 10 version 1607 it is the screen's logical density, which the manifest's awareness makes the true one.
UINT SystemDpi(const TDpiFunctions& Functions = TDpiFunctions::System());

// Whether Windows draws a window's frame and menu bar at the window's own density: with the per-monitor awareness
// of version 2 (Windows 10 version 1703 on). Before it, with the per-monitor awareness of Windows 8.1, they are drawn
// at the system's density on every monitor, and on Windows 7 every window is at the system's density.
bool FramesScalePerMonitor(const TDpiFunctions& Functions = TDpiFunctions::System());

// The outer rectangle of a window of that style around the client rectangle Bounds, as AdjustWindowRectEx gives it,
// with the frame of a window at Dpi.
void AdjustWindowRectForDpi(RECT& Bounds, DWORD Style, bool HasMenu, DWORD ExStyle, UINT Dpi,
                            const TDpiFunctions& Functions = TDpiFunctions::System());

} // namespace Win32
