// A window's half on Win32: the window made at its first showing, and the properties that it shows.
#include "forms/Form.h"

#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/win32/Peers.h"
#include "forms/win32/TopWindows.h"
#include "forms/win32/Unicode.h"

namespace {

bool Centred(TPosition Position)
{
    return Position == poScreenCenter || Position == poDesktopCenter || Position == poMainFormCenter ||
           Position == poOwnerFormCenter;
}

// The window's design as its properties give it. Its place is the designed corner, or centred on the desktop's work
// area: the windows of this program are never owned by another one, so every centred kind centres on the screen. A
// place that the window system would choose is the designed one as well, as no window of the program has one.
Win32::TFormDesign DesignOf(const TForm& Form, UINT Dpi)
{
    Win32::TFormDesign Design;
    Design.Caption = Win32::Utf16(Form.Caption());
    Design.Frame = Form.BorderStyle();
    Design.Buttons = Form.BorderIcons();
    Design.Left = Form.Left();
    Design.Top = Form.Top();
    const std::optional<TSize> Outer = Form.DesignedOuterSize();
    const TSize Size = Outer ? *Outer : Form.DesignedClientSize().value_or(TSize{});
    Design.Width = Size.Width;
    Design.Height = Size.Height;
    Design.OuterSize = Outer.has_value();
    Design.Color = Form.Color();
    if (Centred(Form.Position())) {
        RECT Work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
        const RECT Bounds = Win32::OuterBounds(Design, Form.Menu() != nullptr, Dpi);
        Design.Left = Win32::Unscaled((Work.left + Work.right - (Bounds.right - Bounds.left)) / 2, Dpi);
        Design.Top = Win32::Unscaled((Work.top + Work.bottom - (Bounds.bottom - Bounds.top)) / 2, Dpi);
    }
    return Design;
}

} // namespace

TPeerPtr<TFormPeer> Backend::MakeWindow(TForm& Form)
{
    return TPeerPtr<TFormPeer>(new TFormPeer(Form));
}

void TPeerRelease::operator()(TFormPeer* Peer) const noexcept
{
    delete Peer;
}

Win32::TFormWindow& TFormPeer::Window()
{
    if (Window_)
        return *Window_;
    // The window with its frame, place and menu, then its controls in the order of their making, which is the
    // order in which they lie over one another, then the order of the focus among them.
    const UINT Dpi = Win32::SystemDpi();
    TMenuPeer* Menu = Form_.Menu() ? &Form_.Menu()->Peer() : nullptr;
    Window_ = std::make_unique<Win32::TFormWindow>(ProgramWindows(), DesignOf(Form_, Dpi), Menu, Dpi);
    if (!Form_.FormIcon().IsNull())
        Window_->SetIcon(Form_.FormIcon());
    for (TComponent* Component : Form_.Components())
        if (auto* Control = dynamic_cast<TControl*>(Component))
            Control->Peer().Make(*Window_);
    Form_.SetTabOrder(Form_.TabOrder());
    return *Window_;
}

void TFormPeer::ApplyDesign()
{
    if (Window_)
        Window_->SetDesign(DesignOf(Form_, Window_->Dpi()));
}

void Backend::CaptionChanged(TForm& Form)
{
    if (Win32::TFormWindow* Window = WindowOf(Form).Made())
        Window->SetCaption(Win32::Utf16(Form.Caption()));
}

void Backend::PlaceChanged(TForm& Form)
{
    WindowOf(Form).ApplyDesign();
}

void Backend::ColorChanged(TForm& Form)
{
    Win32::TFormWindow* Window = WindowOf(Form).Made();
    if (!Window)
        return;
    Window->SetColor(Form.Color());
    for (TComponent* Component : Form.Components())
        if (auto* Label = dynamic_cast<TLabel*>(Component))
            static_cast<TLabelPeer&>(Label->Peer()).Changed(TLabelChange::Look);
}

void Backend::IconChanged(TForm& Form)
{
    if (Win32::TFormWindow* Window = WindowOf(Form).Made())
        Window->SetIcon(Form.FormIcon());
}

void Backend::MenuChanged(TForm& Form, TMainMenu*)
{
    if (Win32::TFormWindow* Window = WindowOf(Form).Made())
        Window->SetMenuBar(Form.Menu() ? &Form.Menu()->Peer() : nullptr);
}

void Backend::TabOrderChanged(TForm& Form)
{
    Win32::TFormWindow* Window = WindowOf(Form).Made();
    if (!Window)
        return;
    std::vector<HWND> Windows;
    for (const TControl* Control : Form.TabOrder())
        if (HWND Handle = WindowOf(*Control))
            Windows.push_back(Handle);
    Window->SetTabOrder(Windows);
}

void Backend::ApplyDesign(TForm& Form)
{
    WindowOf(Form).ApplyDesign();
}

void Backend::EndLoop()
{
    PostQuitMessage(0);
}
