#include "core/VerdictScale.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

struct TVerdictBand {
    std::int32_t UpperBound;
    std::string_view Text;
};

// In ascending order; a score belongs to the first band whose bound is not below it. The last
// bound is the largest score there is, so every score has a band, negative ones falling in the first.
constexpr std::array<TVerdictBand, 8> Bands{{
    {20, "A pápa hozzádképest egy perverz őrült!"},
    {40, "Épphogy eléred a skála alját, kapd össze magad, hosszu még az élet!"},
    {60, "Közelíted az átlagost, nem lehetsz tul szórakoztató társaság!"},
    {100, "Teljesen átlagos érték!"},
    {130, "Átlagon felüli! Te már kipróhálhattál pár dolgot eddigi életedben!"},
    {160, "Te az élet minden percét maximálisan kiélvezed!"},
    {200, "Te egy közveszélyes örült vagy, ha rajtam mulna nem mászkálnál szabadlábon..."},
    {std::numeric_limits<std::int32_t>::max(), "Wow, téged még a pokol is kivetne magábol te állat!!!:)"},
}};

static_assert(std::is_sorted(Bands.begin(), Bands.end(), [](const TVerdictBand& Lower, const TVerdictBand& Upper) {
    return Lower.UpperBound < Upper.UpperBound;
}));

} // namespace

std::string_view TVerdictScale::VerdictFor(std::int32_t Score)
{
    const auto Band = std::find_if(Bands.begin(), Bands.end(),
                                   [Score](const TVerdictBand& Candidate) { return Score <= Candidate.UpperBound; });
    return Band->Text;
}
