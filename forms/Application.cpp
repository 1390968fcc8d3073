// What the application object is and decides on every platform: its windows, their dispatch, the message loop, the
// error box and the end of the process, carried out by the backend.
#include "forms/Application.h"

#include "forms/Backend.h"
#include "forms/Dispatch.h"
#include "forms/Form.h"

#include <cstdlib>
#include <utility>

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (Peer_)
        return;
    Peer_ = Backend::Start(Title_, &EndProcess, &ArmCleanUp);
    SetDispatcher([](const TNotifyEvent& Handler, TObject* Sender) { Application->Dispatch(Handler, Sender); });
    ArmCleanUp();
}

TWindowSystem& TApplication::Windows() noexcept
{
    return Backend::Windows(*Peer_);
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    const bool Main = !MainForm_;
    if (Main)
        MainForm_ = Form.get();
    Backend::Adopt(*Peer_, *Form, Main);
    Forms_.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (!MainForm_)
        return;
    ShowMainForm();
    Backend::RunLoop(*Peer_);
    ArmCleanUp();
}

void TApplication::ShowMainForm()
{
    if (MainForm_)
        Dispatch([this](TObject*) { MainForm_->Show(); }, this);
}

void TApplication::Dispatch(const TNotifyEvent& Handler, TObject* Sender)
{
    // What a handler throws stops here: nothing may unwind through the toolkit's own frames, nor through Windows'.
    try {
        if (Peer_)
            Backend::RunHandler(*Peer_, [&] { Handler(Sender); });
        else
            Handler(Sender);
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        ShowException(E);
    }
}

void TApplication::ShowException(const Exception& E)
{
    Initialize();
    Backend::ShowErrorBox(*Peer_, ErrorText(E));
}

void TApplication::EndProcess()
{
    ArmCleanUp();
    std::exit(0);
}

void TApplication::ArmCleanUp()
{
    // Handlers registered at exit run in the reverse order of their registration, and a toolkit may make some of
    // its statics only on first use (Qt does). One destroyed before the clean-up is used again as the clean-up hides
    // the windows, which corrupts the heap. So the clean-up is registered anew after each such first use and before
    // every way out, to run first; it runs once, the earlier registrations find nothing to do.
    std::atexit(CleanUpAtExit);
}

void TApplication::CleanUpAtExit()
{
    // The end of the process, by returning from the entry, by exit() inside a handler or by the end of the session:
    // every window leaves the screen at once, then the windows are released, then the toolkit. Nothing is asked and
    // no close handler runs.
    TApplication& App = *Application;
    if (!App.Peer_)
        return;
    Backend::EndWindows(*App.Peer_);
    App.MainForm_ = nullptr;
    while (!App.Forms_.empty())
        App.Forms_.pop_back();
    App.Peer_.reset();
}

std::string TApplication::TitleFromExecutable(const std::string& Path)
{
    std::string Name = Path.substr(Path.find_last_of(Backend::PathSeparators()) + 1);
    Name = Name.substr(0, Name.find('.'));
    // The first character stays as it is, however many bytes it takes; the rest is in lower case by the platform's
    // rule.
    std::size_t First = 1;
    if (!Name.empty()) {
        const auto Lead = static_cast<unsigned char>(Name.front());
        First = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
    }
    if (Name.size() <= First)
        return Name;
    return Name.substr(0, First) + Backend::LowerCase(std::string_view(Name).substr(First));
}

std::string TApplication::ErrorText(const Exception& E)
{
    return E.Message() + ".";
}

std::vector<TForm*> TApplication::Forms() const
{
    std::vector<TForm*> List;
    for (const auto& Form : Forms_)
        List.push_back(Form.get());
    return List;
}

TForm* TApplication::FindForm(std::string_view Name) const
{
    for (const auto& Form : Forms_)
        if (Form->Name() == Name)
            return Form.get();
    return nullptr;
}
