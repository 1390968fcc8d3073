// The controls' construction and what their windows show: labels, push buttons, pictures and the main menu.
#include "forms/Controls.h"

#include "forms/Form.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Text.h"
#include "forms/win32/Unicode.h"

namespace {

TRect FromRect(const RECT& Rect)
{
    return {static_cast<int>(Rect.left), static_cast<int>(Rect.top), static_cast<int>(Rect.right),
            static_cast<int>(Rect.bottom)};
}

TLabelPeer& PeerOf(const TLabel& Label)
{
    return static_cast<TLabelPeer&>(Label.Peer());
}

TButtonPeer& PeerOf(const TButton& Button)
{
    return static_cast<TButtonPeer&>(Button.Peer());
}

// A child window's own setting, whether or not its window is on the screen.
bool Shown(HWND Window)
{
    return (static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE)) & WS_VISIBLE) != 0;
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
    SetPeer(TPeerPtr<TControlPeer>(new TLabelPeer(*this, Form.Peer())));
}

TLabelPeer::TLabelPeer(TLabel& Label, TFormPeer& Form) : TLabelWindow(Form), Label_(Label)
{
    OnClick = [this] { Label_.Click(); };
    ColorChanged();
    TLabelWindow::SetVisible(true);
}

TRect TLabelPeer::Bounds()
{
    return FromRect(TLabelWindow::Bounds());
}

void TLabelPeer::Place(const TRect& Designed)
{
    SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

bool TLabelPeer::Visible() const
{
    return Shown(Handle());
}

void TLabelPeer::SetVisible(bool Visible)
{
    TLabelWindow::SetVisible(Visible);
}

void TLabelPeer::ColorChanged()
{
    SetBackground(Label_.Transparent() ? std::nullopt : std::optional<TColor>(Label_.Color()));
}

void TLabel::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    PeerOf(*this).SetText(Win32::Utf16(Caption));
}

void TLabel::SetAlignment(TAlignment Alignment)
{
    Alignment_ = Alignment;
    PeerOf(*this).TLabelWindow::SetAlignment(Alignment);
}

void TLabel::SetAutoSize(bool AutoSize)
{
    AutoSize_ = AutoSize;
    PeerOf(*this).TLabelWindow::SetAutoSize(AutoSize);
}

void TLabel::SetWordWrap(bool WordWrap)
{
    WordWrap_ = WordWrap;
    PeerOf(*this).TLabelWindow::SetWordWrap(WordWrap);
}

void TLabel::SetTransparent(bool Transparent)
{
    Transparent_ = Transparent;
    PeerOf(*this).ColorChanged();
}

void TLabel::SetColor(const TColor& Color)
{
    Color_ = Color;
    ParentColor_ = false;
    PeerOf(*this).ColorChanged();
}

void TLabel::SetParentColor(bool ParentColor)
{
    ParentColor_ = ParentColor;
    PeerOf(*this).ColorChanged();
}

void TLabel::FontChanged() {}

void TLabel::DesignLoaded() {}

void TLabel::BoundsChanged()
{
    PeerOf(*this).Place(DesignedBounds());
}

TRect TLabel::TextBounds() const
{
    TLabelPeer& Peer = PeerOf(*this);
    const TRect Box = Peer.Bounds();
    const UINT Dpi = Form().Peer().Dpi();
    HWND Window = Peer.Handle();
    HDC Context = GetDC(Window);
    HFONT Font = Win32::CreateLayoutFont(this->Font(), Dpi);
    const Win32::TTextBox Text =
        Win32::MeasureText(Context, Font, Win32::Utf16(Caption_), Win32::Scaled(Box.Width(), Dpi), WordWrap_);
    DeleteObject(Font);
    ReleaseDC(Window, Context);
    const int Width = Win32::Unscaled(Text.Width, Dpi);
    const int Height = Win32::Unscaled(Text.Height, Dpi);
    const int Left = Alignment_ == taCenter         ? (Box.Width() - Width) / 2
                     : Alignment_ == taRightJustify ? Box.Width() - Width
                                                    : 0;
    return Bounds(Left, 0, Width, Height);
}

TButton::TButton(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TButtonPeer(*this, Form.Peer())));
}

TButtonPeer::TButtonPeer(TButton& Button, TFormPeer& Form) : TButtonWindow(Form), Button_(Button)
{
    OnClick = [this] { Button_.Click(); };
    TButtonWindow::SetVisible(true);
}

TRect TButtonPeer::Bounds()
{
    return Bounds_;
}

void TButtonPeer::Place(const TRect& Designed)
{
    Bounds_ = Designed;
    SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

bool TButtonPeer::Visible() const
{
    return Shown(Handle());
}

void TButton::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    PeerOf(*this).TButtonWindow::SetCaption(Win32::Utf16(Caption));
}

void TButton::FontChanged() {}

TImage::TImage(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TImagePeer(*this, Form.Peer())));
}

TImagePeer::TImagePeer(TImage& Image, TFormPeer& Form) : TImageArea(Form), Image_(Image)
{
    OnClick = [this] { Image_.Click(); };
}

void TImagePeer::Place(const TRect& Designed)
{
    Bounds_ = Designed;
    SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

void TImage::SetPicture(const TPicture& Picture)
{
    Picture_ = Picture;
    static_cast<TImagePeer&>(Peer()).TImageArea::SetPicture(Picture);
}

TMainMenu::TMainMenu(TForm& Form) : Form_(Form), Peer_(new TMenuPeer(*this))
{
    Form.InsertComponent(this);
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

TMenuItemPeer::TMenuItemPeer(TMenuItem& Item) : Item_(Item.Bar().Peer().Make({}, [&Item] { Item.Click(); })) {}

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
