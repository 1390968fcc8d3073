#include "forms/web/ProgramFiles.h"

namespace Web {

// Weak: the program's own files, where it is linked with them, take the place of this.
__attribute__((weak)) std::span<const TProgramFile> ProgramFiles()
{
    return {};
}

std::optional<std::string> ReadProgramFile(std::string_view Path)
{
    for (const TProgramFile& File : ProgramFiles()) {
        if (Path == File.Path)
            return std::string(File.Data, File.Size);
    }
    return std::nullopt;
}

} // namespace Web
