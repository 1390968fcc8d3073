// The controls' halves on the page: labels as boxes of text, push buttons as <button>s, pictures as <img>s, and the
// main menu as a bar of entries with their lists.
#include "forms/Controls.h"

#include "forms/Backend.h"
#include "forms/BackendEvents.h"
#include "forms/Form.h"
#include "forms/web/Peers.h"
#include "forms/web/Reports.h"

#include <algorithm>
#include <cmath>

namespace {

// Text of the box's lines as the page takes it.
std::string Utf8(std::u32string_view Text)
{
    std::string Bytes;
    for (const char32_t Point : Text) {
        if (Point < 0x80) {
            Bytes += static_cast<char>(Point);
        } else if (Point < 0x800) {
            Bytes += static_cast<char>(0xC0 | Point >> 6);
            Bytes += static_cast<char>(0x80 | (Point & 0x3F));
        } else if (Point < 0x10000) {
            Bytes += static_cast<char>(0xE0 | Point >> 12);
            Bytes += static_cast<char>(0x80 | (Point >> 6 & 0x3F));
            Bytes += static_cast<char>(0x80 | (Point & 0x3F));
        } else {
            Bytes += static_cast<char>(0xF0 | Point >> 18);
            Bytes += static_cast<char>(0x80 | (Point >> 12 & 0x3F));
            Bytes += static_cast<char>(0x80 | (Point >> 6 & 0x3F));
            Bytes += static_cast<char>(0x80 | (Point & 0x3F));
        }
    }
    return Bytes;
}

// A length in CSS pixels, with its fraction: the box places letters between the pixels.
std::string Pixels(double Length)
{
    return std::to_string(Length) + "px";
}

} // namespace

TControlPeer::TControlPeer(TControl& Control, const char* Tag, const char* Class)
    : Control_(Control), Element_(Web::Make(Tag, Class, Control.Form().Peer().Client()))
{
    Web::Show(Element_, Control.Visible());
    Click_ = Web::Listen(Element_, "click", [this](const Web::TEvent&) {
        if (WebReports::Ending())
            return true;
        BackendEvents::Clicked(Control_);
        return true;
    });
    Focus_ = Web::Listen(Element_, "focus", [this](const Web::TEvent&) {
        WebReports::Focused(Control_.Form(), &Control_);
        return false;
    });
}

TControlPeer::~TControlPeer()
{
    Web::Forget(Click_);
    Web::Forget(Focus_);
    Element_.call<void>("remove");
}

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
    Control.Peer().Place();
}

void Backend::VisibleChanged(TControl& Control)
{
    Control.Peer().SetVisible();
}

void Backend::FontChanged(TControl& Control)
{
    Control.Peer().SetFont();
}

void Backend::Focus(TControl& Control)
{
    // The page tells the window system of the focus, which keeps it as the window's focused control.
    Control.Peer().Element().call<void>("focus");
}

// Labels: the text box is laid out in the common part, by the served faces' design metrics, which are compiled in
// from the font files (resources/web/advances.py): no text is measured in the page.

TFaceMetrics Backend::MeasureFace(const TFont& Font)
{
    const Web::TServedFace& Face = Web::ServedFaceOf(Font);
    const double Scale = static_cast<double>(Font.Height) / Face.UnitsPerEm;
    return {Face.WinAscent * Scale, Face.WinDescent * Scale};
}

double Backend::MeasureAdvance(const TFont& Font, char32_t Character)
{
    const Web::TServedFace& Face = Web::ServedFaceOf(Font);
    return Web::AdvanceUnits(Face, Character) * static_cast<double>(Font.Height) / Face.UnitsPerEm;
}

TPeerPtr<TControlPeer> Backend::MakeLabel(TLabel& Label)
{
    return TPeerPtr<TControlPeer>(new TLabelPeer(Label));
}

void Backend::LabelChanged(TLabel& Label, TLabelChange What)
{
    static_cast<TLabelPeer&>(Label.Peer()).Changed(What);
}

TLabelPeer::TLabelPeer(TLabel& Label) : TControlPeer(Label, "div", "label"), Label_(Label)
{
    SetColor();
}

void TLabelPeer::Changed(TLabelChange What)
{
    if (What == TLabelChange::Look) {
        SetColor();
        return;
    }
    // While the layout reader sets the properties one by one, each of which changes the text box, it waits: the
    // window's showing draws the lines.
    Due_ = true;
    if (!Label_.Loading())
        Draw();
}

