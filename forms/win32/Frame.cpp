/*
 * Turns a border kind and a set of title-bar buttons into the style pair for creating a window,
 * adding flags in steps: frame first, then system menu, then the buttons that depend on it.
 */
#include "forms/win32/Frame.h"

namespace Win32 {

TWindowStyle FrameStyle(TBorderStyle Frame, TBorderIcons Buttons)
{
    TWindowStyle Result{WS_CLIPCHILDREN, 0};
    switch (Frame) {
    case bsNone:
        Result.Style |= WS_POPUP;
        // Leaves before the button steps, so a frameless window gets no system menu or boxes
        // whatever Buttons holds.
        return Result;
    case bsSingle:
    case bsToolWindow:
        Result.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Result.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Result.Style |= WS_POPUP | WS_CAPTION;
        Result.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (Frame == bsToolWindow || Frame == bsSizeToolWin)
        Result.ExStyle |= WS_EX_TOOLWINDOW;
    if (!(Buttons & biSystemMenu))
        return Result;
    Result.Style |= WS_SYSMENU;
    // For example, bsDialog with biSystemMenu, biMinimize and biHelp gets no minimise box, so the
    // help button is allowed.
    const bool Boxes = Frame != bsDialog && Frame != bsToolWindow && Frame != bsSizeToolWin;
    if (Boxes && (Buttons & biMinimize))
        Result.Style |= WS_MINIMIZEBOX;
    if (Boxes && (Buttons & biMaximize))
        Result.Style |= WS_MAXIMIZEBOX;
    // Windows shows the help button only on a window without minimise and maximise buttons.
    if ((Buttons & biHelp) && !(Result.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        Result.ExStyle |= WS_EX_CONTEXTHELP;
    return Result;
}

} // namespace Win32
