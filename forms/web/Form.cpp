// A window's half on the page: the frame with its title bar, menu bar and client area.
#include "forms/Form.h"

#include "forms/Backend.h"
#include "forms/BackendEvents.h"
#include "forms/Controls.h"
#include "forms/TitleBar.h"
#include "forms/web/Peers.h"
#include "forms/web/Reports.h"

#include <cstdlib>
#include <utility>

namespace {

// The menu bar's height, in pixels; the frame's other parts are the common part's (forms/TitleBar.h).
constexpr int MenuBarHeight = 19;

const char* FrameClass(TBorderStyle Style)
{
    switch (Style) {
    case bsNone:
        return "window frame-none";
    case bsSizeable:
    case bsSizeToolWin:
        return "window frame-sizeable";
    default:
        return "window frame-single";
    }
}

bool EndDue = false;

} // namespace

TFormPeer::TFormPeer(TForm& Form) : Form_(Form)
{
    Frame_ = Web::Make("div", "window frame-single",
                       Web::val::global("document").call<Web::val>("getElementById", std::string("desktop")));
    Frame_.set("hidden", true);
    Frame_.set("tabIndex", -1);
    Frame_.call<void>("setAttribute", std::string("role"), std::string("dialog"));
    TitleBar_ = Web::Make("div", "title", Frame_);
    Icon_ = Web::Make("img", "icon", TitleBar_);
    Icon_.set("alt", std::string());
    Caption_ = Web::Make("span", "caption", TitleBar_);
    Buttons_ = Web::Make("span", "buttons", TitleBar_);
    MenuBar_ = Web::Make("div", "menubar", Frame_);
    MenuBar_.set("hidden", true);
    Client_ = Web::Make("div", "client", Frame_);
    Web::PageScript().call<void>("draggable", Frame_, TitleBar_);
    Web::PageScript().call<void>("resizable", Frame_);
    TitleToggle_ = Web::Listen(TitleBar_, "toggle", [this](const Web::TEvent&) {
        if (Maximizable_ && !WebReports::Ending())
            ToggleMaximized();
        return true;
    });
    Web::PageScript().call<void>("keepFocus", Frame_);
    Pressed_ = Web::Listen(Frame_, "pointerdown", [this](const Web::TEvent&) {
        WebReports::Pressed(Form_);
        return false;
    });
    Focus_ = Web::Listen(Frame_, "focus", [this](const Web::TEvent&) {
        WebReports::Focused(Form_, nullptr);
        return false;
    });
}

TFormPeer::~TFormPeer()
{
    for (int Listener : {Pressed_, Focus_, Minimize_, Maximize_, TitleToggle_, Close_})
        Web::Forget(Listener);
    Frame_.call<void>("remove");
}

void TFormPeer::ApplyDesign()
{
    const TBorderStyle Style = Form_.BorderStyle();
    const TFrameParts Parts = FramePartsOf(Style);
    const int Menu = Form_.Menu() ? MenuBarHeight : 0;
    const int Extra = Parts.Border * 2;
    const int ExtraHeight = Parts.Border * 2 + Parts.TitleBar + Menu;
    TSize Outer;
    if (const std::optional<TSize> Designed = Form_.DesignedOuterSize()) {
        Outer = *Designed;
    } else {
        const TSize Client = Form_.DesignedClientSize().value_or(TSize{});
        Outer = {Client.Width + Extra, Client.Height + ExtraHeight};
    }
    // The client area takes what the frame leaves of its size (page.css), at its designed size, maximised or
    // resized by the border alike; the controls keep the places the layout gives them.
    Frame_.set("className", std::string(FrameClass(Style)));
    Web::Place(Frame_, Bounds(Form_.Left(), Form_.Top(), Outer.Width, Outer.Height));
    const TSize Minimum = MinimumFrameSize(Style, Menu);
    Frame_["dataset"].set("minWidth", Minimum.Width);
    Frame_["dataset"].set("minHeight", Minimum.Height);
    Web::Show(TitleBar_, Parts.TitleBar > 0);
    Web::Show(MenuBar_, Menu > 0);

    // The title bar's buttons as the common part decides them, minimise and maximise as a pair, the one not offered
    // greyed.
    for (int Listener : {Minimize_, Maximize_, Close_})
        Web::Forget(Listener);
    Minimize_ = Maximize_ = Close_ = 0;
    Buttons_.set("textContent", std::string());
    MaximizeButton_ = Web::val::undefined();
    const TTitleBarButtons Offered = TitleBarButtonsOf(Style, Form_.BorderIcons());
    Maximizable_ = Offered.Maximize;
    Web::Show(Icon_, Offered.Icon && !Form_.FormIcon().IsNull());
    if (Offered.Minimize || Offered.Pair) {
        Web::val Minimize = Web::Make("button", "minimize", Buttons_);
        Minimize.set("tabIndex", -1);
        Minimize.set("disabled", !Offered.Minimize);
        Minimize.call<void>("setAttribute", std::string("aria-label"), std::string("Minimise"));
        Minimize_ = Web::Listen(Minimize, "click", [](const Web::TEvent&) {
            WebReports::MinimizePressed();
            return true;
        });
    }
    if (Offered.Maximize || Offered.Pair) {
        MaximizeButton_ = Web::Make("button", "maximize", Buttons_);
        MaximizeButton_.set("tabIndex", -1);
        MaximizeButton_.set("disabled", !Offered.Maximize);
        Maximize_ = Web::Listen(MaximizeButton_, "click", [this](const Web::TEvent&) {
            if (Maximizable_ && !WebReports::Ending())
                ToggleMaximized();
            return true;
        });
    }
    if (Offered.Close) {
        Web::val Close = Web::Make("button", "close", Buttons_);
        Close.set("tabIndex", -1);
        Close.call<void>("setAttribute", std::string("aria-label"), std::string("Close"));
        Close_ = Web::Listen(Close, "click", [this](const Web::TEvent&) {
            if (!WebReports::Ending())
                BackendEvents::CloseRequested(Form_);
            return true;
        });
    }
    // A window maximised before keeps filling the screen, from its design's place and size now.
    if (!Maximizable_)
        Maximized_ = false;
    Web::PageScript().call<void>("maximize", Frame_, Maximized_, Parts.Border);
    ShowMaximized();
}