void TLabelPeer::Settle()
{
    if (Due_)
        Draw();
}

void TLabelPeer::Draw()
{
    Due_ = false;
    const TTextBox& Box = Label_.TextBox();
    Web::val Element = this->Element();
    Web::Place(Element, Label_.BoundsRect());
    Element.set("textContent", std::string());

    // The box puts a line's baseline Baseline below the line's top. The page puts it in the middle of the line's
    // box by the face's ascent and descent, rounded to a whole pixel, and (for text drawn with geometric precision,
    // as the labels' is) one pixel higher, as Chromium was measured to lay it out for every face and size of the
    // layouts; by the unrounded metrics alone, the page's baseline landed up to a pixel above the one that the other
    // builds draw.
    const TFont& Font = Label_.Font();
    const TFaceMetrics Face = Backend::MeasureFace(Font);
    const double PageBaseline = std::round((Box.LineHeight - Face.Ascent - Face.Descent) / 2 + Face.Ascent) - 1;
    const double Shift = Box.Baseline - PageBaseline;
    // Where a line breaks, the spaces or the line break there belong to neither line; one space of them stays in
    // the page's text, so that a screen reader and a search of the page read the words on either side apart.
    const std::u32string Caption = CodePoints(Label_.Caption());
    std::size_t At = 0;
    for (std::size_t Index = 0; Index < Box.Lines.size(); ++Index) {
        const TTextLine& Line = Box.Lines[Index];
        At = std::min(Caption.size(), At + Line.Text.size());
        const std::size_t Next =
            Index + 1 < Box.Lines.size() ? Caption.find(Box.Lines[Index + 1].Text, At) : Caption.size();
        const bool Gap = Next != std::u32string::npos && Next > At;
        if (Next != std::u32string::npos)
            At = Next;
        if (Line.Text.empty())
            continue;
        double Natural = 0;
        for (const char32_t Character : Line.Text)
            Natural += Backend::MeasureAdvance(Font, Character);
        // The box spaces a fitted line's letters evenly, after each of them, as the page's letter spacing does.
        const double Spacing = (Line.Width - Natural) / static_cast<double>(Line.Text.size());
        Web::val Span = Web::Make("span", "line", Element);
        Web::SetText(Span, Utf8(Line.Text));
        if (Gap)
            Web::SetText(Web::Make("span", "gap", Span), " ");
        Web::val Style = Span["style"];
        // The line's element is as wide as the box lays the line out; the page's own drawing of its text is held to
        // it by the tests.
        Style.set("left", Pixels(Line.Left));
        Style.set("width", Pixels(Line.Width));
        Style.set("top", Pixels(Line.Top + Shift));
        Style.set("lineHeight", std::to_string(Box.LineHeight) + "px");
        if (std::abs(Spacing) > 1e-6)
            Style.set("letterSpacing", Pixels(Spacing));
    }
}

void TLabelPeer::Place()
{
    Changed(TLabelChange::Box);
}

void TLabelPeer::SetFont()
{
    Web::ApplyFont(Element(), Label_.Font());
    Changed(TLabelChange::Box);
}

void TLabelPeer::SetColor()
{
    Element()["style"].set("backgroundColor",
                           Label_.Transparent() ? std::string("transparent") : Web::Css(Label_.Color()));
}

// Push buttons.

TButtonPeer::TButtonPeer(TButton& Button) : TControlPeer(Button, "button", "button"), Button_(Button) {}

void TButtonPeer::SetCaption()
{
    Web::SetMnemonicText(Element(), Button_.Caption());
}

TPeerPtr<TControlPeer> Backend::MakeButton(TButton& Button)
{
    return TPeerPtr<TControlPeer>(new TButtonPeer(Button));
}

void Backend::CaptionChanged(TButton& Button)
{
    static_cast<TButtonPeer&>(Button.Peer()).SetCaption();
}

// Pictures, drawn unscaled from the top-left corner and clipped at the control's edges.

TImagePeer::TImagePeer(TImage& Image) : TControlPeer(Image, "div", "image"), Image_(Image) {}

void TImagePeer::SetPicture()
{
    Web::val Box = Element();
    Box.set("textContent", std::string());
    if (Image_.Picture().IsNull())
        return;
    Web::val Picture = Web::Make("img", "", Box);
    Picture.set("alt", std::string());
    Picture.set("draggable", false);
    Picture.set("src", Web::PictureUrl(Image_.Picture()));
}

TPeerPtr<TControlPeer> Backend::MakeImage(TImage& Image)
{
    return TPeerPtr<TControlPeer>(new TImagePeer(Image));
}

