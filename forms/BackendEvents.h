// What every backend reports: the window layer's event API.
//
// A backend calls these, and only these, to tell the common part what its window system did; the common part decides
// what follows (forms/Backend.h is the other direction). Each runs what it starts through the dispatcher, so that a
// failure in a handler reaches the error box. What a window system reports while the program ends is not acted on
// (TFormHost::Ending).
#pragma once

#include "forms/FocusKeys.h"

class TControl;
class TForm;
class TMenuItem;

namespace BackendEvents {

// The user clicked the control, or pressed the button by its mnemonic, Enter or Space: its OnClick runs.
void Clicked(TControl& Control);
// The user pressed an arrow key in the window, From having the keyboard focus (nullptr: the window itself), and no
// menu of it was open: the focus moves in the window's tab order, as Tab and Shift+Tab move it, to the next or the
// previous control that can take it, going round, never out of the window. It moves only the focus and answers
// nothing, so a key held down may move it on with each of its repeats.
void ArrowPressed(TForm& Form, const TControl* From, TArrowKey Key);
// The user chose the menu command, or opened the item's drop-down list: its OnClick runs.
void Chosen(TMenuItem& Item);
// The window system asked the window to close (its close button, its system menu, Alt+F4, the taskbar's close
// command): the path of Close, as a handler would take it. On the main window the message loop ends; another is
// hidden, and what that activates runs through the dispatcher.
void CloseRequested(TForm& Form);
// The user minimised, maximised or restored the window, and its host decides what follows for the program's other
// windows.
void StateChanged(TForm& Form);
// The window became the program's active window by the window system's own doing, as Windows activates a window
// inside its calls: its OnActivate runs. A host that keeps the activation model runs OnActivate itself instead.
void Activated(TForm& Form);

} // namespace BackendEvents
