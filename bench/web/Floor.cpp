// The main window built directly of plain page elements, as the browser's own floor for this window: the same
// place and size, title, menu bar, picture, texts, faces and colours, built by a program of the same toolchain
// (emscripten, its runtime and embind), but with no layout read, no text laid out by the program, no other window
// made and no event handled. The web row of bench/run measures the program's page against this one.
#include <emscripten/val.h>

#include <string>

namespace {

using emscripten::val;

val Make(const char* Tag, val Parent, const std::string& Style, const std::string& Text = {})
{
    val Element = val::global("document").call<val>("createElement", std::string(Tag));
    Element["style"].set("cssText", Style);
    if (!Text.empty())
        Element.set("textContent", Text);
    Parent.call<void>("appendChild", Element);
    return Element;
}

} // namespace

int main()
{
    const val Body = val::global("document")["body"];
    // The frame, raised as the classic desktop draws it, at the designed place of the window's outer edge.
    const val Window = Make("div", Body,
                            "position:absolute;left:212px;top:164px;padding:3px;background:#d4d0c8;"
                            "box-shadow:inset -1px -1px #404040,inset 1px 1px #d4d0c8,inset -2px -2px #808080,"
                            "inset 2px 2px #fff");
    const val Title = Make("div", Window,
                           "height:18px;margin-bottom:1px;display:flex;align-items:center;padding:0 2px;"
                           "background:linear-gradient(to right,#0a246a,#a6caf0);color:#fff;"
                           "font:bold 11px 'Kvirbel Sans'");
    val Icon = Make("img", Title, "width:16px;height:16px;margin-right:3px");
    Icon.set("src", std::string("icons/window.png"));
    Icon.set("alt", std::string());
    Make("span", Title, "flex:1", "Kvirbel");
    const val Menu = Make("div", Window, "height:19px;display:flex;font:11px 'Kvirbel Sans'");
    Make("span", Menu, "padding:2px 6px;line-height:15px", "Help");
    Make("span", Menu, "padding:2px 6px;line-height:15px", "Exit");
    const val Client = Make("div", Window, "position:relative;overflow:hidden;width:640px;height:480px");
    val Picture = Make("img", Client, "position:absolute;left:-1px;top:-1px");
    Picture.set("src", std::string("pictures/background.png"));
    Picture.set("alt", std::string());
    Make("div", Client,
         "position:absolute;left:64px;top:48px;width:510px;text-align:center;background:#d4d0c8;"
         "font:bold 29px 'Kvirbel Serif';white-space:pre-wrap",
         "     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában segítettek: Pálinkás Jenő, Sörös Zsuzsi "
         "és Füstös Tihamér. Helyesírás-ellenőrzés: a szomszéd macskája.");
    Make("button", Client,
         "position:absolute;left:222px;top:311px;width:211px;height:42px;font:bold 23px 'Kvirbel Serif';"
         "background:#d4d0c8;border:0;box-shadow:inset -1px -1px #404040,inset 1px 1px #fff,"
         "inset -2px -2px #808080,inset 2px 2px #d4d0c8",
         "Készen állok!");
    return 0;
}
