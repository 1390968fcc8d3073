// The application object: the program's windows, its message loop, its error box and its end.
//
// Written once for every platform, in forms/Application.cpp, on the backend's half (TApplicationPeer), which
// forms/Backend.h declares: on Linux, Qt's application object with the window system. Each backend makes the one
// object of this process, and gives it its title, before the program's entry runs.
#pragma once

#include "forms/Component.h"
#include "forms/Exception.h"
#include "forms/LayoutResource.h"
#include "forms/Published.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;
class TWindowSystem;

// One per process, `Application`. It owns the program's windows from their creation to the end of the process.
// The program reads no command line: Qt is given none, so its own options (-style, -platform ...) take no effect.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Sets up the toolkit; called first.
    void Initialize();

    // Creates the one window of class T from its layout, hidden, and sets Reference to it. The first window
    // created is the MainForm. When the creation fails, Reference stays null and the Exception passes on.
    template <class T> void CreateForm(T*& Reference)
    {
        auto Form = std::make_unique<T>(this);
        LoadLayout(*Form, T::Published());
        Reference = Form.get();
        Adopt(std::move(Form));
    }

    // Shows the main window and runs the message loop until the main window is closed.
    void Run();
    // Run's first step: shows the main window, as an event dispatched.
    void ShowMainForm();

    // The error box: the message plus ".", captioned with the Title, an error icon and one OK button; every
    // window of the program is disabled until it is dismissed.
    void ShowException(const Exception& E);

    TForm* MainForm() const noexcept { return MainForm_; }
    // The program's windows in the order of their creation, the MainForm first.
    std::vector<TForm*> Forms() const;
    // The window of that name, "Form5"; nullptr when there is none.
    TForm* FindForm(std::string_view Name) const;

    // The error box's text: the message and one full stop, also after a message that ends in one.
    static std::string ErrorText(const Exception& E);

    // The executable's file name without its folder, cut at its first full stop, every letter after the first
    // character in lower case: "kvirbel" for kvirbel, "Project1" for Project1.exe, "Kvíz" for KVÍZ.EXE.
    const std::string& Title() const noexcept { return Title_; }
    static std::string TitleFromExecutable(const std::string& Path);

    // Runs Handler for Sender the way the message loop dispatches an event: an Exception that escapes it is
    // shown in the error box (an EAbort silently dropped), and the program goes on. Once Initialize has run, the
    // layer's windows and controls dispatch their events through it.
    void Dispatch(const TNotifyEvent& Handler, TObject* Sender);

    // The layer's own bookkeeping, for the tests.
    TWindowSystem& Windows() noexcept;

private:
    void Adopt(std::unique_ptr<TForm> Form);
    static void ArmCleanUp();
    static void CleanUpAtExit();
    [[noreturn]] static void EndProcess();

    // The backend's half of the application, once Initialize has made it: the toolkit and its window system.
    TPeerPtr<TApplicationPeer> Peer_;
    std::vector<std::unique_ptr<TForm>> Forms_;
    TForm* MainForm_ = nullptr;
    std::string Title_;
};

// The application object of this process.
extern TApplication* const Application;
