// The rating that the result window gives a score.
#pragma once

#include <cstdint>
#include <string_view>

// Maps every score to one of eight fixed verdicts by a table of inclusive upper bounds; the
// bands are of unequal width on purpose. It keeps no state and knows nothing of questions,
// bonuses or the highest score a quiz can reach.
class TVerdictScale {
public:
    // Never empty; the text is UTF-8 in static storage, valid for the whole run.
    static std::string_view VerdictFor(std::int32_t Score);
};
