// The names by which layouts write an enumeration's values. Each enumeration keeps its table beside its
// declaration, so that a value and its name are added in one place.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

template <class E> struct TEnumName {
    std::string_view Name;
    E Value;
};

// An enumeration's names, in the order of its declaration (std::to_array<TEnumName<E>>({...}) counts them).
template <class E, std::size_t N> using TEnumNames = std::array<TEnumName<E>, N>;

// The value that Name names, or nothing.
template <class E, std::size_t N>
constexpr std::optional<E> ValueNamed(const TEnumNames<E, N>& Names, std::string_view Name)
{
    for (const auto& Entry : Names)
        if (Entry.Name == Name)
            return Entry.Value;
    return std::nullopt;
}