void TFormPeer::ToggleMaximized()
{
    Maximized_ = !Maximized_;
    Web::PageScript().call<void>("maximize", Frame_, Maximized_, FramePartsOf(Form_.BorderStyle()).Border);
    ShowMaximized();
    // Reported as the desktop's window systems report it, for the window layer to decide what follows.
    BackendEvents::StateChanged(Form_);
}

void TFormPeer::ShowMaximized()
{
    if (MaximizeButton_.isUndefined())
        return;
    // A maximised window's button restores it, and shows a window in front of another.
    MaximizeButton_["classList"].call<void>("toggle", std::string("restore"), Maximized_);
    MaximizeButton_.call<void>("setAttribute", std::string("aria-label"),
                               std::string(Maximized_ ? "Restore" : "Maximise"));
}

void TFormPeer::SetCaption()
{
    Web::SetText(Caption_, Form_.Caption());
    Frame_.call<void>("setAttribute", std::string("aria-label"), Form_.Caption());
}

void TFormPeer::SetColor()
{
    Client_["style"].set("backgroundColor", Web::Css(Form_.Color()));
}

void TFormPeer::SetIcon()
{
    Icon_.set("src", Web::PictureUrl(Form_.FormIcon()));
}

void TFormPeer::SetShown(bool Shown)
{
    // A label from the layout is drawn once its window is first shown, with every property it was given.
    if (Shown)
        for (TComponent* Component : Form_.Components())
            if (auto* Label = dynamic_cast<TLabel*>(Component))
                static_cast<TLabelPeer&>(Label->Peer()).Settle();
    Web::Show(Frame_, Shown);
}

void TFormPeer::SetStacking(int Level)
{
    Frame_["style"].set("zIndex", std::to_string(Level));
}

void TFormPeer::SetLit(bool Lit)
{
    Frame_["classList"].call<void>("toggle", std::string("lit"), Lit);
}

void TFormPeer::SetEnabled(bool Enabled)
{
    Frame_.set("inert", !Enabled);
}

TPeerPtr<TFormPeer> Backend::MakeWindow(TForm& Form)
{
    return TPeerPtr<TFormPeer>(new TFormPeer(Form));
}

void TPeerRelease::operator()(TFormPeer* Peer) const noexcept
{
    delete Peer;
}

void Backend::CaptionChanged(TForm& Form)
{
    Form.Peer().SetCaption();
}

void Backend::ApplyDesign(TForm& Form)
{
    Form.Peer().ApplyDesign();
}

void Backend::PlaceChanged(TForm& Form)
{
    // A maximised window goes to its new place once it is restored.
    Web::PageScript().call<void>("placeAt", Form.Peer().Frame(), Form.Left(), Form.Top());
}

void Backend::ColorChanged(TForm& Form)
{
    Form.Peer().SetColor();
    for (TComponent* Component : Form.Components())
        if (auto* Label = dynamic_cast<TLabel*>(Component))
            static_cast<TLabelPeer&>(Label->Peer()).SetColor();
}

void Backend::IconChanged(TForm& Form)
{
    Form.Peer().SetIcon();
    if (Form.Designed())
        Form.Peer().ApplyDesign();
}

void Backend::MenuChanged(TForm& Form, TMainMenu* Old)
{
    if (Old)
        Old->Peer().Bar().call<void>("remove");
    if (Form.Menu())
        Form.Peer().MenuPlace().call<void>("appendChild", Form.Menu()->Peer().Bar());
    if (Form.Designed())
        Form.Peer().ApplyDesign();
}

void Backend::TabOrderChanged(TForm&) {}

void Backend::EndLoop()
{
    EndDue = true;
}

// The main window's Close ends the program once the running handler has returned, as the end of the desktop
// builds' message loop does; the page then says that the program has ended.
void EndIfDue()
{
    if (std::exchange(EndDue, false))
        std::exit(0);
}
