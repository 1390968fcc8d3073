// What the Windows program carries compiled in, read back through Windows' own resource calls: the icons at their
// sizes, the background picture, the five layouts, the version and the manifest.
#include "forms/win32/Graphics.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The bytes of a resource of this executable; empty when there is none.
std::string_view ResourceBytes(const wchar_t* Name, const wchar_t* Type)
{
    HRSRC Found = FindResourceW(nullptr, Name, Type);
    // The empty view lets callers fail on their own comparison and not on a null pointer.
    if (!Found)
        return {};
    HGLOBAL Loaded = LoadResource(nullptr, Found);
    // The bytes lie in the loaded executable, so the view stays valid while the program runs and
    // nothing has to be freed. The length must come from SizeofResource, as the data need not end
    // in a null.
    return {static_cast<const char*>(LockResource(Loaded)), SizeofResource(nullptr, Found)};
}

#pragma pack(push, 2)
// Packed to two bytes, the entry takes 14, as it is stored: four single bytes, two words, a double
// word and a word. Default alignment would pad it to 16 and shift the reading of the entries after
// the first.
struct TIconDirectoryEntry {
    BYTE Width, Height, Colours, Reserved;
    WORD Planes, BitCount;
    DWORD Bytes;
    WORD Id;
};
#pragma pack(pop)

// The sizes in an icon group, as (width, bits per pixel).
std::set<std::pair<int, int>> IconSizes(const wchar_t* Name)
{
    const std::string_view Group = ResourceBytes(Name, RT_GROUP_ICON);
    std::set<std::pair<int, int>> Sizes;
    // The group starts with three words, six bytes in all; anything shorter gives an empty set.
    if (Group.size() < 6)
        return Sizes;
    WORD Count = 0;
    // The count is the third word, at offset 4. It is copied out because the view's bytes promise
    // no alignment.
    std::memcpy(&Count, Group.data() + 4, sizeof Count);
    // Stops at the last entry that fits, whatever the count says: two entries need 6 + 2 * 14 = 34
    // bytes.
    for (WORD Index = 0; Index < Count && 6 + (Index + 1) * sizeof(TIconDirectoryEntry) <= Group.size(); ++Index) {
        TIconDirectoryEntry Entry;
        std::memcpy(&Entry, Group.data() + 6 + Index * sizeof Entry, sizeof Entry);
        // One byte cannot hold 256, so the format writes that width as 0. Images equal in width
        // and depth fall together in the set.
        Sizes.insert({Entry.Width == 0 ? 256 : Entry.Width, Entry.BitCount});
    }
    return Sizes;
}

TEST(WindowsResourcesTest, MainIconHasTheSmallAndTheLargeSize)
{
    // The sets are compared whole, so an extra size fails as well as a missing one.
    EXPECT_EQ(IconSizes(L"MAINICON"), (std::set<std::pair<int, int>>{{16, 32}, {32, 32}}));
}

TEST(WindowsResourcesTest, WindowIconIsSixteenPixels)
{
    EXPECT_EQ(IconSizes(L"ICONS/WINDOW.XPM"), (std::set<std::pair<int, int>>{{16, 32}}));
}

TEST(WindowsResourcesTest, IconsLoadAtTheirSizes)
{
    for (const auto& [Name, Size] : {std::pair{L"MAINICON", 32}, {L"MAINICON", 16}, {L"ICONS/WINDOW.XPM", 16}}) {
        auto* Icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), Name, IMAGE_ICON, Size, Size, 0));
        ASSERT_NE(Icon, nullptr) << Size;
        ICONINFO Info{};
        ASSERT_TRUE(GetIconInfo(Icon, &Info));
        BITMAP Colour{};
        GetObjectW(Info.hbmColor, sizeof Colour, &Colour);
        EXPECT_EQ(Colour.bmWidth, Size);
        // GetIconInfo hands out bitmaps of its own making, which DestroyIcon does not free.
        DeleteObject(Info.hbmColor);
        DeleteObject(Info.hbmMask);
        DestroyIcon(Icon);
    }
}

TEST(WindowsResourcesTest, BackgroundIsTheFullWindowPicture)
{
    // LR_CREATEDIBSECTION keeps the picture's own colour depth; without it the bitmap would take
    // the display's, and the check for 24 bits would depend on the screen. The zero sizes ask for
    // the picture's own width and height.
    auto* Picture = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), L"PICTURES/BACKGROUND.BMP", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(Picture, nullptr);
    BITMAP Info{};
    GetObjectW(Picture, sizeof Info, &Info);
    EXPECT_EQ(Info.bmWidth, 640);
    EXPECT_EQ(Info.bmHeight, 480);
    EXPECT_EQ(Info.bmBitsPixel, 24);
    DeleteObject(Picture);
}

// The pictures as the layouts name them, decoded into the common part's pictures.
TEST(WindowsResourcesTest, BackgroundPictureDecodesWhole)
{
    const std::optional<TPicture> Picture = ResourcePicture("pictures/background.bmp");
    ASSERT_TRUE(Picture);
    EXPECT_EQ(Picture->Width, 640);
    EXPECT_EQ(Picture->Height, 480);
    EXPECT_FALSE(Picture->HasAlpha);
    ASSERT_FALSE(Picture->IsNull());
    // Each pixel value is in the set at least once, so the opacity check below can go through the
    // set instead of all 307,200 pixels.
    std::set<std::uint32_t> Colours(Picture->Pixels->begin(), Picture->Pixels->end());
    EXPECT_GT(Colours.size(), 1000u) << "a photograph, not a plain colour";
    // The top byte is the alpha, and 0xFF is fully opaque.
    EXPECT_TRUE(std::all_of(Colours.begin(), Colours.end(), [](std::uint32_t Pixel) { return Pixel >> 24 == 0xFF; }));
}

