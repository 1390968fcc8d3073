// What the X window manager is asked to show of a window's frame and to let the user do with it.
#pragma once

#include "forms/Form.h"
#include "forms/qt/X11.h"

#include <optional>

// What the frame lets the user do and shows, as the window manager is asked for it on every showing; none for a
// window without a frame, which keeps the hints Qt gives it.
std::optional<X11::TFrameHints> FrameHints(const TForm& Form);
