// The questions of the questionnaire and the points that a Yes to each is worth.
#pragma once

#include <cstdint>
#include <string_view>

// One entry of the catalogue. Text is UTF-8 in static storage, valid for the whole run.
struct TQuestionEntry {
    std::string_view Text;
    std::int32_t Weight;
};

// The fixed table of 54 questions followed by one empty end entry, the same on every run.
// It only serves entries by position: it keeps no state, knows nothing of answers or scores,
// and offers no way to change, add or remove an entry.
class TQuestionCatalogue {
public:
    static constexpr std::int32_t QuestionCount = 54;
    static constexpr std::int32_t EndPosition = 54;

    // A position outside 0 to EndPosition yields the end entry, so that a caller can never read
    // past the table nor be handed a question or weight that is not there.
    static const TQuestionEntry& EntryAt(std::int32_t Position);
};
