// What the common part does with what a backend reports.
#include "forms/BackendEvents.h"

#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Dispatch.h"
#include "forms/Form.h"

#include <algorithm>
#include <vector>

void BackendEvents::Clicked(TControl& Control)
{
    Control.Click();
}

void BackendEvents::ArrowPressed(TForm& Form, const TControl* From, TArrowKey Key)
{
    TFormHost* Host = Form.Host();
    if (Host && Host->Ending())
        return;
    const std::vector<TControl*>& Order = Form.TabOrder();
    const auto Found = std::find(Order.begin(), Order.end(), From);
    // The layer's controls have no Enabled of their own: every visible one can take the focus.
    const int Target = StepFocus(
        static_cast<int>(Order.size()), Found == Order.end() ? NoFocusPlace : static_cast<int>(Found - Order.begin()),
        MovesBack(Key), [&Order](int Place) { return Order[static_cast<std::size_t>(Place)]->Visible(); });
    if (Target != NoFocusPlace)
        Backend::Focus(*Order[static_cast<std::size_t>(Target)]);
}

void BackendEvents::Chosen(TMenuItem& Item)
{
    Item.Click();
}

void BackendEvents::CloseRequested(TForm& Form)
{
    TFormHost* Host = Form.Host();
    if (!Host || Host->Ending())
        return;
    if (&Form == Host->MainForm())
        Form.Close();
    else
        Dispatch([Host, &Form](TObject*) { Host->Hide(&Form); }, &Form);
}

void BackendEvents::StateChanged(TForm& Form)
{
    if (TFormHost* Host = Form.Host())
        Host->StateChanged(&Form);
}

void BackendEvents::Activated(TForm& Form)
{
    TFormHost* Host = Form.Host();
    if (Form.OnActivate && !(Host && Host->Ending()))
        Dispatch(Form.OnActivate, &Form);
}
