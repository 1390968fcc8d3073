#include "core/Quiz.h"

#include "core/QuestionCatalogue.h"

#include <algorithm>
#include <array>

namespace {

// Each is one past the question whose follow-up it offers: a Yes to the question at 8 reaches 9.
constexpr std::array<std::int32_t, 10> BonusPositions{9, 14, 18, 26, 27, 31, 32, 51, 52, 54};

} // namespace

std::string_view TQuiz::Start() const
{
    return TQuestionCatalogue::EntryAt(FPosition).Text;
}

// At the end entry nothing is left to answer, and the last question's bonus has been offered
// already, so the end outcome comes back unchanged and without a bonus.
TAnswerOutcome TQuiz::AnswerYes()
{
    if (FPosition == TQuestionCatalogue::EndPosition)
        return OutcomeHere(false);
    FScore += TQuestionCatalogue::EntryAt(FPosition).Weight;
    ++FPosition;
    return OutcomeHere(IsBonusPosition(FPosition));
}

TAnswerOutcome TQuiz::AnswerNo()
{
    if (FPosition < TQuestionCatalogue::EndPosition)
        ++FPosition;
    return OutcomeHere(false);
}

TAnswerOutcome TQuiz::OutcomeHere(bool BonusDue) const
{
    return TAnswerOutcome{
        .Text = TQuestionCatalogue::EntryAt(FPosition).Text,
        .QuizOver = FPosition == TQuestionCatalogue::EndPosition,
        .BonusDue = BonusDue,
    };
}

void TQuiz::ClaimBonus()
{
    FScore += BonusPoints;
}

void TQuiz::AcknowledgeResult()
{
    FFinished = true;
}

bool TQuiz::IsBonusPosition(std::int32_t Position)
{
    return std::ranges::find(BonusPositions, Position) != BonusPositions.end();
}
