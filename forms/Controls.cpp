// What the controls keep and decide themselves, the same on every platform.
#include "forms/Controls.h"

#include "forms/Backend.h"
#include "forms/Dispatch.h"
#include "forms/Form.h"

#include <vector>

// Ties controls and menus to their window's component list, which they leave on destruction, and
// funnels property changes into shared paths. The single-edge setters end in SetBounds, which
// stores the rectangle before BoundsChanged runs; both font setters go through ApplyFont, and
// clicks through Dispatch.
TControl::TControl(TForm& Form) : Form_(Form)
{
    Form.InsertComponent(this);
}

TControl::~TControl()
{
    Form_.RemoveComponent(this);
}

int TControl::Left() const
{
    return Bounds_.Left;
}

int TControl::Top() const
{
    return Bounds_.Top;
}

int TControl::Width() const
{
    return Extent().Width;
}

int TControl::Height() const
{
    return Extent().Height;
}

TRect TControl::BoundsRect() const
{
    const TSize Size = Extent();
    return Bounds(Bounds_.Left, Bounds_.Top, Size.Width, Size.Height);
}

void TControl::SetLeft(int Left)
{
    SetBounds(Left, Bounds_.Top, Bounds_.Width(), Bounds_.Height());
}

void TControl::SetTop(int Top)
{
    SetBounds(Bounds_.Left, Top, Bounds_.Width(), Bounds_.Height());
}

void TControl::SetWidth(int Width)
{
    SetBounds(Bounds_.Left, Bounds_.Top, Width, Bounds_.Height());
}

void TControl::SetHeight(int Height)
{
    SetBounds(Bounds_.Left, Bounds_.Top, Bounds_.Width(), Height);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    Bounds_ = Bounds(Left, Top, Width, Height);
    BoundsChanged();
}

void TControl::SetBoundsGiven()
{
    Backend::BoundsGiven(*this);
}

void TControl::BoundsChanged()
{
    Backend::BoundsChanged(*this);
}

void TControl::SetVisible(bool Visible)
{
    Visible_ = Visible;
    Backend::VisibleChanged(*this);
}

void TControl::SetFont(const TFont& Font)
{
    ParentFont_ = false;
    ApplyFont(Font);
}

void TControl::SetParentFont(bool ParentFont)
{
    ParentFont_ = ParentFont;
    // Switching it off leaves the font last applied in place; only switching it on applies the
    // window's.
    if (ParentFont)
        ApplyFont(Form_.Font());
}

void TControl::ApplyFont(const TFont& Font)
{
    Font_ = Font;
    Backend::FontChanged(*this);
    FontChanged();
}

void TControl::Click()
{
    if (OnClick)
        Dispatch(OnClick, this);
}

TLabel::TLabel(TForm& Form) : TControl(Form)
{
    SetPeer(Backend::MakeLabel(*this));
}

TLabel::~TLabel()
{
    ReleasePeer();
}

TButton::TButton(TForm& Form) : TControl(Form)
{
    SetPeer(Backend::MakeButton(*this));
}

void TButton::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    Backend::CaptionChanged(*this);
}

TButton::~TButton()
{
    ReleasePeer();
}

TImage::TImage(TForm& Form) : TControl(Form)
{
    SetPeer(Backend::MakeImage(*this));
}

void TImage::SetPicture(const TPicture& Picture)
{
    Picture_ = Picture;
    Backend::PictureChanged(*this);
}

TImage::~TImage()
{
    ReleasePeer();
}

TColor TLabel::Color() const
{
    return ParentColor_ ? Form().Color() : Color_;
}

TMainMenu::TMainMenu(TForm& Form) : Form_(Form), Peer_(Backend::MakeMenu(*this))
{
    Form.InsertComponent(this);
}

void TMainMenu::Add(TMenuItem* Item)
{
    Items_.push_back(Item);
    Backend::ItemAdded(*this, *Item);
}

TMenuItem::TMenuItem(TMainMenu& Bar) : Bar_(Bar), Peer_(Backend::MakeMenuItem(*this))
{
    Bar.Form().InsertComponent(this);
}

