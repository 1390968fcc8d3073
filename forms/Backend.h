// What every backend implements: the window layer's platform API.
//
// The common part decides; a backend only carries out. Each function here is defined once in every backend
// (forms/qt/, forms/win32/), with its qualified name, so that the compiler holds each backend to this one list: a
// definition whose signature strays is an error, a missing one fails the link. What a backend reports back, it
// reports through forms/BackendEvents.h.
//
// Every function is told which window, control or menu item it is about; the properties are already stored there
// (the common part's setters store the value first, then tell the backend), and the backend's half of it is its
// Peer(), which only that backend knows the inside of. A backend that makes its real windows later (Win32 makes a
// window at its first showing, with its controls) remembers nothing itself: it reads the properties then.
#pragma once

#include "forms/Component.h"
#include "forms/Geometry.h"

#include <vector>

class TButton;
class TControl;
class TForm;
class TImage;
class TMainMenu;
class TMenuItem;

namespace Backend {

// A window. It is made hidden; the window system (the window's host, TFormHost) shows, hides, raises and activates
// it, and TPeerRelease destroys it.
TPeerPtr<TFormPeer> MakeWindow(TForm& Form);
void CaptionChanged(TForm& Form);
// The frame, size and place, as the layout gave them once it is read (TForm::ApplyDesign).
void ApplyDesign(TForm& Form);
// A new place, for a window whose design has been applied.
void PlaceChanged(TForm& Form);
// The client area's colour, which the labels with ParentColor take too.
void ColorChanged(TForm& Form);
void IconChanged(TForm& Form);
// The window shows its Menu above its client area now, and no longer Old.
void MenuChanged(TForm& Form, TMainMenu* Old);
void TabOrderChanged(TForm& Form);
// Asks the message loop to end once the running handler has returned: the main window's Close.
void EndLoop();

// What every control shares. Its place and size are in its window's client area, in the layouts' pixels.
// The place it has now, without measuring anything.
TPoint Position(const TControl& Control);
// The place and size it has now: a label sized to its text measures it first.
TRect Bounds(const TControl& Control);
// Its designed bounds have changed.
void BoundsChanged(TControl& Control);
// The layout gives its bounds (TControl::SetBoundsGiven).
void BoundsGiven(TControl& Control);
void VisibleChanged(TControl& Control);
void FontChanged(TControl& Control);

// Push buttons and pictures.
TPeerPtr<TControlPeer> MakeButton(TButton& Button);
void CaptionChanged(TButton& Button);
TPeerPtr<TControlPeer> MakeImage(TImage& Image);
void PictureChanged(TImage& Image);

// The main menu and its items.
TPeerPtr<TMenuPeer> MakeMenu(TMainMenu& Menu);
TPeerPtr<TMenuItemPeer> MakeMenuItem(TMenuItem& Item);
// The item is complete and goes at the end of the bar, or of Parent's drop-down list.
void ItemAdded(TMainMenu& Bar, TMenuItem& Item);
void ItemAdded(TMenuItem& Parent, TMenuItem& Item);
void CaptionChanged(TMenuItem& Item);
void VisibleChanged(TMenuItem& Item);

} // namespace Backend
