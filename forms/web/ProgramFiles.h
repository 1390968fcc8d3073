// The program's own files on the page (its layouts and its pictures' notes), compiled into it by the build
// (resources/web/program-files.py) under /resources, so that the page needs no file system.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Web {

struct TProgramFile {
    const char* Path;
    const char* Data;
    std::size_t Size;
};

// Every file of the program's own. A program linked without them (a test program of the window layer) has none.
std::span<const TProgramFile> ProgramFiles();
// A file of the program's own, whole; nothing when the program has no such file.
std::optional<std::string> ReadProgramFile(std::string_view Path);

} // namespace Web
