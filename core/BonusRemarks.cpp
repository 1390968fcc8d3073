#include "core/BonusRemarks.h"

#include <algorithm>
#include <array>

namespace {

struct TBonusRemark {
    std::int32_t Position;
    std::string_view Text;
};

// Keyed by the position that the Yes reached, one past the question that each remark follows up; the
// keys are the bonus positions.
constexpr std::array<TBonusRemark, 10> Remarks{{
    {9, "Ha lehánytad magadat, vagy valaki mást!"},
    {14, "Ha ennél többször!!!"},
    {18, "Ha több, mint heti négyszer!!!"},
    {26, "Ha egynél többel!!!"},
    {27, "Ha rendszeresen!!!"},
    {31, "Ha elértél orgazmust!!!"},
    {32, "Ha elértél orgazmust!!!"},
    {51, "Ha nem azért mer tetszett hanem, hogy eladd!!!"},
    {52, "Ha a rendőr megpróbált igazoltatni, de sikerült meglépned!!!"},
    {54, "Ha el is ítéltek!!!"},
}};

// Strictly ascending keys give each position exactly one remark.
static_assert(std::adjacent_find(Remarks.begin(), Remarks.end(),
                                 [](const TBonusRemark& Earlier, const TBonusRemark& Later) {
                                     return Earlier.Position >= Later.Position;
                                 }) == Remarks.end());

} // namespace

std::optional<std::string_view> TBonusRemarks::RemarkFor(std::int32_t Position)
{
    const auto Remark = std::find_if(Remarks.begin(), Remarks.end(), [Position](const TBonusRemark& Candidate) {
        return Candidate.Position == Position;
    });
    if (Remark == Remarks.end())
        return std::nullopt;
    return Remark->Text;
}
