// What a window needs of the part of the layer that keeps the program's windows.
#pragma once

class TForm;

// The window system takes each window in as it is created (TWindowSystem::Register) and becomes its host: the
// window passes the program's Show and Close, and what the window system reports about it, on to its host, which
// decides which window is active and runs OnActivate.
class TFormHost {
public:
    // The first window taken in; closing it ends the message loop.
    virtual TForm* MainForm() const = 0;

    // The program's own requests.
    virtual void Show(TForm* Form) = 0;
    virtual void Hide(TForm* Form) = 0;

    // What the window system reports, from the window's events.
    virtual void CloseRequested(TForm* Form) = 0;
    virtual void StateChanged(TForm* Form) = 0;

protected:
    ~TFormHost() = default;
};
