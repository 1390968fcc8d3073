// The main window: the questionnaire played one question at a time, its menu and its ways out.
#pragma once

#include "core/Quiz.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Published.h"

class TForm1 : public TForm {
public:
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* Help2 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* About1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Buttonn = nullptr;
    TButton* Buttoni = nullptr;
    TLabel* Label3 = nullptr;

    explicit TForm1(TComponent* Owner);

    void Exit1Click(TObject* Sender);
    void Help2Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void ButtoniClick(TObject* Sender);
    void ButtonnClick(TObject* Sender);
    void FormActivate(TObject* Sender);

    static const TPublished& Published();
};

extern TForm1* Form1;

// The one quiz of this run, shared by all five windows.
extern TQuiz Quiz;
