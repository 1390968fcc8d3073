// TForm's construction, the window properties that its window shows, and its part in activation: the program's
// Show and Close passed on to the window's host.
#include "forms/Form.h"

#include "forms/Controls.h"
#include "forms/FormHost.h"
#include "forms/win32/Peers.h"
#include "forms/win32/TopWindows.h"
#include "forms/win32/Unicode.h"

namespace {

// The window's place on the screen, in the layout's pixels: the designed corner, or centred on the desktop's work
// area. A place that the window system would choose is the designed one as well, as no window of the program has
// one.
TPoint Corner(const TForm& Form, UINT Dpi)
{
    switch (Form.Position()) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter: {
        // The windows of this program are never owned by another one, so every centred kind centres on the screen.
        RECT Work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
        const std::optional<TSize> Outer = Form.DesignedOuterSize();
        RECT Window{};
        GetWindowRect(WindowOf(Form).Handle(), &Window);
        const int Width = Outer ? Win32::Scaled(Outer->Width, Dpi) : Window.right - Window.left;
        const int Height = Outer ? Win32::Scaled(Outer->Height, Dpi) : Window.bottom - Window.top;
        return {Win32::Unscaled((Work.left + Work.right - Width) / 2, Dpi),
                Win32::Unscaled((Work.top + Work.bottom - Height) / 2, Dpi)};
    }
    case poDesigned:
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly:
        break;
    }
    return {Form.Left(), Form.Top()};
}

Win32::TFormDesign DesignOf(const TForm& Form, UINT Dpi)
{
    Win32::TFormDesign Design;
    Design.Caption = Win32::Utf16(Form.Caption());
    Design.Frame = Form.BorderStyle();
    Design.Buttons = Form.BorderIcons();
    const TPoint At = Corner(Form, Dpi);
    Design.Left = At.X;
    Design.Top = At.Y;
    const std::optional<TSize> Outer = Form.DesignedOuterSize();
    const TSize Size = Outer ? *Outer : Form.DesignedClientSize().value_or(TSize{});
    Design.Width = Size.Width;
    Design.Height = Size.Height;
    Design.OuterSize = Outer.has_value();
    Design.Color = Form.Color();
    return Design;
}

} // namespace

TForm::TForm(TComponent*) : Peer_(new TFormPeer(*this)) {}

void TPeerRelease::operator()(TFormPeer* Peer) const noexcept
{
    delete Peer;
}

TFormPeer::TFormPeer(TForm& Form) : Win32::TFormWindow(ProgramWindows(), {}), Form_(Form) {}

void TFormPeer::ApplyDesign()
{
    SetDesign(DesignOf(Form_, Dpi()));
}

TForm* FormOf(HWND Window)
{
    auto* Peer = static_cast<TFormPeer*>(Win32::TFormWindow::Of(Window ? GetAncestor(Window, GA_ROOT) : nullptr));
    return Peer ? &Peer->Form() : nullptr;
}

void TForm::SetCaption(const std::string& Caption)
{
    Caption_ = Caption;
    Peer_->SetCaption(Win32::Utf16(Caption));
}

void TForm::SetLeft(int Left)
{
    Left_ = Left;
    if (Designed_)
        Peer_->ApplyDesign();
}

void TForm::SetTop(int Top)
{
    Top_ = Top;
    if (Designed_)
        Peer_->ApplyDesign();
}

void TForm::SetColor(const TColor& Color)
{
    Color_ = Color;
    Peer_->SetColor(Color);
    for (TComponent* Component : Components())
        if (auto* Label = dynamic_cast<TLabel*>(Component))
            static_cast<TLabelPeer&>(Label->Peer()).ColorChanged();
}

void TForm::SetFormIcon(const TPicture& Icon)
{
    Icon_ = Icon;
    Peer_->SetIcon(Icon);
}

void TForm::SetMenu(TMainMenu* Menu)
{
    Menu_ = Menu;
    Peer_->SetMenuBar(Menu ? &Menu->Peer() : nullptr);
}

void TForm::SetTabOrder(std::vector<TControl*> Controls)
{
    TabOrder_ = std::move(Controls);
    std::vector<HWND> Windows;
    for (const TControl* Control : TabOrder_)
        if (HWND Window = WindowOf(*Control))
            Windows.push_back(Window);
    Peer_->SetTabOrder(Windows);
}

void TForm::ApplyDesign()
{
    Peer_->ApplyDesign();
    Designed_ = true;
}

void TForm::Show()
{
    if (Host_)
        Host_->Show(this);
}

void TForm::Close()
{
    if (!Host_)
        return;
    // The loop ends once the running handler has returned.
    if (this == Host_->MainForm()) {
        PostQuitMessage(0);
        return;
    }
    Host_->Hide(this);
}
