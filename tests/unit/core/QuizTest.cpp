/*
 * Drives the quiz through whole runs and single answers, and compares score, position, next text
 * and bonus offers with the designed questionnaire. An answer moves the position on by one and
 * reports what was reached, while a bonus is only offered by the answer and adds its points
 * through a separate ClaimBonus. Reaching the end position makes the quiz over, but it counts as
 * finished only after AcknowledgeResult.
 */
#include "core/QuestionCatalogue.h"
#include "core/Quiz.h"

#include "tests/DesignedQuestionnaire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TPositions = std::vector<std::int32_t>;

TPositions AllBonusPositions()
{
    TPositions Positions;
    for (const Designed::TBonus& Bonus : Designed::Bonuses)
        Positions.push_back(Bonus.Position);
    return Positions;
}

// A bonus belongs to the position reached, one past the question answered: the question at 8 leads
// to bonus position 9.
bool IsQuestionBeforeBonus(std::int32_t Position)
{
    return Designed::IsBonusPosition(Position + 1);
}

// Brings a fresh quiz to Position by answering No throughout, which scores nothing.
void AnswerNoUntil(TQuiz& Quiz, std::int32_t Position)
{
    // Position must not lie past the end position, because answers there no longer advance the
    // quiz and the loop would not end.
    while (Quiz.Position() < Position)
        Quiz.AnswerNo();
}

TEST(TQuizTest, StartsAtTheFirstQuestionAndChangesNothing)
{
    TQuiz Quiz;
    EXPECT_EQ(Quiz.Start(), Designed::Questions[0].Text);
    EXPECT_EQ(Quiz.Score(), 0);
    EXPECT_EQ(Quiz.Position(), 0);
    EXPECT_FALSE(Quiz.Finished());
}

// One way of answering the whole quiz, with the score and the bonus offers it should lead to.
struct TRun {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture; it receives the
    // position of the question being answered, not the one reached.
    bool (*SaysYes)(std::int32_t Position);
    bool ClaimsEveryBonusDue;
    std::int32_t FinalScore;
    TPositions BonusPositionsReached;
};

