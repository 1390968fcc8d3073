// The main window built directly on Win32, as the floor of the Windows program for this window: the same frame,
// title, client size and place, menu, picture, texts, fonts and colours, but no layout read and no other window
// created. The start-up benchmark measures the program against it under Wine.
#include <windows.h>

namespace {

constexpr int ClientWidth = 640;
constexpr int ClientHeight = 480;
// The numbering starts at 1 because MainMenu gives the separator id 0 and Child creates its
// controls with a null menu argument, which is also id 0. A click on one of the buttons therefore
// reaches WM_COMMAND with an id that matches none of these.
constexpr UINT CommandExit = 1;
constexpr UINT CommandHelp = 2;
constexpr UINT CommandAbout = 3;

// The minus sign makes the font mapper match the character height rather than the taller cell
// height, which includes internal leading. The East European character set covers the Hungarian ő
// and ű.
HFONT TimesBold(int PixelHeight)
{
    return CreateFontW(-PixelHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, L"Times New Roman");
}

// Attaching the popup hands it to the bar, and the window given the bar destroys both with itself,
// so no handle is freed here. Exit sits directly on the bar and sends its command on a single
// click.
HMENU MainMenu()
{
    HMENU Help = CreatePopupMenu();
    AppendMenuW(Help, MF_STRING, CommandHelp, L"Help");
    AppendMenuW(Help, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(Help, MF_STRING, CommandAbout, L"About");
    HMENU Bar = CreateMenu();
    AppendMenuW(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Help), L"&Help");
    AppendMenuW(Bar, MF_STRING, CommandExit, L"E&xit");
    return Bar;
}

// Bounds holds edges, not a size: {222, 311, 433, 353} gives a control 211 wide and 42 high.
// Without WS_VISIBLE in Style the control is created hidden, and a null Font leaves the system
// default.
HWND Child(HWND Parent, const wchar_t* Class, const wchar_t* Text, DWORD Style, RECT Bounds, HFONT Font)
{
    HWND Window = CreateWindowExW(0, Class, Text, WS_CHILD | Style, Bounds.left, Bounds.top, Bounds.right - Bounds.left,
                                  Bounds.bottom - Bounds.top, Parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (Font)
        SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    return Window;
}

void MakeControls(HWND Window)
{
    const HINSTANCE Instance = GetModuleHandleW(nullptr);
    HWND Picture = Child(Window, L"STATIC", nullptr, WS_VISIBLE | SS_BITMAP, {-1, -1, 639, 479}, nullptr);
    // The name looks like a path but is a resource name, since LR_LOADFROMFILE is not passed. The
    // zero sizes keep the bitmap's own dimensions.
    SendMessageW(Picture, STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(LoadImageW(Instance, L"PICTURES/BACKGROUND.BMP", IMAGE_BITMAP, 0, 0, 0)));
    Child(Window, L"STATIC", L"Label1", SS_CENTER | SS_NOPREFIX, {72, 56, 569, 161}, TimesBold(24));
    Child(Window, L"STATIC",
          L"     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában segítettek: Pálinkás Jenő, Sörös "
          L"Zsuzsi és Füstös Tihamér. Helyesírás-ellenőrzés: a szomszéd macskája.",
          WS_VISIBLE | SS_CENTER | SS_NOPREFIX, {64, 48, 574, 218}, TimesBold(29));
    Child(Window, L"BUTTON", L"Készen állok!", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, {222, 311, 433, 353},
          TimesBold(23));
    Child(Window, L"BUTTON", L"&Nem", WS_TABSTOP | BS_PUSHBUTTON, {64, 360, 177, 408}, TimesBold(27));
    Child(Window, L"BUTTON", L"&Igen", WS_TABSTOP | BS_PUSHBUTTON, {448, 360, 561, 409}, TimesBold(27));
}

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    // This arrives while CreateWindowExW is still running, so the controls exist before wWinMain
    // shows the window.
    case WM_CREATE:
        MakeControls(Window);
        return 0;
    case WM_CTLCOLORSTATIC:
        // Black text on the window's own face, as the layout's labels have.
        SetTextColor(reinterpret_cast<HDC>(W), RGB(0, 0, 0));
        // This colours only the area behind the letters; the returned brush fills the rest, so
        // both must use the same system colour.
        SetBkColor(reinterpret_cast<HDC>(W), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
        if (LOWORD(W) == CommandExit)
            DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(Window, Message, W, L);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The 1 is added because a class brush given as a colour index would otherwise be null for
    // index 0.
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.hIcon = LoadIconW(Instance, L"MAINICON");
    Class.hIconSm = static_cast<HICON>(LoadImageW(Instance, L"ICONS/WINDOW.XPM", IMAGE_ICON, 16, 16, 0));
    Class.lpszClassName = L"KvirbelFloor";
    RegisterClassExW(&Class);

    // The layout gives the client size and the outer top-left corner.
    constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT Outer{0, 0, ClientWidth, ClientHeight};
    // TRUE reserves room for the menu bar. Left and top turn negative, so the size must be taken
    // as differences.
    AdjustWindowRectEx(&Outer, Style, TRUE, 0);
    HWND Window = CreateWindowExW(0, Class.lpszClassName, L"Kvirbel", Style, 212, 164, Outer.right - Outer.left,
                                  Outer.bottom - Outer.top, nullptr, MainMenu(), Instance, nullptr);
    ShowWindow(Window, SW_SHOWNORMAL);
    MSG Message;
    // GetMessageW returns 0 for WM_QUIT but -1 on failure, which a plain truth test would take for
    // a message.
    while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
        // This lets Tab move between the buttons. A message it has handled must not be dispatched
        // again.
        if (!IsDialogMessageW(Window, &Message)) {
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    }
    return 0;
}
