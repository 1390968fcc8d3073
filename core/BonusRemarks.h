// The follow-up remarks that the bonus window shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Looks up the remark for one of the ten bonus positions by exact match. Its keys are the one
// list of the bonus positions, which TQuiz::IsBonusPosition asks; it keeps no state and neither
// decides whether a bonus is due nor counts claims.
class TBonusRemarks {
public:
    // std::nullopt for a position without a remark, never an empty text; a text is UTF-8 in
    // static storage, valid for the whole run.
    static std::optional<std::string_view> RemarkFor(std::int32_t Position);
};
