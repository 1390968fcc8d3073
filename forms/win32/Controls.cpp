// The controls' construction and what their windows show: labels, push buttons, pictures and the main menu. Until
// its window is first shown a control is only its properties; then its half makes it on the screen from them.
#include "forms/Controls.h"

#include "forms/Backend.h"
#include "forms/BackendEvents.h"
#include "forms/Form.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Unicode.h"

namespace {

TButtonPeer& PeerOf(const TButton& Button)
{
    return static_cast<TButtonPeer&>(Button.Peer());
}

} // namespace

// The peers are deleted here, where Peers.h has made their types complete, so that their
// destructors run.
void TPeerRelease::operator()(TControlPeer* Peer) const noexcept
{
    delete Peer;
}

void TPeerRelease::operator()(TMenuPeer* Peer) const noexcept
{
    delete Peer;
}

void TPeerRelease::operator()(TMenuItemPeer* Peer) const noexcept
{
    delete Peer;
}

void Backend::BoundsGiven(TControl&) {}

void Backend::BoundsChanged(TControl& Control)
{
    Control.Peer().Place(Control.DesignedBounds());
}

void Backend::VisibleChanged(TControl& Control)
{
    Control.Peer().SetVisible(Control.Visible());
}

void Backend::Focus(TControl& Control)
{
    if (HWND Window = WindowOf(Control)) {
        SetFocus(Window);
        // The focused button shows its focus rectangle, as after Tab in a dialog.
        SendMessageW(GetAncestor(Window, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    }
}

void Backend::FontChanged(TControl& Control)
{
    Control.Peer().SetFont(Control.Font());
}

TPeerPtr<TControlPeer> Backend::MakeLabel(TLabel& Label)
{
    return TPeerPtr<TControlPeer>(new TLabelPeer(Label));
}

void TLabelPeer::Make(Win32::TFormWindow& Window)
{
    Window_ = std::make_unique<Win32::TLabelWindow>(Window, Label_);
    Window_->OnClick = [this] { BackendEvents::Clicked(Label_); };
    Window_->SetVisible(Control().Visible());
}

void TLabelPeer::Place(const TRect&)
{
    if (Window_)
        Window_->Changed();
}

void TLabelPeer::SetVisible(bool Visible)
{
    if (Window_)
        Window_->SetVisible(Visible);
}

void TLabelPeer::Changed(TLabelChange What)
{
    if (!Window_)
        return;
    if (What == TLabelChange::Look)
        Window_->Repaint();
    else
        Window_->Changed();
}

void Backend::LabelChanged(TLabel& Label, TLabelChange What)
{
    static_cast<TLabelPeer&>(Label.Peer()).Changed(What);
}

TPeerPtr<TControlPeer> Backend::MakeButton(TButton& Button)
{
    return TPeerPtr<TControlPeer>(new TButtonPeer(Button));
}

void TButtonPeer::Make(Win32::TFormWindow& Window)
{
    Window_ = std::make_unique<Win32::TButtonWindow>(Window);
    Window_->OnClick = [this] { BackendEvents::Clicked(Button_); };
    Window_->SetFont(Button_.Font());
    Window_->SetCaption(Win32::Utf16(Button_.Caption()));
    Place(Button_.DesignedBounds());
    Window_->SetVisible(Control().Visible());
}

void TButtonPeer::Place(const TRect& Designed)
{
    if (Window_)
        Window_->SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

void TButtonPeer::SetVisible(bool Visible)
{
    if (Window_)
        Window_->SetVisible(Visible);
}

void TButtonPeer::SetFont(const TFont& Font)
{
    if (Window_)
        Window_->SetFont(Font);
}

void Backend::CaptionChanged(TButton& Button)
{
    if (Win32::TButtonWindow* Window = PeerOf(Button).Made())
        Window->SetCaption(Win32::Utf16(Button.Caption()));
}

TPeerPtr<TControlPeer> Backend::MakeImage(TImage& Image)
{
    return TPeerPtr<TControlPeer>(new TImagePeer(Image));
}

void TImagePeer::Make(Win32::TFormWindow& Window)
{
    Area_ = std::make_unique<Win32::TImageArea>(Window);
    Area_->OnClick = [this] { BackendEvents::Clicked(Image_); };
    Area_->SetPicture(Image_.Picture());
    Place(Image_.DesignedBounds());
    Area_->SetVisible(Control().Visible());
}

void TImagePeer::Place(const TRect& Designed)
{
    if (Area_)
        Area_->SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

void TImagePeer::SetVisible(bool Visible)
{
    if (Area_)
        Area_->SetVisible(Visible);
}

void Backend::PictureChanged(TImage& Image)
{
    if (Win32::TImageArea* Area = static_cast<TImagePeer&>(Image.Peer()).Made())
        Area->SetPicture(Image.Picture());
}

TPeerPtr<TMenuPeer> Backend::MakeMenu(TMainMenu& Menu)
{
    return TPeerPtr<TMenuPeer>(new TMenuPeer(Menu));
}

TMenuPeer::~TMenuPeer()
{
    // A menu destroyed before its window, as a window releases its components before its own peer.
    if (Win32::TFormWindow* Window = Menu_.Form().Peer().Made())
        Window->MenuBarGone(this);
}

void Backend::ItemAdded(TMainMenu& Bar, TMenuItem& Item)
{
    Bar.Peer().Place(Item.Peer().Item(), nullptr);
}

TPeerPtr<TMenuItemPeer> Backend::MakeMenuItem(TMenuItem& Item)
{
    return TPeerPtr<TMenuItemPeer>(new TMenuItemPeer(Item));
}

TMenuItemPeer::TMenuItemPeer(TMenuItem& Item)
    : Bar_(Item.Bar().Peer()), Item_(Bar_.Make({}, [&Item] { BackendEvents::Chosen(Item); }))
{
}

// Bar_ refers to the menu's peer, so that peer must still exist when an item's peer goes.
TMenuItemPeer::~TMenuItemPeer()
{
    Bar_.Remove(Item_);
}

void Backend::CaptionChanged(TMenuItem& Item)
{
    Item.Bar().Peer().SetCaption(Item.Peer().Item(), Win32::Utf16(Item.Caption()));
}

void Backend::VisibleChanged(TMenuItem& Item)
{
    Item.Bar().Peer().SetVisible(Item.Peer().Item(), Item.Visible());
}

void Backend::ItemAdded(TMenuItem& Parent, TMenuItem& Item)
{
    Parent.Bar().Peer().Place(Item.Peer().Item(), Parent.Peer().Item());
}
