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

TLabelPeer& PeerOf(const TLabel& Label)
{
    return static_cast<TLabelPeer&>(Label.Peer());
}

// Where a word may end a line: after a space.
std::vector<std::string> Words(std::string_view Text)
{
    std::vector<std::string> List;
    std::size_t Start = 0;
    while (Start < Text.size()) {
        std::size_t End = Text.find(' ', Start);
        while (End != std::string_view::npos && End + 1 < Text.size() && Text[End + 1] == ' ')
            ++End;
        End = End == std::string_view::npos ? Text.size() : End + 1;
        List.emplace_back(Text.substr(Start, End - Start));
        Start = End;
    }
    return List;
}

std::string WithoutTrailingSpaces(std::string Text)
{
    while (!Text.empty() && Text.back() == ' ')
        Text.pop_back();
    return Text;
}

int WidthOf(const TFont& Font, std::string_view Text)
{
    return static_cast<int>(std::ceil(Web::TextWidth(Font, Text) - 0.01));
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

TPoint Backend::Position(const TControl& Control)
{
    return Control.DesignedBounds().TopLeft();
}

TRect Backend::Bounds(const TControl& Control)
{
    return Control.Peer().Bounds();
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

// Labels: a box that clips, and its lines of text in it, each an element of its own at its place, so that the
// lines break where the layer breaks them rather than where the page would.

TLabelPeer::TLabelPeer(TLabel& Label) : TControlPeer(Label, "div", "label"), Label_(Label) {}

std::vector<TLabelPeer::TLine> TLabelPeer::BreakLines(int Width) const
{
    const TFont& Font = Label_.Font();
    std::vector<TLine> Lines;
    if (!Label_.WordWrap()) {
        Lines.push_back({Label_.Caption(), WidthOf(Font, Label_.Caption())});
        return Lines;
    }
    // As many words on each line as fit in the width; a word wider than that stands on a line of its own. The
    // spaces where a line breaks take no room; they stay in the line's text, which is read as one with the next.
    std::string Line;
    for (const std::string& Word : Words(Label_.Caption())) {
        const std::string Longer = Line + Word;
        if (!Line.empty() && WidthOf(Font, WithoutTrailingSpaces(Longer)) > Width) {
            Lines.push_back({Line, WidthOf(Font, WithoutTrailingSpaces(Line))});
            Line = Word;
        } else {
            Line = Longer;
        }
    }
    Lines.push_back({Line, WidthOf(Font, WithoutTrailingSpaces(Line))});
    return Lines;
}

void TLabelPeer::Relayout()
{
    Due_ = false;
    const TRect Designed = Label_.DesignedBounds();
    const TFont& Font = Label_.Font();
    const int LineHeight = Web::LineHeight(Font);
    const std::vector<TLine> Lines = BreakLines(Designed.Width());
    int Widest = 0;
    for (const TLine& Line : Lines)
        Widest = std::max(Widest, Line.Width);
    // An auto-sized line with the caption it was designed with is as wide as it was designed: the designer's
    // text engine rounded each letter's advance otherwise, and the few pixels that adds up to over a line go to
    // the spacing between the letters. Another caption (a score) keeps the letters' own spacing.
    double Spacing = 0;
    if (Label_.AutoSize() && !Label_.WordWrap() && Design_ && Label_.Caption() == Design_->Caption &&
        Lines.size() == 1) {
        std::size_t Letters = 0;
        for (const char C : Label_.Caption())
            Letters += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
        if (Letters > 0)
            Spacing = static_cast<double>(Design_->Width - Widest) / static_cast<double>(Letters);
        Widest = Design_->Width;
    }
    const int TextHeight = LineHeight * static_cast<int>(Lines.size());
    Box_ = Label_.AutoSize() ? ::Bounds(Designed.Left, Designed.Top, Widest, TextHeight) : Designed;
    const int BoxWidth = Box_.Width();
    const auto Offset = [&](int Width) {
        return Label_.Alignment() == taCenter         ? (BoxWidth - Width) / 2
               : Label_.Alignment() == taRightJustify ? BoxWidth - Width
                                                      : 0;
    };
    Text_ = ::Bounds(Offset(Widest), 0, Widest, TextHeight);

    Web::val Box = Element();
    Web::Place(Box, Box_);
    Box.set("textContent", std::string());
    int Top = 0;
    for (const TLine& Line : Lines) {
        Web::val Element = Web::Make("span", "line", Box);
        Web::SetText(Element, Line.Text);
        if (Spacing != 0)
            Element["style"].set("letterSpacing", std::to_string(Spacing) + "px");
        Web::PlaceAt(Element, Offset(Line.Width), Top);
        Top += LineHeight;
    }
}

TRect TLabelPeer::Bounds()
{
    if (Due_)
        Relayout();
    return Box_;
}

TRect TLabelPeer::TextBounds()
{
    if (Due_)
        Relayout();
    return Text_;
}

void TLabelPeer::Place()
{
    Due_ = true;
    if (!Label_.Loading())
        Relayout();
}

void TLabelPeer::Designed()
{
    Design_ = TDesign{Label_.Caption(), Label_.DesignedBounds().Width()};
    Place();
}

void TLabelPeer::SetFont()
{
    Web::ApplyFont(Element(), Label_.Font());
    Place();
}

void TLabelPeer::SetColor()
{
    Element()["style"].set("backgroundColor",
                           Label_.Transparent() ? std::string("transparent") : Web::Css(Label_.Color()));
}

TLabel::TLabel(TForm& Form) : TControl(Form)
{
    SetPeer(TPeerPtr<TControlPeer>(new TLabelPeer(*this)));
    PeerOf(*this).SetColor();
}

void TLabel::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    PeerOf(*this).Place();
}

void TLabel::SetAlignment(TAlignment Alignment)
{
    Alignment_ = Alignment;
    PeerOf(*this).Place();
}

void TLabel::SetAutoSize(bool AutoSize)
{
    AutoSize_ = AutoSize;
    PeerOf(*this).Place();
}

void TLabel::SetWordWrap(bool WordWrap)
{
    WordWrap_ = WordWrap;
    PeerOf(*this).Place();
}

void TLabel::SetTransparent(bool Transparent)
{
    Transparent_ = Transparent;
    PeerOf(*this).SetColor();
}

void TLabel::SetColor(const TColor& Color)
{
    Color_ = Color;
    ParentColor_ = false;
    PeerOf(*this).SetColor();
}

void TLabel::SetParentColor(bool ParentColor)
{
    ParentColor_ = ParentColor;
    PeerOf(*this).SetColor();
}

void TLabel::FontChanged() {}

void TLabel::DesignLoaded()
{
    PeerOf(*this).Designed();
}

void TLabel::BoundsChanged()
{
    PeerOf(*this).Place();
}

TRect TLabel::TextBounds() const
{
    return PeerOf(*this).TextBounds();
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
}

TMenuPeer::~TMenuPeer()
{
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
    Click_ = Web::Listen(Entry_, "choose", [this](const Web::TEvent&) {
        if (!WebReports::Ending())
            BackendEvents::Chosen(Item_);
        return true;
    });
}

TMenuItemPeer::~TMenuItemPeer()
{
    Web::Forget(Click_);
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
