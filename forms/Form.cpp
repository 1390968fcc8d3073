// What a window keeps and decides itself, the same on every platform.
#include "forms/Form.h"

#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/EventTrace.h"

#include <algorithm>
#include <utility>

// Backend::MakeWindow runs while this object is still being built: the fields declared before
// Peer_ have their defaults, but Owned_ does not exist yet, so the backend must not add or look up
// components here.
TForm::TForm(TComponent*) : Peer_(Backend::MakeWindow(*this)) {}

TForm::~TForm() = default;

void TForm::Show()
{
    if (EventTraceEnabled())
        TraceEvent("show " + Name());
    if (Host_)
        Host_->Show(this);
}

void TForm::Close()
{
    if (EventTraceEnabled())
        TraceEvent("close " + Name());
    // A window without a host neither hides nor ends the loop.
    if (!Host_)
        return;
    if (this == Host_->MainForm())
        Backend::EndLoop();
    else
        Host_->Hide(this);
}

// RemoveComponent, which takes the component off the list, also touches TabOrder_ and Menu_.
// Owned_ is the last field and so destroyed first, while those two still exist.
TForm::TOwned::~TOwned()
{
    // Each component leaves the list as it is destroyed.
    while (!List.empty())
        delete List.back();
}

TComponent* TForm::FindComponent(std::string_view Name) const
{
    const auto& List = Components();
    const auto It = std::find_if(List.begin(), List.end(),
                                 [Name](const TComponent* Component) { return Component->Name() == Name; });
    return It == List.end() ? nullptr : *It;
}

void TForm::InsertComponent(TComponent* Component)
{
    Owned_.List.push_back(Component);
}

// Forgets every pointer the window keeps to the component, comparing addresses only, since the
// component may be half destroyed. The backend is not told.
void TForm::RemoveComponent(TComponent* Component) noexcept
{
    std::erase(Owned_.List, Component);
    std::erase(TabOrder_, Component);
    if (Component == Menu_)
        Menu_ = nullptr;
}

void TForm::SetBorderStyle(TBorderStyle Style)
{
    BorderStyle_ = Style;
}

void TForm::SetBorderIcons(TBorderIcons Icons)
{
    BorderIcons_ = Icons;
}

// The setter called last decides, for both dimensions, which size is the designed one, so width
// and height have to be given in the same kind.
void TForm::SetClientWidth(int Width)
{
    ClientWidth_ = Width;
    OuterSizeDesigned_ = false;
}

void TForm::SetClientHeight(int Height)
{
    ClientHeight_ = Height;
    OuterSizeDesigned_ = false;
}

void TForm::SetWidth(int Width)
{
    Width_ = Width;
    OuterSizeDesigned_ = true;
}

void TForm::SetHeight(int Height)
{
    Height_ = Height;
    OuterSizeDesigned_ = true;
}

std::optional<TSize> TForm::DesignedOuterSize() const
{
    if (!OuterSizeDesigned_)
        return std::nullopt;
    return TSize{Width_, Height_};
}

std::optional<TSize> TForm::DesignedClientSize() const
{
    if (OuterSizeDesigned_)
        return std::nullopt;
    return TSize{ClientWidth_, ClientHeight_};
}

void TForm::SetFont(const TFont& Font)
{
    Font_ = Font;
    // Setting ParentFont again hands on the new font, so Font_ has to be stored first.
    for (TComponent* Component : Components())
        if (auto* Control = dynamic_cast<TControl*>(Component); Control && Control->ParentFont())
            Control->SetParentFont(true);
}

void TForm::SetCaption(const std::string& Caption)
{
    Caption_ = Caption;
    Backend::CaptionChanged(*this);
}

void TForm::SetLeft(int Left)
{
    Left_ = Left;
    // Before ApplyDesign the place is only stored.
    if (Designed_)
        Backend::PlaceChanged(*this);
}

void TForm::SetTop(int Top)
{
    Top_ = Top;
    if (Designed_)
        Backend::PlaceChanged(*this);
}

void TForm::SetColor(const TColor& Color)
{
    Color_ = Color;
    Backend::ColorChanged(*this);
}

void TForm::SetFormIcon(const TPicture& Icon)
{
    Icon_ = Icon;
    Backend::IconChanged(*this);
}

void TForm::SetMenu(TMainMenu* Menu)
{
    if (Menu == Menu_)
        return;
    // Menu_ already holds the new menu when the backend is called; the old one is passed beside
    // it, and either may be null.
    TMainMenu* Old = std::exchange(Menu_, Menu);
    Backend::MenuChanged(*this, Old);
}

void TForm::SetTabOrder(std::vector<TControl*> Controls)
{
    TabOrder_ = std::move(Controls);
    Backend::TabOrderChanged(*this);
}

void TForm::ApplyDesign()
{
    Backend::ApplyDesign(*this);
    // Set last, so that a place set while the backend applies the design is stored without another
    // PlaceChanged.
    Designed_ = true;
}
