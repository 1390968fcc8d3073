// The pictures compiled into the page's program: each layout's picture as its pixels, made at build time.
#include "forms/Graphics.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::uint32_t Word(const std::vector<unsigned char>& Bytes, std::size_t At)
{
    return static_cast<std::uint32_t>(Bytes[At]) | static_cast<std::uint32_t>(Bytes[At + 1]) << 8 |
           static_cast<std::uint32_t>(Bytes[At + 2]) << 16 | static_cast<std::uint32_t>(Bytes[At + 3]) << 24;
}

// The file resources/web/pictures.py writes: "KVPX", the width, the height, whether alpha counts, then each pixel
// as 0xAARRGGBB, all little-endian words.
std::optional<TPicture> ReadPixels(const std::string& Path)
{
    std::ifstream File(Path, std::ios::binary);
    if (!File)
        return std::nullopt;
    const std::vector<unsigned char> Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
    constexpr std::size_t Header = 16;
    if (Bytes.size() < Header || std::string(Bytes.begin(), Bytes.begin() + 4) != "KVPX")
        return std::nullopt;
    const std::uint32_t Width = Word(Bytes, 4);
    const std::uint32_t Height = Word(Bytes, 8);
    const std::size_t Count = static_cast<std::size_t>(Width) * Height;
    if (Width == 0 || Height == 0 || Width > 1 << 14 || Height > 1 << 14 || (Bytes.size() - Header) / 4 < Count)
        return std::nullopt;
    auto Pixels = std::make_shared<std::vector<std::uint32_t>>(Count);
    for (std::size_t Index = 0; Index < Count; ++Index)
        (*Pixels)[Index] = Word(Bytes, Header + Index * 4);
    return TPicture{static_cast<int>(Width), static_cast<int>(Height), Word(Bytes, 12) != 0, std::move(Pixels)};
}

} // namespace

std::optional<TPicture> ResourcePicture(std::string_view Path)
{
    // Read once: every window's layout names the same icon, and a picture's copies share its pixels.
    static std::map<std::string, std::optional<TPicture>, std::less<>> Read;
    const auto Found = Read.find(Path);
    if (Found != Read.end())
        return Found->second;
    return Read.emplace(std::string(Path), ReadPixels("/resources/" + std::string(Path) + ".pixels")).first->second;
}
