#include "forms/win32/FormWindow.h"

#include "forms/win32/Button.h"
#include "forms/win32/Dpi.h"
#include "forms/win32/Frame.h"
#include "forms/win32/Image.h"
#include "forms/win32/Label.h"
#include "forms/win32/Menu.h"

#include <algorithm>
#include <tuple>
#include <string_view>

namespace Win32 {

namespace {

constexpr WORD FirstCommand = 100;

TWindowStyle StyleOf(const TFormDesign& Design)
{
    return FrameStyle(Design.Frame, Design.Buttons);
}

} // namespace

RECT OuterBounds(const TFormDesign& Design, bool HasMenu, UINT Dpi)
{
    const int Left = Win32::Scaled(Design.Left, Dpi);
    const int Top = Win32::Scaled(Design.Top, Dpi);
    RECT Bounds{0, 0, Win32::Scaled(Design.Width, Dpi), Win32::Scaled(Design.Height, Dpi)};
    if (!Design.OuterSize) {
        const TWindowStyle Style = StyleOf(Design);
        AdjustWindowRectForDpi(Bounds, Style.Style, HasMenu, Style.ExStyle, Dpi);
    }
    RECT Outer{Left, Top, Left + (Bounds.right - Bounds.left), Top + (Bounds.bottom - Bounds.top)};
    // Inside the work area of the monitor it is on, or nearest to.
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof Monitor;
    if (GetMonitorInfoW(MonitorFromRect(&Outer, MONITOR_DEFAULTTONEAREST), &Monitor)) {
        const RECT& Work = Monitor.rcWork;
        const TPoint Inside = PlacedInside({Outer.left, Outer.top, Outer.right, Outer.bottom},
                                           {static_cast<int>(Work.left), static_cast<int>(Work.top),
                                            static_cast<int>(Work.right), static_cast<int>(Work.bottom)});
        OffsetRect(&Outer, Inside.X - Outer.left, Inside.Y - Outer.top);
    }
    return Outer;
}

TFormWindow::TFormWindow(TWindowSystem& System, const TFormDesign& Design, TMenuBar* Menu, UINT Dpi)
    : System_(System), Design_(Design), Dpi_(Dpi ? Dpi : SystemDpi()), Menu_(Menu)
{
    const TWindowStyle Style = StyleOf(Design_);
    Window_ = System_.CreateForm(Design_.Caption, Style.Style, OuterBounds(Design_, Menu_ != nullptr, Dpi_),
                                 Menu_ ? Menu_->Handle() : nullptr, nullptr, Style.ExStyle);
    SetWindowLongPtrW(Window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (Menu_)
        Menu_->Attach(Window_);
    Brush_ = CreateSolidBrush(ColorRef(Design_.Color));
}

TFormWindow::~TFormWindow()
{
    // The menu is the program's to destroy, not the window's; the menu itself may be gone already.
    ::SetMenu(Window_, nullptr);
    SetWindowLongPtrW(Window_, GWLP_USERDATA, 0);
    System_.DestroyForm(Window_);
    if (Icon_)
        DestroyIcon(Icon_);
    DeleteObject(Brush_);
}

TFormWindow* TFormWindow::Of(HWND Window)
{
    // Only the windows of the program's own class keep a TFormWindow with them.
    wchar_t Class[32]{};
    if (!Window || !GetClassNameW(Window, Class, 32) || std::wstring_view(Class) != TWindowSystem::FormClassName)
        return nullptr;
    return reinterpret_cast<TFormWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

void TFormWindow::SetCaption(const std::wstring& Caption)
{
    Design_.Caption = Caption;
    SetWindowTextW(Window_, Caption.c_str());
}

void TFormWindow::SetColor(const TColor& Color)
{
    Design_.Color = Color;
    DeleteObject(Brush_);
    Brush_ = CreateSolidBrush(ColorRef(Color));
    RECT All;
    GetClientRect(Window_, &All);
    Repaint(All);
}

void TFormWindow::SetIcon(const TPicture& Icon)
{
    HICON Old = Icon_;
    Icon_ = CreatePictureIcon(Icon);
    // Windows draws the small icon in the title bar and the large one in the task switcher, scaling what it has.
    SendMessageW(Window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon_));
    SendMessageW(Window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon_));
    if (Old)
        DestroyIcon(Old);
}

void TFormWindow::SetDesign(const TFormDesign& Design)
{
    const bool Recoloured = !(Design.Color == Design_.Color);
    Design_ = Design;
    SetWindowTextW(Window_, Design_.Caption.c_str());
    const TWindowStyle Style = StyleOf(Design_);
    const DWORD Visible = static_cast<DWORD>(GetWindowLongW(Window_, GWL_STYLE)) & WS_VISIBLE;
    SetWindowLongW(Window_, GWL_STYLE, static_cast<LONG>(Style.Style | Visible));
    SetWindowLongW(Window_, GWL_EXSTYLE, static_cast<LONG>(Style.ExStyle));
    Place();
    if (Recoloured)
        SetColor(Design_.Color);
}

void TFormWindow::SetMenuBar(TMenuBar* Menu)
{
    if (Menu == Menu_)
        return;
    if (Menu_)
        Menu_->Attach(nullptr);
    Menu_ = Menu;
    if (Menu_)
        Menu_->Attach(Window_);
    else
        ::SetMenu(Window_, nullptr);
    Place();
}

SIZE TFormWindow::Extent() const
{
    // In the designed area's coordinates: where the child windows and the pictures end.
    SIZE Extent{0, 0};
    for (HWND Child = GetWindow(Window_, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(Child))
            continue;
        RECT Bounds;
        GetWindowRect(Child, &Bounds);
        MapWindowPoints(nullptr, Window_, reinterpret_cast<POINT*>(&Bounds), 2);
        Extent.cx = std::max(Extent.cx, Bounds.right + Scroll_.x);
        Extent.cy = std::max(Extent.cy, Bounds.bottom + Scroll_.y);
    }
    for (const TImageArea* Image : Images_)
        if (Image->Visible()) {
            const RECT Bounds = Image->Extent();
            Extent.cx = std::max(Extent.cx, Bounds.right + Scroll_.x);
            Extent.cy = std::max(Extent.cy, Bounds.bottom + Scroll_.y);
        }
    return Extent;
}

void TFormWindow::FitScrollBars()
{
    if (Design_.Frame != bsSizeable && Design_.Frame != bsSizeToolWin)
        return;
    const SIZE Covered = Extent();
    // Twice: a bar that appears takes room from the other direction.
    for (int Round = 0; Round < 2; ++Round) {
        RECT Client;
        GetClientRect(Window_, &Client);
        for (const auto& [Bar, Size, Page, Position] : {std::tuple{SB_HORZ, Covered.cx, Client.right, &Scroll_.x},
                                                        std::tuple{SB_VERT, Covered.cy, Client.bottom, &Scroll_.y}}) {
            SCROLLINFO Info{sizeof Info,
                            SIF_RANGE | SIF_PAGE | SIF_POS,
                            0,
                            static_cast<int>(Size) - 1,
                            static_cast<UINT>(std::max<LONG>(Page, 0)),
                            static_cast<int>(*Position),
                            0};
            SetScrollInfo(Window_, Bar, &Info, TRUE);
            // A larger window scrolls back as far as the area needs.
            const int Most = std::max<int>(0, static_cast<int>(Size - Page));
            if (*Position > Most)
                ScrollTo(Bar, Most);
        }
    }
}

void TFormWindow::ScrollTo(int Bar, int Position)
{
    LONG& Current = Bar == SB_HORZ ? Scroll_.x : Scroll_.y;
    const int Delta = Position - static_cast<int>(Current);
    if (Delta == 0)
        return;
    Current = Position;
    ScrollWindowEx(Window_, Bar == SB_HORZ ? -Delta : 0, Bar == SB_VERT ? -Delta : 0, nullptr, nullptr, nullptr,
                   nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    SetScrollPos(Window_, Bar, Position, TRUE);
}

void TFormWindow::MenuBarGone(TMenuBar* Menu) noexcept
{
    if (Menu == Menu_)
        Menu_ = nullptr;
}

SIZE TFormWindow::ScaledSize(UINT Dpi) const
{
    // A designed outer size scales as a whole; around a designed client size the frame and the menu bar are the
    // ones Windows draws at the new density. The present size counts, not the designed one: the user may have
    // resized the window.
    if (Design_.OuterSize) {
        RECT Outer;
        GetWindowRect(Window_, &Outer);
        return {MulDiv(Outer.right - Outer.left, static_cast<int>(Dpi), static_cast<int>(Dpi_)),
                MulDiv(Outer.bottom - Outer.top, static_cast<int>(Dpi), static_cast<int>(Dpi_))};
    }
    RECT Bounds;
    GetClientRect(Window_, &Bounds);
    Bounds.right = MulDiv(Bounds.right, static_cast<int>(Dpi), static_cast<int>(Dpi_));
    Bounds.bottom = MulDiv(Bounds.bottom, static_cast<int>(Dpi), static_cast<int>(Dpi_));
    const TWindowStyle Style = StyleOf(Design_);
    AdjustWindowRectForDpi(Bounds, Style.Style, Menu_ != nullptr, Style.ExStyle, Dpi);
    return {Bounds.right - Bounds.left, Bounds.bottom - Bounds.top};
}

void TFormWindow::ChangeDpi(UINT Dpi, const RECT& Suggested)
{
    // The scrolled area grows with everything in it, so that the same part of it stays in view.
    Scroll_.x = MulDiv(Scroll_.x, static_cast<int>(Dpi), static_cast<int>(Dpi_));
    Scroll_.y = MulDiv(Scroll_.y, static_cast<int>(Dpi), static_cast<int>(Dpi_));
    Dpi_ = Dpi;
    // The pictures are scaled as they are painted; the child windows take their fonts, places and sizes again.
    for (TLabelWindow* Label : Labels_)
        Label->Rescale();
    for (TButtonWindow* Button : Buttons_)
        Button->Rescale();
    SetWindowPos(Window_, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                 Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (Menu_)
        DrawMenuBar(Window_);
    RedrawWindow(Window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TFormWindow::Place()
{
    const RECT Outer = OuterBounds(Design_, Menu_ != nullptr, Dpi_);
    SetWindowPos(Window_, nullptr, Outer.left, Outer.top, Outer.right - Outer.left, Outer.bottom - Outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

WORD TFormWindow::AddCommand(std::function<void()> Run)
{
    Commands_.push_back(std::move(Run));
    return static_cast<WORD>(FirstCommand + Commands_.size() - 1);
}

void TFormWindow::SetTabOrder(const std::vector<HWND>& Controls)
{
    TabOrder_ = Controls;
}

HWND TFormWindow::NextInTabOrder(HWND From, bool Backward) const
{
    const std::size_t Count = TabOrder_.size();
    const auto Found = std::find(TabOrder_.begin(), TabOrder_.end(), From);
    // Without a start in the list, the walk begins just before the first (or just after the last).
    std::size_t Index =
        Found != TabOrder_.end() ? static_cast<std::size_t>(Found - TabOrder_.begin()) : (Backward ? 0 : Count - 1);
    for (std::size_t Step = 0; Step < Count; ++Step) {
        Index = Backward ? (Index + Count - 1) % Count : (Index + 1) % Count;
        HWND Control = TabOrder_[Index];
        if (IsWindowVisible(Control) && IsWindowEnabled(Control))
            return Control;
    }
    return nullptr;
}

void TFormWindow::Stack(HWND Control, bool Windowed)
{
    // SetWindowPos lays a window just under the one it is given: a label just under the lowest windowed control is
    // above every label made before it.
    if (Windowed || !LowestWindowed_) {
        SetWindowPos(Control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (Windowed && !LowestWindowed_)
            LowestWindowed_ = Control;
    } else {
        SetWindowPos(Control, LowestWindowed_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TFormWindow::AddImage(TImageArea* Image)
{
    Images_.push_back(Image);
}

void TFormWindow::RemoveImage(TImageArea* Image)
{
    std::erase(Images_, Image);
}

void TFormWindow::AddLabel(TLabelWindow* Label)
{
    Labels_.push_back(Label);
}

void TFormWindow::RemoveLabel(TLabelWindow* Label)
{
    std::erase(Labels_, Label);
}

void TFormWindow::AddButton(TButtonWindow* Button)
{
    Buttons_.push_back(Button);
}

void TFormWindow::RemoveButton(TButtonWindow* Button)
{
    std::erase(Buttons_, Button);
}

void TFormWindow::PaintClient(HDC Context, const RECT& Area) const
{
    FillRect(Context, &Area, Brush_);
    for (const TImageArea* Image : Images_)
        Image->Paint(Context, Area);
}

void TFormWindow::PaintUnder(HWND Child, HDC Context) const
{
    RECT Bounds;
    GetClientRect(Child, &Bounds);
    MapWindowPoints(Child, Window_, reinterpret_cast<POINT*>(&Bounds), 2);
    POINT Old;
    SetViewportOrgEx(Context, -Bounds.left, -Bounds.top, &Old);
    PaintClient(Context, Bounds);
    SetViewportOrgEx(Context, Old.x, Old.y, nullptr);
}

void TFormWindow::Repaint(const RECT& Area) const
{
    RedrawWindow(Window_, &Area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool TFormWindow::Message(UINT Message, WPARAM W, LPARAM L, LRESULT& Result)
{
    switch (Message) {
    case TWindowSystem::NextInTabOrderMessage:
        Result = reinterpret_cast<LRESULT>(NextInTabOrder(reinterpret_cast<HWND>(L), W != 0));
        return true;
    case WM_SHOWWINDOW:
        // Before the window is on the screen: what it shows takes its size now.
        if (W)
            for (TLabelWindow* Label : Labels_)
                Label->Settle();
        return false;
    case WM_SIZE:
        FitScrollBars();
        return false;
    case WM_GETDPISCALEDSIZE:
        // Asked before WM_DPICHANGED, whose suggested rectangle then has this size.
        if (LOWORD(W) == 0)
            return false;
        *reinterpret_cast<SIZE*>(L) = ScaledSize(LOWORD(W));
        Result = TRUE;
        return true;
    case WM_DPICHANGED:
        if (HIWORD(W) == 0)
            return false;
        ChangeDpi(HIWORD(W), *reinterpret_cast<const RECT*>(L));
        Result = 0;
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int Bar = Message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO Info{sizeof Info, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Window_, Bar, &Info);
        const int Line = Scaled(16);
        int Position = Info.nPos;
        switch (LOWORD(W)) {
        case SB_LINEUP:
            Position -= Line;
            break;
        case SB_LINEDOWN:
            Position += Line;
            break;
        case SB_PAGEUP:
            Position -= static_cast<int>(Info.nPage);
            break;
        case SB_PAGEDOWN:
            Position += static_cast<int>(Info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            Position = Info.nTrackPos;
            break;
        case SB_TOP:
            Position = Info.nMin;
            break;
        case SB_BOTTOM:
            Position = Info.nMax;
            break;
        default:
            break;
        }
        const int Most = std::max(0, Info.nMax - static_cast<int>(Info.nPage) + 1);
        ScrollTo(Bar, std::clamp(Position, 0, Most));
        Result = 0;
        return true;
    }
    case WM_ERASEBKGND:
        // All of it is painted at once in WM_PAINT, the pictures over the colour, so nothing flickers.
        Result = 1;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC Context = BeginPaint(Window_, &Paint);
        PaintClient(Context, Paint.rcPaint);
        EndPaint(Window_, &Paint);
        Result = 0;
        return true;
    }
    case WM_PRINTCLIENT: {
        RECT All;
        GetClientRect(Window_, &All);
        PaintClient(reinterpret_cast<HDC>(W), All);
        Result = 0;
        return true;
    }
    case WM_COMMAND: {
        const WORD Id = LOWORD(W);
        // A menu's command has no control; the dialog manager's IDOK and IDCANCEL (below 100) are for no one.
        if (L == 0 && HIWORD(W) == 0 && Menu_)
            return Menu_->Command(Id) ? (Result = 0, true) : false;
        const std::size_t Index = static_cast<std::size_t>(Id) - FirstCommand;
        if (L != 0 && HIWORD(W) == BN_CLICKED && Id >= FirstCommand && Index < Commands_.size()) {
            // A click that Windows had queued for a control before its window was hidden still reaches the
            // control, as the second click of a quick double click on a button that closes its window; it is
            // no user's click on anything on the screen, and runs nothing.
            if (!IsWindowVisible(Window_) || !IsWindowVisible(reinterpret_cast<HWND>(L))) {
                Result = 0;
                return true;
            }
            // Copied: the command may change the window's commands.
            const std::function<void()> Run = Commands_[Index];
            if (Run)
                Run();
            Result = 0;
            return true;
        }
        return false;
    }
    case WM_INITMENUPOPUP:
        if (Menu_ && !HIWORD(L))
            Menu_->Opening(reinterpret_cast<HMENU>(W));
        return false;
    case WM_LBUTTONUP: {
        // The front-most picture under the pointer takes the click.
        const POINT At{static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
        for (auto Image = Images_.rbegin(); Image != Images_.rend(); ++Image)
            if ((*Image)->Contains(At)) {
                (*Image)->Click();
                break;
            }
        return false;
    }
    default:
        return false;
    }
}

bool FormMessage(HWND Window, UINT Message, WPARAM W, LPARAM L, LRESULT& Result)
{
    TFormWindow* Form = TFormWindow::Of(Window);
    return Form && Form->Message(Message, W, L, Result);
}

} // namespace Win32
