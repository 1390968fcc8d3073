// The controls' construction and what their windows show: labels, push buttons, pictures and the main menu. Until
// its window is first shown a control is only its properties; then its half makes it on the screen from them.
#include "forms/Controls.h"

#include "forms/Form.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Unicode.h"

namespace {

TButtonPeer& PeerOf(const TButton& Button)
{
    return static_cast<TButtonPeer&>(Button.Peer());
}

} // namespace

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

int TControl::Left() const
{
    return Peer_->Bounds().Left;
}

int TControl::Top() const
{
    return Peer_->Bounds().Top;
}

int TControl::Width() const
{
    return Peer_->Bounds().Width();
}

int TControl::Height() const
{
    return Peer_->Bounds().Height();
}

TRect TControl::BoundsRect() const
{
    return Peer_->Bounds();
}

void TControl::SetBoundsGiven() {}

void TControl::BoundsChanged()
{
    Peer_->Place(Bounds_);
}

bool TControl::Visible() const
{
    return Peer_->Visible();
}

void TControl::SetVisible(bool Visible)
{
    Peer_->SetVisible(Visible);
}

void TControl::ApplyFont(const TFont& Font)
{
    Font_ = Font;
    Peer_->SetFont(Font);
    FontChanged();
}

TLabel::TLabel(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TLabelPeer(*this)));
}

void TLabelPeer::Make(Win32::TFormWindow& Window)
{
    Window_ = std::make_unique<Win32::TLabelWindow>(Window, Label_);
    Window_->OnClick = [this] { Label_.Click(); };
    Window_->SetVisible(Visible_);
}

TRect TLabelPeer::Bounds()
{
    // The size is the text box's, which the common part measures whether or not the label is on the screen.
    const TRect& Designed = Label_.DesignedBounds();
    const TSize Size = Label_.TextBox().Size;
    return ::Bounds(Designed.Left, Designed.Top, Size.Width, Size.Height);
}

void TLabelPeer::Place(const TRect&)
{
    if (Window_)
        Window_->Changed();
}

void TLabelPeer::SetVisible(bool Visible)
{
    Visible_ = Visible;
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

void LabelChanged(TLabel& Label, TLabelChange What)
{
    static_cast<TLabelPeer&>(Label.Peer()).Changed(What);
}

TButton::TButton(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TButtonPeer(*this)));
}

void TButtonPeer::Make(Win32::TFormWindow& Window)
{
    Window_ = std::make_unique<Win32::TButtonWindow>(Window);
    Window_->OnClick = [this] { Button_.Click(); };
    Window_->SetFont(Button_.Font());
    Window_->SetCaption(Win32::Utf16(Button_.Caption()));
    Place(Button_.DesignedBounds());
    Window_->SetVisible(Visible_);
}

void TButtonPeer::Place(const TRect& Designed)
{
    if (Window_)
        Window_->SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

void TButtonPeer::SetVisible(bool Visible)
{
    Visible_ = Visible;
    if (Window_)
        Window_->SetVisible(Visible);
}

void TButtonPeer::SetFont(const TFont& Font)
{
    if (Window_)
        Window_->SetFont(Font);
}

void TButton::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    if (Win32::TButtonWindow* Window = PeerOf(*this).Made())
        Window->SetCaption(Win32::Utf16(Caption));
}

void TButton::FontChanged() {}

TImage::TImage(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TImagePeer(*this)));
}

void TImagePeer::Make(Win32::TFormWindow& Window)
{
    Area_ = std::make_unique<Win32::TImageArea>(Window);
    Area_->OnClick = [this] { Image_.Click(); };
    Area_->SetPicture(Image_.Picture());
    Place(Image_.DesignedBounds());
    Area_->SetVisible(Visible_);
}

void TImagePeer::Place(const TRect& Designed)
{
    if (Area_)
        Area_->SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

void TImagePeer::SetVisible(bool Visible)
{
    Visible_ = Visible;
    if (Area_)
        Area_->SetVisible(Visible);
}

void TImage::SetPicture(const TPicture& Picture)
{
    Picture_ = Picture;
    if (Win32::TImageArea* Area = static_cast<TImagePeer&>(Peer()).Made())
        Area->SetPicture(Picture);
}

TMainMenu::TMainMenu(TForm& Form) : Form_(Form), Peer_(new TMenuPeer(*this))
{
    Form.InsertComponent(this);
}

TMenuPeer::~TMenuPeer()
{
    // A menu destroyed before its window, as a window releases its components before its own peer.
    if (Win32::TFormWindow* Window = Menu_.Form().Peer().Made())
        Window->MenuBarGone(this);
}

void TMainMenu::Add(TMenuItem* Item)
{
    Items_.push_back(Item);
    Peer_->Place(Item->Peer().Item(), nullptr);
}

TMenuItem::TMenuItem(TMainMenu& Bar) : Bar_(Bar), Peer_(new TMenuItemPeer(*this))
{
    Bar.Form().InsertComponent(this);
}

TMenuItemPeer::TMenuItemPeer(TMenuItem& Item) : Bar_(Item.Bar().Peer()), Item_(Bar_.Make({}, [&Item] { Item.Click(); }))
{
}

TMenuItemPeer::~TMenuItemPeer()
{
    Bar_.Remove(Item_);
}

void TMenuItem::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    Bar_.Peer().SetCaption(Peer_->Item(), Win32::Utf16(Caption));
}

void TMenuItem::SetVisible(bool Visible)
{
    Visible_ = Visible;
    Bar_.Peer().SetVisible(Peer_->Item(), Visible);
}

void TMenuItem::Add(TMenuItem* Item)
{
    Items_.push_back(Item);
    Bar_.Peer().Place(Item->Peer().Item(), Peer_->Item());
}