TEST(WindowsResourcesTest, WindowIconDecodesAsDrawn)
{
    const std::optional<TPicture> Icon = ResourcePicture("icons/window.xpm");
    ASSERT_TRUE(Icon);
    ASSERT_EQ(Icon->Width, 16);
    ASSERT_EQ(Icon->Height, 16);
    const auto& Pixels = *Icon->Pixels;
    // Red lines on black, no pixel transparent: the rows of the drawing's top-left, top-right and bottom-left.
    EXPECT_EQ(Pixels[0], 0xFF000000u);
    EXPECT_EQ(Pixels[15], 0xFFFF0000u);
    // Row times width plus column: row 15, column 4.
    EXPECT_EQ(Pixels[15 * 16 + 4], 0xFFFF0000u);
    // Red and black together make up all 16 * 16 pixels, so there is no third colour.
    EXPECT_EQ(std::count(Pixels.begin(), Pixels.end(), 0xFFFF0000u) +
                  std::count(Pixels.begin(), Pixels.end(), 0xFF000000u),
              256);
}

TEST(WindowsResourcesTest, PictureThatIsNotThereIsNone)
{
    EXPECT_FALSE(ResourcePicture("pictures/missing.bmp"));
    EXPECT_FALSE(ResourcePicture(""));
    EXPECT_FALSE(ResourcePicture("TFORM1")) << "a layout is no picture";
}

TEST(WindowsResourcesTest, EveryLayoutIsThereByItsClassName)
{
    for (const auto& [Name, Start] : {std::pair{L"TFORM1", "object Form1: TForm1\n"},
                                      {L"TFORM2", "object Form2: TForm2\n"},
                                      {L"TFORM3", "object Form3: TForm3\n"},
                                      {L"TFORM4", "object Form4: TForm4\n"},
                                      {L"TFORM5", "object Form5: TForm5\n"}}) {
        // Both ends are checked, so a text cut short fails; the bare newlines also rule out CR LF
        // at those two places.
        const std::string_view Layout = ResourceBytes(Name, RT_RCDATA);
        EXPECT_TRUE(Layout.starts_with(Start)) << Start;
        EXPECT_TRUE(Layout.ends_with("end\n")) << Start;
    }
}

// What Explorer's properties of the file show: the program, its version, its file's own name and its copyright, the
// licence's line with its holders as the company.
TEST(WindowsResourcesTest, VersionNamesTheProgramItsFileAndItsCopyright)
{
    wchar_t Path[MAX_PATH];
    GetModuleFileNameW(nullptr, Path, MAX_PATH);
    const DWORD Bytes = GetFileVersionInfoSizeW(Path, nullptr);
    ASSERT_GT(Bytes, 0u);
    std::string Info(Bytes, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(Path, 0, Bytes, Info.data()));
    for (const auto& [Name, Expected] : {std::pair{L"FileDescription", L"Kvirbel 3.0"},
                                         {L"FileVersion", L"3.0"},
                                         {L"ProductName", L"Kvirbel"},
                                         {L"ProductVersion", L"3.0"},
                                         {L"OriginalFilename", L"kvirbel.exe"},
                                         {L"LegalCopyright", L"Copyright (c) 2026-2027 The Kvirbel developers"},
                                         {L"CompanyName", L"The Kvirbel developers"}}) {
        const std::wstring Query = std::wstring(L"\\StringFileInfo\\040E04B0\\") + Name;
        void* Value = nullptr;
        UINT Length = 0;
        ASSERT_TRUE(VerQueryValueW(Info.data(), Query.c_str(), &Value, &Length)) << Query;
        EXPECT_EQ(std::wstring_view(static_cast<const wchar_t*>(Value)), Expected);
    }
    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    ASSERT_TRUE(VerQueryValueW(Info.data(), L"\\", reinterpret_cast<void**>(&Fixed), &Length));
    EXPECT_EQ(Fixed->dwFileVersionMS, MAKELONG(0, 3));
}

TEST(WindowsResourcesTest, ManifestAsksForVisualStylesAndIsAwareOfEachMonitorsScale)
{
    const std::string_view Manifest = ResourceBytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
    EXPECT_NE(Manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), Manifest.npos);
    // Version 2 where Windows 10 has it, the per-monitor kind of 1607 and of 8.1 before it, and the system's
    // density on 7 and 8.
    EXPECT_NE(Manifest.find(">PerMonitorV2, PerMonitor<"), Manifest.npos);
    EXPECT_NE(Manifest.find(">true/pm<"), Manifest.npos);
}

// Without its entry a version of Windows treats the program as one written for an older version.
TEST(WindowsResourcesTest, ManifestNamesEveryWindowsVersionFromSevenOn)
{
    const std::string_view Manifest = ResourceBytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (const char* Version : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                                "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(Manifest.find(std::string("<supportedOS Id=\"") + Version + "\"/>"), Manifest.npos) << Version;
}

} // namespace
