// The state of one pass through the questionnaire and the operations that change it.
#pragma once

#include <cstdint>
#include <string_view>

// What an answer hands back to the window that shows the questions.
struct TAnswerOutcome {
    // The text of the entry at the new position: the next question, or the empty end text.
    std::string_view Text;
    // The last question has just been answered.
    bool QuizOver;
    // A Yes has reached a bonus position, so the bonus window is to be shown.
    bool BonusDue;
};

// The score, the catalogue position on screen and whether the result has been acknowledged.
// Position only grows and Finished, once set, stays set; nothing resets the state, because one
// run of the program is one pass. It knows nothing of windows and does not limit bonus claims:
// the bonus window allows one claim per showing. The core defines no instance of its own.
class TQuiz {
public:
    static constexpr std::int32_t BonusPoints = 5;

    std::int32_t Score() const { return Score_; }
    std::int32_t Position() const { return Position_; }
    bool Finished() const { return Finished_; }

    // The text of the entry on screen; called once, before the first answer, it is the first
    // question. It changes nothing.
    std::string_view Start() const;

    // Answering once the last question is behind changes nothing and returns the end entry's
    // outcome again, with QuizOver set and no bonus due.
    TAnswerOutcome AnswerYes();
    TAnswerOutcome AnswerNo();

    void ClaimBonus();
    void AcknowledgeResult();

    // True for the ten positions that a Yes reaches to earn a bonus, those that have a bonus remark,
    // false for any other value.
    static bool IsBonusPosition(std::int32_t Position);

private:
    TAnswerOutcome OutcomeHere(bool BonusDue) const;

    std::int32_t Score_ = 0;
    std::int32_t Position_ = 0;
    bool Finished_ = false;
};
