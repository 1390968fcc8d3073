// What every backend implements: the window layer's platform API.
//
// The common part decides; a backend only carries out. Each function here is defined once in every backend
// (forms/qt/, forms/win32/), with its qualified name, so that the compiler holds each backend to this one list: a
// definition whose signature strays is an error, a missing one fails the link. What a backend reports back, it
// reports through forms/BackendEvents.h.
//
// Every function is told which window, control or menu item it is about; the properties are already stored there
// (the common part's setters store the value first, then tell the backend), and the backend's half of it is its
// Peer(), which only that backend knows the inside of: these functions are the one interface of every peer. A backend
// that makes its real windows later (Win32 makes a window at its first showing, with its controls) remembers nothing
// itself: it reads the properties then.
#pragma once

#include "forms/Component.h"
#include "forms/Geometry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TButton;
class TControl;
class TLabel;
struct TFont;
struct TFaceMetrics;
enum class TLabelChange : unsigned char;
class TForm;
class TImage;
class TMainMenu;
class TMenuItem;
class TWindowSystem;

// The backend's window system takes each window in as it is created and becomes its host: the window passes the
// program's Show and Close on to it, and it shows, hides, raises and activates the real windows. Where the platform
// does not activate windows synchronously itself, the host keeps the activation model (TActivationModel), which
// decides which window is active and runs OnActivate inside the call, and only then asks the real windows to follow.
class TFormHost {
public:
    // The first window taken in; closing it ends the message loop.
    virtual TForm* MainForm() const = 0;

    // The program's own requests: visible, in front and active; hidden, and the next window active.
    virtual void Show(TForm* Form) = 0;
    virtual void Hide(TForm* Form) = 0;

    // The user minimised, maximised or restored the window (BackendEvents::StateChanged).
    virtual void StateChanged(TForm* Form) = 0;
    // The process is ending and the windows are leaving the screen: nothing the window system reports is acted on.
    virtual bool Ending() const noexcept = 0;

protected:
    ~TFormHost() = default;
};

namespace Backend {

// The toolkit, set up once before the first window (TApplication::Initialize), with the program's title. End is
// for the toolkit to end the process the program's own way (the desktop session's end); ArmCleanUp registers the
// clean-up at exit again, for a toolkit that makes statics of its own only on first use.
TPeerPtr<TApplicationPeer> Start(const std::string& Title, void (*End)(), void (*ArmCleanUp)());
// The window system that hosts the windows, for the tests.
TWindowSystem& Windows(TApplicationPeer& Application);
// A window is the program's from now on; the main window, the first, carries the program's taskbar entry.
void Adopt(TApplicationPeer& Application, TForm& Form, bool Main);
// Runs the message loop until EndLoop's request.
void RunLoop(TApplicationPeer& Application);
// Runs a handler the way the message loop dispatches an event; what it throws passes on to the caller.
void RunHandler(TApplicationPeer& Application, const std::function<void()>& Handler);
// The error box: Text, captioned with the title, an error icon and one OK button, every window of the program
// disabled until it is dismissed.
void ShowErrorBox(TApplicationPeer& Application, const std::string& Text);
// At the end of the process, before the windows are released: every window leaves the screen at once.
void EndWindows(TApplicationPeer& Application);
// The characters that end a folder's name in the executable's path.
std::string_view PathSeparators();
// Text in lower case by the platform's rule, by Unicode rather than byte by byte (KVÍZ gives kvíz).
std::string LowerCase(std::string_view Text);

// The text of a window's layout as compiled into the program, by its name ("TFORM1"). Raises Exception naming the
// layout when the program has none of that name.
std::string LayoutText(const std::string& LayoutName);

// A window. It is made hidden; its host shows, hides, raises and activates it, and TPeerRelease destroys it.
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

// What every control shares. Its place and size are in its window's client area, in the layouts' pixels, as
// TControl::BoundsRect decides them.
// Its designed bounds have changed.
void BoundsChanged(TControl& Control);
// The layout gives its bounds (TControl::SetBoundsGiven).
void BoundsGiven(TControl& Control);
void VisibleChanged(TControl& Control);
void FontChanged(TControl& Control);
// The control of the active window takes the keyboard focus as the user's Tab gives it, its focus shown
// (BackendEvents::ArrowPressed).
void Focus(TControl& Control);

// Labels. The common part lays out a label's text box (forms/TextBox.h) and the backend draws its lines where the
// box puts them. A label's peer is told when its caption changed (it repaints, an auto-sized one takes its new
// size, a screen reader hears of it), when its text box may have changed otherwise (font, bounds, alignment,
// wrapping), or only its background. While the label is Loading, the backend measures nothing yet.
TPeerPtr<TControlPeer> MakeLabel(TLabel& Label);
void LabelChanged(TLabel& Label, TLabelChange What);
// Text as the backend draws it, for the text boxes, in the layouts' pixels at 96 dpi and by the face's design
// metrics, unhinted: the same at every density. The metrics of Font's face, and the advance of one character,
// unkerned.
TFaceMetrics MeasureFace(const TFont& Font);
double MeasureAdvance(const TFont& Font, char32_t Character);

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
