// The result window: the score and its verdict, and the "Ok" that acknowledges them.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Published.h"

class TForm4 : public TForm {
public:
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;

    explicit TForm4(TComponent* Owner);

    void Button1Click(TObject* Sender);
    void FormActivate(TObject* Sender);

    static const TPublished& Published();
};

extern TForm4* Form4;