void Backend::PictureChanged(TImage& Image)
{
    static_cast<TImagePeer&>(Image.Peer()).SetPicture();
}

// The main menu: a bar of entries, each entry with a list of its own items, which page.js opens and closes.

TMenuPeer::TMenuPeer(TMainMenu& Menu) : Menu_(Menu)
{
    Bar_ = Web::val::global("document").call<Web::val>("createElement", std::string("ul"));
    Bar_.set("className", std::string("bar"));
    Bar_.call<void>("setAttribute", std::string("role"), std::string("menubar"));
    Web::PageScript().call<void>("menuBar", Bar_);
    Dismiss_ = Web::Listen(Bar_, "dismiss", [this](const Web::TEvent&) {
        if (!WebReports::Ending())
            WebReports::MenuDismissed(Menu_);
        return false;
    });
}

TMenuPeer::~TMenuPeer()
{
    Web::Forget(Dismiss_);
    Bar_.call<void>("remove");
}

TPeerPtr<TMenuPeer> Backend::MakeMenu(TMainMenu& Menu)
{
    return TPeerPtr<TMenuPeer>(new TMenuPeer(Menu));
}

TMenuItemPeer::TMenuItemPeer(TMenuItem& Item) : Item_(Item)
{
    const Web::val Document = Web::val::global("document");
    Entry_ = Document.call<Web::val>("createElement", std::string("li"));
    Entry_.set("className", std::string("item"));
    Entry_.call<void>("setAttribute", std::string("role"), std::string("menuitem"));
    List_ = Document.call<Web::val>("createElement", std::string("ul"));
    List_.set("className", std::string("list"));
    List_.call<void>("setAttribute", std::string("role"), std::string("menu"));
    List_.set("hidden", true);
    // The page reports a press of the entry, and the pointer coming onto it; the window system decides what follows.
    Click_ = Web::Listen(Entry_, "choose", [this](const Web::TEvent&) {
        if (!WebReports::Ending())
            WebReports::MenuPressed(Item_);
        return true;
    });
    Hover_ = Web::Listen(Entry_, "mouseenter", [this](const Web::TEvent&) {
        if (!WebReports::Ending())
            WebReports::MenuHovered(Item_);
        return false;
    });
}

TMenuItemPeer::~TMenuItemPeer()
{
    Web::Forget(Click_);
    Web::Forget(Hover_);
    Entry_.call<void>("remove");
}

void TMenuItemPeer::SetCaption()
{
    const bool Separator = Item_.Caption() == "-";
    Entry_["classList"].call<void>("toggle", std::string("separator"), Separator);
    Entry_.call<void>("setAttribute", std::string("role"), std::string(Separator ? "separator" : "menuitem"));
    // The entry's text, then its list, if it has items.
    Web::val Label = Entry_["firstElementChild"];
    if (Label.isNull() || Label["className"].as<std::string>() != "text") {
        Label = Web::val::global("document").call<Web::val>("createElement", std::string("span"));
        Label.set("className", std::string("text"));
        Entry_.call<void>("prepend", Label);
    }
    if (Separator)
        Label.set("textContent", std::string());
    else
        Web::SetMnemonicText(Label, Item_.Caption());
}

void TMenuItemPeer::SetVisible()
{
    Web::Show(Entry_, Item_.Visible());
}

TPeerPtr<TMenuItemPeer> Backend::MakeMenuItem(TMenuItem& Item)
{
    return TPeerPtr<TMenuItemPeer>(new TMenuItemPeer(Item));
}

void Backend::ItemAdded(TMainMenu& Bar, TMenuItem& Item)
{
    Bar.Peer().Bar().call<void>("appendChild", Item.Peer().Entry());
}

void Backend::ItemAdded(TMenuItem& Parent, TMenuItem& Item)
{
    Web::val List = Parent.Peer().List();
    if (List["parentNode"].isNull()) {
        Parent.Peer().Entry().call<void>("appendChild", List);
        Parent.Peer().Entry()["classList"].call<void>("add", std::string("opens"));
        Parent.Peer().Entry().call<void>("setAttribute", std::string("aria-haspopup"), std::string("true"));
    }
    List.call<void>("appendChild", Item.Peer().Entry());
}

void Backend::CaptionChanged(TMenuItem& Item)
{
    Item.Peer().SetCaption();
}

void Backend::VisibleChanged(TMenuItem& Item)
{
    Item.Peer().SetVisible();
}
