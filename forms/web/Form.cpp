// A window's half on the page: the frame with its title bar, menu bar and client area.
#include "forms/Form.h"

#include "forms/Backend.h"
#include "forms/BackendEvents.h"
#include "forms/Controls.h"
#include "forms/web/Peers.h"
#include "forms/web/Reports.h"

#include <cstdlib>
#include <utility>

namespace {

// The classic frame's parts, in pixels: the border on each side, the title bar with the line under it, the menu bar.
int BorderOf(TBorderStyle Style)
{
    switch (Style) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 4;
    default:
        return 3;
    }
}
int TitleOf(TBorderStyle Style)
{
    return Style == bsNone ? 0 : Style == bsToolWindow || Style == bsSizeToolWin ? 16 : 19;
}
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
    for (int Listener : {Pressed_, Focus_, Minimize_, Close_})
        Web::Forget(Listener);
    Frame_.call<void>("remove");
}

void TFormPeer::ApplyDesign()
{
    const TBorderStyle Style = Form_.BorderStyle();
    const int Border = BorderOf(Style);
    const int Title = TitleOf(Style);
    const int Menu = Form_.Menu() ? MenuBarHeight : 0;
    const int Extra = Border * 2;
    const int ExtraHeight = Border * 2 + Title + Menu;
    TSize Outer;
    TSize Client;
    if (const std::optional<TSize> Designed = Form_.DesignedOuterSize()) {
        Outer = *Designed;
        Client = {Outer.Width - Extra, Outer.Height - ExtraHeight};
    } else {
        Client = Form_.DesignedClientSize().value_or(TSize{});
        Outer = {Client.Width + Extra, Client.Height + ExtraHeight};
    }
    Frame_.set("className", std::string(FrameClass(Style)));
    Web::Place(Frame_, Bounds(Form_.Left(), Form_.Top(), Outer.Width, Outer.Height));
    Web::Show(TitleBar_, Title > 0);
    Web::Show(MenuBar_, Menu > 0);
    Client_["style"].set("width", std::to_string(Client.Width) + "px");
    Client_["style"].set("height", std::to_string(Client.Height) + "px");

    // The title bar's buttons, as the window table gives them: minimise and maximise (the one missing greyed) with
    // the system menu, close with it.
    for (int Listener : {Minimize_, Close_})
        Web::Forget(Listener);
    Minimize_ = Close_ = 0;
    Buttons_.set("textContent", std::string());
    const TBorderIcons Icons = Form_.BorderIcons();
    const bool SystemMenu = (Icons & biSystemMenu) && Style != bsNone;
    Web::Show(Icon_, SystemMenu && Style != bsDialog && !Form_.FormIcon().IsNull());
    if (!SystemMenu)
        return;
    if ((Icons & (biMinimize | biMaximize)) && Style != bsDialog && Style != bsToolWindow && Style != bsSizeToolWin) {
        Web::val Minimize = Web::Make("button", "minimize", Buttons_);
        Minimize.set("tabIndex", -1);
        Minimize.set("disabled", !(Icons & biMinimize));
        Minimize.call<void>("setAttribute", std::string("aria-label"), std::string("Minimise"));
        Minimize_ = Web::Listen(Minimize, "click", [](const Web::TEvent&) {
            WebReports::MinimizePressed();
            return true;
        });
        Web::val Maximize = Web::Make("button", "maximize", Buttons_);
        Maximize.set("tabIndex", -1);
        Maximize.set("disabled", !(Icons & biMaximize));
        Maximize.call<void>("setAttribute", std::string("aria-label"), std::string("Maximise"));
        // The window fills the desktop and is given back its place and size by the same button; its controls keep
        // theirs, and nothing of the program hears of it, as on the desktop.
        if (Icons & biMaximize)
            Web::PageScript().call<void>("maximizable", Frame_, Maximize);
    }
    Web::val Close = Web::Make("button", "close", Buttons_);
    Close.set("tabIndex", -1);
    Close.call<void>("setAttribute", std::string("aria-label"), std::string("Close"));
    Close_ = Web::Listen(Close, "click", [this](const Web::TEvent&) {
        if (!WebReports::Ending())
            BackendEvents::CloseRequested(Form_);
        return true;
    });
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
    Web::PlaceAt(Form.Peer().Frame(), Form.Left(), Form.Top());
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
