#include "core/Quiz.h"

#include "core/BonusRemarks.h"
#include "core/QuestionCatalogue.h"

std::string_view TQuiz::Start() const
{
    return TQuestionCatalogue::EntryAt(Position_).Text;
}

// At the end entry nothing is left to answer, and the last question's bonus has been offered
// already, so the end outcome comes back unchanged and without a bonus.
TAnswerOutcome TQuiz::AnswerYes()
{
    if (Position_ == TQuestionCatalogue::EndPosition)
        return OutcomeHere(false);
    Score_ += TQuestionCatalogue::EntryAt(Position_).Weight;
    ++Position_;
    return OutcomeHere(IsBonusPosition(Position_));
}

TAnswerOutcome TQuiz::AnswerNo()
{
    if (Position_ < TQuestionCatalogue::EndPosition)
        ++Position_;
    return OutcomeHere(false);
}

TAnswerOutcome TQuiz::OutcomeHere(bool BonusDue) const
{
    return TAnswerOutcome{
        .Text = TQuestionCatalogue::EntryAt(Position_).Text,
        .QuizOver = Position_ == TQuestionCatalogue::EndPosition,
        .BonusDue = BonusDue,
    };
}

void TQuiz::ClaimBonus()
{
    Score_ += BonusPoints;
}

void TQuiz::AcknowledgeResult()
{
    Finished_ = true;
}

// A position is a bonus position because a remark follows up the question before it; the remarks' table is
// the one list of them, so the bonus window never opens without a remark to show.
bool TQuiz::IsBonusPosition(std::int32_t Position)
{
    return TBonusRemarks::RemarkFor(Position).has_value();
}
