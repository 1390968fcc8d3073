// The pictures of the page's program: each is a PNG file of the site, which the browser fetches and decodes; the
// program carries only a note of each, made at build time, of its address and size.
#include "forms/Graphics.h"

#include "forms/web/ProgramFiles.h"

#include <charconv>
#include <map>
#include <string>
#include <utility>

namespace {

// The note resources/web/pictures.py writes: "WIDTH HEIGHT ALPHA ADDRESS" and the line's end.
std::optional<TPicture> ReadNote(const std::string& Path)
{
    const std::optional<std::string> Note = Web::ReadProgramFile(Path);
    if (!Note)
        return std::nullopt;
    const char* At = Note->data();
    const char* const End = At + Note->size();
    int Numbers[3] = {};
    for (int& Number : Numbers) {
        const auto [Next, Fault] = std::from_chars(At, End, Number);
        if (Fault != std::errc{} || Next == End || *Next != ' ')
            return std::nullopt;
        At = Next + 1;
    }
    std::string Address(At, End);
    while (!Address.empty() && (Address.back() == '\n' || Address.back() == '\r'))
        Address.pop_back();
    const auto [Width, Height, Alpha] = Numbers;
    if (Width <= 0 || Height <= 0 || Width > 1 << 14 || Height > 1 << 14 || Address.empty())
        return std::nullopt;
    return TPicture{Width, Height, Alpha != 0, nullptr, std::move(Address)};
}

} // namespace

std::optional<TPicture> ResourcePicture(std::string_view Path)
{
    // Read once: every window's layout names the same icon.
    static std::map<std::string, std::optional<TPicture>, std::less<>> Read;
    const auto Found = Read.find(Path);
    if (Found != Read.end())
        return Found->second;
    return Read.emplace(std::string(Path), ReadNote("/resources/" + std::string(Path) + ".picture")).first->second;
}
