// What the common part does with what a backend reports.
#include "forms/BackendEvents.h"

#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Dispatch.h"
#include "forms/Form.h"

void BackendEvents::Clicked(TControl& Control)
{
    Control.Click();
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
