// What the whole-program suite asks of a backend: the program started inside the test process, played as a user
// plays it, and what its windows show read back from the screen. Each backend gives one driver (QtDriver.cpp,
// Win32Driver.cpp, WebDriver.cpp); the suite is written once against this.
#pragma once

#include "forms/Geometry.h"
#include "forms/Graphics.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ProgramTest {

// A window's client area as drawn on the screen: Width times Height pixels, row by row from the top, 0xRRGGBB.
struct TScreenPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    // 0 outside.
    std::uint32_t At(int X, int Y) const
    {
        if (X < 0 || Y < 0 || X >= Width || Y >= Height)
            return 0;
        return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(X)];
    }
};

// How a click reaches a window. Plain: the window manager has given the window the focus first, as a click into
// another window does. BeforeFocus: the press arrives before the window manager's report, where a window system
// reports the two apart. Stale: a click that was on its way when the program hid the window, as the second click
// of a quick double click on a button that closes its window.
enum class TClickManner { Plain, BeforeFocus, Stale };

// Windows are named as the program names them ("Form5"), controls and menu items with their window
// ("Form5.Button2"); keys as "Alt+I", "Enter", "Tab", "Shift+Tab", "Space", "Esc", "Left", "Up", "Right", "Down". A
// window that no window is is "none"; another program's window, which the driver keeps for the focus to go to, is
// "other".
class TDriver {
public:
    virtual ~TDriver() = default;

    // The program's windows, created hidden as the entry creates them; once per process.
    virtual void CreateWindows() = 0;
    // The main window shown as the message loop's first step does, and another program's window behind it.
    virtual void Start() = 0;

    // The user's actions. Each returns once the program has handled what it brought, as it would before the
    // user's next action.
    virtual void Click(const std::string& Control, TClickManner Manner = TClickManner::Plain) = 0;
    // A press or a release alone on a control, into whichever window it lies in.
    virtual void PressOrRelease(const std::string& Control, bool Press) = 0;
    virtual void DoubleClick(const std::string& Control) = 0;
    // A menu command chosen with the mouse: its title in the bar, and for an item of a list, the item in the list.
    // BeforeFocus as for a click. Choosing a title with a list opens the list, where the platform leaves it open.
    virtual void Choose(const std::string& Item, bool BeforeFocus = false) = 0;
    // Keys, one after the other, to the window that has the keyboard focus; those that a menu's list takes while it
    // is open are given together.
    virtual void Type(const std::vector<std::string>& Keys) = 0;
    // Keys and clicks given faster than the program handles them: each aimed at its window as it is given, all
    // queued before the first is handled. Each is "key NAME" or "click CONTROL".
    virtual void GiveAtOnce(const std::vector<std::string>& Actions) = 0;
    // The window manager gives the window the focus; "other" gives it to another program.
    virtual void Activate(const std::string& Window) = 0;
    // The window system's close request: the title bar's close button. The main window's ends the message loop,
    // which this runs: it returns when the loop has ended.
    virtual void CloseRequest(const std::string& Window) = 0;
    // The window's minimise button, and the program's taskbar button.
    virtual void Minimize(const std::string& Window) = 0;
    virtual void Restore() = 0;
    // Time passes with the message loop running.
    virtual void Wait(int Milliseconds) = 0;

    // What the screen shows.
    virtual std::vector<std::string> ShownWindows() = 0;
    // The active window; when the backend's window system and the window layer disagree, a sentence that says so.
    virtual std::string ActiveWindow() = 0;
    // The program's visible windows, front first.
    virtual std::vector<std::string> FrontToBack() = 0;
    // The control that has the keyboard focus, or the window itself; "none".
    virtual std::string Focus() = 0;
    // The window that has the keyboard focus, whatever of it has it (a control, the menu bar); "none".
    virtual std::string FocusWindow() = 0;
    // How often the window has come on the screen from hidden.
    virtual int Showings(const std::string& Window) = 0;
    virtual bool OnScreen(const std::string& Control) = 0;
    virtual bool Enabled(const std::string& Control) = 0;
    // The text that the control shows, as a screen reader reads it.
    virtual std::string Text(const std::string& Control) = 0;
    // In its window's client area, in the screen's pixels.
    virtual TRect Bounds(const std::string& Control) = 0;
    // Where a label's lines are drawn, in the label.
    virtual TRect TextBounds(const std::string& Label) = 0;
    // How wide a button's caption is drawn, and the room that the button's face gives it.
    virtual std::pair<int, int> CaptionWidthAndRoom(const std::string& Button) = 0;
    // The font that the window system draws the control's text in.
    struct TDrawnFont {
        std::string Face;
        int Height = 0; // the character height in pixels
        int LineHeight = 0;
        bool Bold = false;
        bool Italic = false;
    };
    virtual TDrawnFont DrawnFont(const std::string& Control) = 0;
    virtual std::string Caption(const std::string& Window) = 0;
    // The outer rectangle, frame included, on the screen; and the client area's size.
    virtual TRect Outer(const std::string& Window) = 0;
    virtual TSize ClientSize(const std::string& Window) = 0;
    // The title-bar buttons that the window system was asked for (biSystemMenu, biMinimize, biMaximize), and
    // whether the frame can be dragged to another size.
    virtual unsigned TitleButtons(const std::string& Window) = 0;
    virtual bool Sizeable(const std::string& Window) = 0;
    virtual bool HasIcon(const std::string& Window) = 0;
    // The captions that the menu bar shows, or a title's list; a separator as "-".
    virtual std::vector<std::string> MenuCaptions(const std::string& WindowOrTitle) = 0;
    virtual TScreenPicture Picture(const std::string& Window) = 0;
    // A colour as the screen shows it, 0xRRGGBB; a system colour as the backend draws it.
    virtual std::uint32_t ScreenColor(const TColor& Color) = 0;
    // The controls of the window in the order they are painted, the first under the others.
    virtual std::vector<std::string> PaintingOrder(const std::string& Window) = 0;
    // The window's layout as compiled into the program.
    virtual std::string LayoutText(const std::string& Window) = 0;
    // The text of an error box that is up; empty while none is.
    virtual std::string ErrorBox() = 0;
    // A menu's list is open and takes the input first.
    virtual bool MenuOpen() = 0;
    // Every window of the program is off the screen, as after the main window's minimise button.
    virtual bool Minimized() = 0;
    // The backend's own account of the windows against what its window system shows; empty when they agree,
    // otherwise a sentence that says where not.
    virtual std::string OwnAccount() = 0;
    // The name of the platform, as the failure messages give it.
    virtual std::string Platform() = 0;

    // What a window system may have no sense of: another program's window for the focus to go to ("other"), a
    // close request to a window whose title bar has no close button (the window manager's own, as Alt+F4), and a
    // click that reaches a window after it has left the screen (TClickManner::Stale). Why it has none, for the cases
    // that need it to skip with; empty where it has it.
    enum class TFacility { OtherPrograms, CloseWithoutButton, StaleClicks };
    virtual std::string Without(TFacility) { return {}; }
};

// The driver of the backend that the suite is built with.
TDriver& Driver();

} // namespace ProgramTest
