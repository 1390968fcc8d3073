// Every text of the program in the room its window gives it: inside its control, the control inside the window,
// no control over another, whatever face the system has for the fonts the layouts name. The suite also runs with
// only the DejaVu faces installed, where every face is a fallback of wider letters.
#include "tests/inprocess/ui/TestProgram.h"

#include "core/BonusRemarks.h"
#include "core/QuestionCatalogue.h"
#include "core/VerdictScale.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace KvirbelTest;

class TextFitTest : public testing::TestWithParam<std::string_view> {
protected:
    static void SetUpTestSuite() { CreateWindows(); }
};

std::string NameOf(const TControl& Control)
{
    return Describe(&WidgetOf(Control)) + " '" +
           (dynamic_cast<const TLabel*>(&Control)    ? dynamic_cast<const TLabel&>(Control).Caption()
            : dynamic_cast<const TButton*>(&Control) ? dynamic_cast<const TButton&>(Control).Caption()
                                                     : std::string()) +
           "'";
}

// The room a button's caption is drawn in, and the width of the caption as drawn.
int CaptionRoom(TButton& Control)
{
    QPushButton& Button = WidgetOf(Control);
    QStyleOptionButton Option;
    Option.initFrom(&Button);
    Option.text = Button.text();
    return Button.style()->subElementRect(QStyle::SE_PushButtonContents, &Option, &Button).width();
}

int CaptionWidth(const TButton& Button)
{
    return QFontMetrics(WidgetOf(Button).font())
        .horizontalAdvance(QString::fromStdString(Button.Caption()).remove('&'));
}

void ExpectTextInside(const TLabel& Label)
{
    const QRect Bounds = ToQRect(Label.TextBounds());
    EXPECT_TRUE(QRect(QPoint(0, 0), WidgetOf(Label).size()).contains(Bounds))
        << NameOf(Label) << ": text " << Bounds.width() << " by " << Bounds.height() << " in " << Label.Width()
        << " by " << Label.Height();
}

// The window as it is on the screen: its controls that are visible, none of them over another (the picture
// behind them aside), each inside the client area and its text inside it.
TEST_P(TextFitTest, EveryTextHasItsRoom)
{
    TForm* Form = WindowNamed(GetParam());
    ASSERT_NE(Form, nullptr);
    Application->Dispatch([Form](TObject*) { Form->Show(); }, Application);
    ASSERT_TRUE(WidgetOf(*Form).isVisible());

    std::vector<TControl*> Shown;
    for (QWidget* Widget : ClientOf(*Form).findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* Control = ControlOf(Widget); Control && Widget->isVisible() && !dynamic_cast<TImage*>(Control))
            Shown.push_back(Control);
    ASSERT_FALSE(Shown.empty());

    const QRect Client = ClientOf(*Form).rect();
    for (std::size_t I = 0; I < Shown.size(); ++I) {
        TControl& Control = *Shown[I];
        EXPECT_TRUE(Client.contains(ToQRect(Control.BoundsRect()))) << NameOf(Control) << " lies inside the window";
        for (std::size_t J = I + 1; J < Shown.size(); ++J)
            EXPECT_FALSE(ToQRect(Control.BoundsRect()).intersects(ToQRect(Shown[J]->BoundsRect())))
                << NameOf(Control) << " and " << NameOf(*Shown[J]) << " overlap";
        if (auto* Label = dynamic_cast<TLabel*>(&Control))
            ExpectTextInside(*Label);
        if (auto* Button = dynamic_cast<TButton*>(&Control)) {
            EXPECT_LE(CaptionWidth(*Button), CaptionRoom(*Button)) << NameOf(Control) << "'s caption is clipped";
        }
    }
    Application->Dispatch([Form](TObject*) { Form->Close(); }, Application);
}

std::vector<std::string_view> ProgramWindows()
{
    std::vector<std::string_view> Names;
    for (const TWindowClass& Class : WindowClasses())
        Names.push_back(Class.Name);
    return Names;
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitTest, testing::ValuesIn(ProgramWindows()),
                         [](const testing::TestParamInfo<std::string_view>& Info) { return std::string(Info.param); });

// The texts that the boxes of a fixed size take in turn: every question, remark and verdict fits its box.
TEST(RunTimeTextTest, FitsItsBox)
{
    CreateWindows();
    const std::string Kept[] = {Form1->Label1->Caption(), Form5->Label2->Caption(), Form4->Label2->Caption()};
    for (std::int32_t Position = 0; Position < TQuestionCatalogue::QuestionCount; ++Position) {
        Form1->Label1->SetCaption(TQuestionCatalogue::EntryAt(Position).Text);
        ExpectTextInside(*Form1->Label1);
        if (const auto Remark = TBonusRemarks::RemarkFor(Position)) {
            Form5->Label2->SetCaption(*Remark);
            ExpectTextInside(*Form5->Label2);
        }
    }
    std::set<std::string_view> Verdicts;
    for (std::int32_t Score = -10; Score <= 400; ++Score)
        Verdicts.insert(TVerdictScale::VerdictFor(Score));
    for (const std::string_view Verdict : Verdicts) {
        Form4->Label2->SetCaption(Verdict);
        ExpectTextInside(*Form4->Label2);
    }
    Form1->Label1->SetCaption(Kept[0]);
    Form5->Label2->SetCaption(Kept[1]);
    Form4->Label2->SetCaption(Kept[2]);
}

} // namespace