void PrintTo(const TRun& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TRunTest : public ::testing::TestWithParam<TRun> {};

// The runs separate the sources of points: AllYes claims nothing and so shows that an offer alone
// adds no score, while AllNo would claim any bonus offered, so its score of 0 also depends on none
// being offered.
const TRun Runs[] = {
    {"AllNo", [](std::int32_t) { return false; }, true, 0, {}},
    {"AllYes", [](std::int32_t) { return true; }, false, Designed::WeightOfAll, AllBonusPositions()},
    {"AllYesClaimingEveryBonus", [](std::int32_t) { return true; }, true, Designed::HighestScore, AllBonusPositions()},
    {"YesOnlyBeforeBonusesClaimingThem", IsQuestionBeforeBonus, true,
     Designed::WeightOfBonusQuestions() + Designed::AllBonuses, AllBonusPositions()},
    {"NoOnlyBeforeBonuses",
     [](std::int32_t P) { return !IsQuestionBeforeBonus(P); },
     true,
     Designed::WeightOfAll - Designed::WeightOfBonusQuestions(),
     {}},
};

TEST_P(TRunTest, ScoresAndOffersBonusesAlongTheWay)
{
    const TRun& Run = GetParam();
    TQuiz Quiz;
    Quiz.Start();
    TPositions BonusDueAt;
    // Starts non-empty so that the final check for an empty text passes only if the last answer
    // really delivered one.
    std::string_view LastText = "not answered";
    for (std::int32_t Asked = 0; Asked < TQuestionCatalogue::QuestionCount; ++Asked) {
        const TAnswerOutcome Outcome = Run.SaysYes(Asked) ? Quiz.AnswerYes() : Quiz.AnswerNo();
        const std::int32_t Reached = Asked + 1;
        // Stops the run at the first wrong position, since the later checks all take Reached as
        // the true position.
        ASSERT_EQ(Quiz.Position(), Reached);
        EXPECT_EQ(Outcome.Text, TQuestionCatalogue::EntryAt(Reached).Text) << "reaching " << Reached;
        EXPECT_EQ(Outcome.QuizOver, Reached == TQuestionCatalogue::EndPosition) << "reaching " << Reached;
        // Holds even after the last answer, when QuizOver is already true, because no result has
        // been acknowledged.
        EXPECT_FALSE(Quiz.Finished());
        if (Outcome.BonusDue) {
            BonusDueAt.push_back(Reached);
            if (Run.ClaimsEveryBonusDue)
                Quiz.ClaimBonus();
        }
        LastText = Outcome.Text;
    }
    EXPECT_TRUE(LastText.empty());
    EXPECT_EQ(Quiz.Score(), Run.FinalScore);
    // Compares order as well as content: offers are collected in ascending position, so a missing,
    // repeated or extra one fails.
    EXPECT_EQ(BonusDueAt, Run.BonusPositionsReached);
}

INSTANTIATE_TEST_SUITE_P(Quiz, TRunTest, ::testing::ValuesIn(Runs),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TQuizTest, YesToTheFirstQuestionAddsItsWeight)
{
    TQuiz Quiz;
    const TAnswerOutcome Outcome = Quiz.AnswerYes();
    EXPECT_EQ(Quiz.Score(), Designed::WeightOf(0, 0));
    EXPECT_EQ(Quiz.Position(), 1);
    EXPECT_EQ(Outcome.Text, TQuestionCatalogue::EntryAt(1).Text);
    EXPECT_FALSE(Outcome.QuizOver);
    EXPECT_FALSE(Outcome.BonusDue);
}

// The last question is also a bonus question, so the result and the bonus window open together.
TEST(TQuizTest, YesToTheLastQuestionEndsTheQuizWithABonus)
{
    TQuiz Quiz;
    AnswerNoUntil(Quiz, 53);
    const TAnswerOutcome Outcome = Quiz.AnswerYes();
    EXPECT_EQ(Quiz.Score(), Designed::WeightOf(53, 53));
    EXPECT_EQ(Quiz.Position(), TQuestionCatalogue::EndPosition);
    EXPECT_TRUE(Outcome.Text.empty());
    EXPECT_TRUE(Outcome.QuizOver);
    EXPECT_TRUE(Outcome.BonusDue);
    EXPECT_FALSE(Quiz.Finished());
}

TEST(TQuizTest, NoReachingABonusPositionOffersNoBonus)
{
    TQuiz Quiz;
    // Stops one question short, so that the No below is the answer that moves the quiz from 8 to
    // 9.
    AnswerNoUntil(Quiz, 8);
    const TAnswerOutcome Outcome = Quiz.AnswerNo();
    EXPECT_EQ(Quiz.Position(), 9);
    EXPECT_FALSE(Outcome.BonusDue);
}

// Claims need no offer beforehand: nothing has been answered here, yet two claims add up and the
// position stays at 0.
TEST(TQuizTest, EveryClaimAddsFivePoints)
{
    TQuiz Quiz;
    Quiz.ClaimBonus();
    Quiz.ClaimBonus();
    EXPECT_EQ(Quiz.Score(), 2 * Designed::BonusPoints);
    EXPECT_EQ(Quiz.Position(), 0);
}

// The bonus window may still be open when the quiz ends or the result has been acknowledged.
TEST(TQuizTest, ClaimAfterTheEndStillCounts)
{
    TQuiz Quiz;
    // Answering No all the way leaves the score at 0, so the sums below consist of claims alone.
    AnswerNoUntil(Quiz, TQuestionCatalogue::EndPosition);
    Quiz.ClaimBonus();
    EXPECT_EQ(Quiz.Score(), Designed::BonusPoints);
    Quiz.AcknowledgeResult();
    Quiz.ClaimBonus();
    EXPECT_EQ(Quiz.Score(), 2 * Designed::BonusPoints);
    EXPECT_TRUE(Quiz.Finished());
}

TEST(TQuizTest, AcknowledgingTwiceStaysFinished)
{
    TQuiz Quiz;
    AnswerNoUntil(Quiz, TQuestionCatalogue::EndPosition);
    EXPECT_FALSE(Quiz.Finished());
    Quiz.AcknowledgeResult();
    Quiz.AcknowledgeResult();
    EXPECT_TRUE(Quiz.Finished());
    EXPECT_EQ(Quiz.Position(), TQuestionCatalogue::EndPosition);
}

// Reached by a Yes so that the bonus of the last question has just been offered: answering
// again must not offer it a second time nor add the end entry's or any other weight.
TEST(TQuizTest, AnswersAtTheEndChangeNothing)
{
    TQuiz Quiz;
    AnswerNoUntil(Quiz, 53);
    ASSERT_TRUE(Quiz.AnswerYes().BonusDue);
    // Both answers are tried in turn on the same quiz. The position still is a bonus position
    // after the last question, so BonusDue has to depend on an answer having moved the quiz, not
    // on the position alone.
    for (const auto Answer : {&TQuiz::AnswerYes, &TQuiz::AnswerNo}) {
        const TAnswerOutcome Outcome = (Quiz.*Answer)();
        EXPECT_TRUE(Outcome.Text.empty());
        EXPECT_TRUE(Outcome.QuizOver);
        EXPECT_FALSE(Outcome.BonusDue);
        EXPECT_EQ(Quiz.Score(), Designed::WeightOf(53, 53));
        EXPECT_EQ(Quiz.Position(), TQuestionCatalogue::EndPosition);
    }
}

// Every position of the catalogue and a few beyond it on either side.
TEST(TQuizTest, BonusPositionsAreTheDesignedOnes)
{
    for (std::int32_t Position = -10; Position <= TQuestionCatalogue::EndPosition + 10; ++Position)
        EXPECT_EQ(TQuiz::IsBonusPosition(Position), Designed::IsBonusPosition(Position)) << "position " << Position;
}

// The extremes would expose a check that does overflowing arithmetic on the position or uses it as
// an index unchecked.
TEST(TQuizTest, NoBonusAtTheEndsOfTheRange)
{
    EXPECT_FALSE(TQuiz::IsBonusPosition(std::numeric_limits<std::int32_t>::min()));
    EXPECT_FALSE(TQuiz::IsBonusPosition(std::numeric_limits<std::int32_t>::max()));
}

} // namespace
