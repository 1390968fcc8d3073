// The controls' construction and what their windows show: labels, push buttons, pictures and the main menu. Until
// its window is first shown a control is only its properties; then its half makes it on the screen from them.
#include "forms/Controls.h"

#include "forms/Backend.h"
#include "forms/BackendEvents.h"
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

TPoint Backend::Position(const TControl& Control)
{
    return Control.Peer().Bounds().TopLeft();
}

TRect Backend::Bounds(const TControl& Control)
{
    return Control.Peer().Bounds();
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

void Backend::FontChanged(TControl& Control)
{
    Control.Peer().SetFont(Control.Font());
}

TLabel::TLabel(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TLabelPeer(*this)));
}

void TLabelPeer::Make(Win32::TFormWindow& Window)
{
    Window_ = std::make_unique<Win32::TLabelWindow>(Window);
    Window_->OnClick = [this] { BackendEvents::Clicked(Label_); };
    Window_->SetFont(Label_.Font());
    ColorChanged();
    Window_->SetAlignment(Label_.Alignment());
    Window_->SetAutoSize(Label_.AutoSize());
    Window_->SetWordWrap(Label_.WordWrap());
    Place(Label_.DesignedBounds());
    Window_->SetText(Win32::Utf16(Label_.Caption()));
    Window_->SetVisible(Control().Visible());
}

TRect TLabelPeer::Bounds()
{
    // An auto-sized label's size is its text's, which is measured on the screen: the window is made for it.
    if (!Window_ && Label_.AutoSize())
        Label_.Form().Peer().Window();
    return Window_ ? FromRect(Window_->Bounds()) : Label_.DesignedBounds();
}

void TLabelPeer::Place(const TRect& Designed)
{
    if (Window_)
        Window_->SetBounds(Designed.Left, Designed.Top, Designed.Width(), Designed.Height());
}

void TLabelPeer::SetVisible(bool Visible)
{
    if (Window_)
        Window_->SetVisible(Visible);
}

void TLabelPeer::SetFont(const TFont& Font)
{
    if (Window_)
        Window_->SetFont(Font);
}

void TLabelPeer::ColorChanged()
{
    if (Window_)
        Window_->SetBackground(Label_.Transparent() ? std::nullopt : std::optional<TColor>(Label_.Color()));
}

void TLabel::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    if (Win32::TLabelWindow* Window = PeerOf(*this).Made())
        Window->SetText(Win32::Utf16(Caption));
}

void TLabel::SetAlignment(TAlignment Alignment)
{
    Alignment_ = Alignment;
    if (Win32::TLabelWindow* Window = PeerOf(*this).Made())
        Window->SetAlignment(Alignment);
}

void TLabel::SetAutoSize(bool AutoSize)
{
    AutoSize_ = AutoSize;
    if (Win32::TLabelWindow* Window = PeerOf(*this).Made())
        Window->SetAutoSize(AutoSize);
}

void TLabel::SetWordWrap(bool WordWrap)
{
    WordWrap_ = WordWrap;
    if (Win32::TLabelWindow* Window = PeerOf(*this).Made())
        Window->SetWordWrap(WordWrap);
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
    const TRect Box = PeerOf(*this).Bounds();
    const UINT Dpi = Form().Peer().Dpi();
    HDC Context = GetDC(nullptr);
    HFONT Font = Win32::CreateLayoutFont(this->Font(), Dpi);
    const Win32::TTextBox Text =
        Win32::MeasureText(Context, Font, Win32::Utf16(Caption_), Win32::Scaled(Box.Width(), Dpi), WordWrap_);
    DeleteObject(Font);
    ReleaseDC(nullptr, Context);
    const int Width = Win32::Unscaled(Text.Width, Dpi);
    const int Height = Win32::Unscaled(Text.Height, Dpi);
    const int Left = Alignment_ == taCenter         ? (Box.Width() - Width) / 2
                     : Alignment_ == taRightJustify ? Box.Width() - Width
                                                    : 0;
    return Bounds(Left, 0, Width, Height);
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
