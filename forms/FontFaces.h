// The faces that the layouts name and their metric-compatible free twins, for every platform: the same table on each,
// so that a text takes the same width wherever the named face is missing.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

// A face of the original look and the faces drawn to its metrics (every letter as wide), the preferred first:
// Liberation's, then the Chrome OS core fonts of the same design.
struct TMetricTwins {
    std::string_view Face;
    std::array<std::string_view, 2> Twins;
};

// "MS Sans Serif" is a bitmap face that only Windows has; where it is missing, it is drawn in the faces of Arial's
// metrics, the nearest free ones in width.
inline constexpr std::array<TMetricTwins, 4> MetricTwins{{
    {"Times New Roman", {"Liberation Serif", "Tinos"}},
    {"Arial", {"Liberation Sans", "Arimo"}},
    {"MS Sans Serif", {"Liberation Sans", "Arimo"}},
    {"Courier New", {"Liberation Mono", "Cousine"}},
}};

// Whether two face names are the same: faces are named without regard to case.
constexpr bool SameFace(std::string_view A, std::string_view B) noexcept
{
    const auto Lower = [](char Letter) { return Letter >= 'A' && Letter <= 'Z' ? char(Letter - 'A' + 'a') : Letter; };
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return Lower(X) == Lower(Y); });
}

// The twins of a face, the preferred first; none for a face that is not in the table.
constexpr std::span<const std::string_view> MetricTwinsOf(std::string_view Face) noexcept
{
    for (const TMetricTwins& Row : MetricTwins)
        if (SameFace(Row.Face, Face))
            return Row.Twins;
    return {};
}
