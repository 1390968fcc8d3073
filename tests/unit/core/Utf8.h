// Decoding of the program's UTF-8 texts into characters, for tests that count or inspect them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The characters of Text, or nothing if Text is not well-formed UTF-8 (a stray continuation
// byte, a cut-off sequence, an overlong form, a surrogate or a value past U+10FFFF).
inline std::optional<std::u32string> DecodeUtf8(std::string_view Text)
{
    std::u32string Characters;
    std::size_t Index = 0;
    while (Index < Text.size()) {
        const auto Lead = static_cast<unsigned char>(Text[Index]);
        std::size_t Continuations = 0;
        char32_t Value = 0;
        char32_t Smallest = 0;
        if (Lead < 0x80) {
            Value = Lead;
        } else if ((Lead & 0xE0) == 0xC0) {
            Continuations = 1;
            Value = Lead & 0x1F;
            Smallest = 0x80;
        } else if ((Lead & 0xF0) == 0xE0) {
            Continuations = 2;
            Value = Lead & 0x0F;
            Smallest = 0x800;
        } else if ((Lead & 0xF8) == 0xF0) {
            Continuations = 3;
            Value = Lead & 0x07;
            Smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (Text.size() - Index - 1 < Continuations)
            return std::nullopt;
        for (std::size_t Offset = 1; Offset <= Continuations; ++Offset) {
            const auto Byte = static_cast<unsigned char>(Text[Index + Offset]);
            if ((Byte & 0xC0) != 0x80)
                return std::nullopt;
            Value = (Value << 6) | (Byte & 0x3F);
        }
        if (Value < Smallest || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF))
            return std::nullopt;
        Characters.push_back(Value);
        Index += Continuations + 1;
    }
    return Characters;
}
