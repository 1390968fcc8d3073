// What the controls keep and decide themselves, the same on every platform.
#include "forms/Controls.h"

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

void TControl::Click()
{
    if (OnClick)
        Dispatch(OnClick, this);
}

TLabel::~TLabel()
{
    ReleasePeer();
}

TButton::~TButton()
{
    ReleasePeer();
}

TImage::~TImage()
{
    ReleasePeer();
}

TColor TLabel::Color() const
{
    return ParentColor_ ? Form().Color() : Color_;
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
