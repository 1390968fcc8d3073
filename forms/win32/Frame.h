// A window's frame and title-bar buttons as Windows' window styles.
#pragma once

#include "forms/FormStyles.h"

#include <windows.h>

namespace Win32 {

struct TWindowStyle {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    bool operator==(const TWindowStyle&) const = default;
};

// The styles of a top-level window with that frame and those title-bar buttons, by the class library's rules: a
// fixed frame (bsSingle, bsDialog, bsToolWindow) cannot be resized; the minimise, maximise and help buttons come
// only with the system menu, which also brings the close button and the icon; a dialog frame has no minimise or
// maximise button and a tool window no icon.
TWindowStyle FrameStyle(TBorderStyle Frame, TBorderIcons Buttons);

} // namespace Win32