void TMenuItem::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    Backend::CaptionChanged(*this);
}

void TMenuItem::SetVisible(bool Visible)
{
    Visible_ = Visible;
    Backend::VisibleChanged(*this);
}

void TMenuItem::Add(TMenuItem* Item)
{
    Items_.push_back(Item);
    Backend::ItemAdded(*this, *Item);
}

void TMenuItem::Click()
{
    if (OnClick)
        Dispatch(OnClick, this);
}

TMainMenu::~TMainMenu()
{
    // Each item leaves the bar as it is destroyed.
    while (!Items_.empty())
        delete Items_.back();
    Form_.RemoveComponent(this);
}

TMenuItem::~TMenuItem()
{
    // The loop ends because each child's destructor finds this item among the window's components
    // and erases itself from Items_, so RemoveComponent has to come last.
    while (!Items_.empty())
        delete Items_.back();
    std::erase(Bar_.Items_, this);
    // An item keeps no pointer to its parent, so the window's menu items are searched for it.
    for (TComponent* Component : Bar_.Form().Components())
        if (auto* Parent = dynamic_cast<TMenuItem*>(Component); Parent && Parent != this)
            std::erase(Parent->Items_, this);
    Bar_.Form().RemoveComponent(this);
}

namespace {

// The font's metrics as the backend measures them, for the label's text box.
class TFontMeasure final : public TTextMeasure {
public:
    explicit TFontMeasure(const TFont& Font) : Font_(Font) {}
    TFaceMetrics Face() const override { return Backend::MeasureFace(Font_); }
    double Advance(char32_t Character) const override { return Backend::MeasureAdvance(Font_, Character); }

private:
    const TFont& Font_;
};

bool Blank(std::string_view Text)
{
    return Text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

void TLabel::Changed(TLabelChange What)
{
    if (What != TLabelChange::Look)
        Box_.reset();
    Backend::LabelChanged(*this, What);
}

void TLabel::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    Changed(TLabelChange::Caption);
}

void TLabel::SetAlignment(TAlignment Alignment)
{
    Alignment_ = Alignment;
    Changed(TLabelChange::Box);
}

void TLabel::SetAutoSize(bool AutoSize)
{
    AutoSize_ = AutoSize;
    Changed(TLabelChange::Box);
}

void TLabel::SetWordWrap(bool WordWrap)
{
    WordWrap_ = WordWrap;
    Changed(TLabelChange::Box);
}

void TLabel::SetTransparent(bool Transparent)
{
    Transparent_ = Transparent;
    Changed(TLabelChange::Look);
}

void TLabel::SetColor(const TColor& Color)
{
    Color_ = Color;
    ParentColor_ = false;
    Changed(TLabelChange::Look);
}

void TLabel::SetParentColor(bool ParentColor)
{
    ParentColor_ = ParentColor;
    Changed(TLabelChange::Look);
}

void TLabel::FontChanged()
{
    Changed(TLabelChange::Box);
}

void TLabel::BoundsChanged()
{
    Changed(TLabelChange::Box);
}

void TLabel::DesignLoaded()
{
    // The peer was told of each property as it came, and lays the text out when it is first needed.
    DesignedCaption_ = Caption_;
    Box_.reset();
}

TSize TLabel::Extent() const
{
    return AutoSize_ ? TextBox().Size : DesignedBounds().Size();
}

const TTextBox& TLabel::TextBox() const
{
    if (!Box_) {
        const TRect& Designed = DesignedBounds();
        TTextRule Rule;
        Rule.Width = Designed.Width();
        Rule.Height = Designed.Height();
        Rule.Alignment = Alignment_;
        Rule.AutoSize = AutoSize_;
        Rule.WordWrap = WordWrap_;
        if (AutoSize_ && !WordWrap_ && !Blank(DesignedCaption_) && Caption_ == DesignedCaption_)
            Rule.FitWidth = Designed.Width();
        Box_ = LayOutText(Caption_, TFontMeasure(Font()), Rule);
    }
    return *Box_;
}
