// Loaded into the program under test (LD_PRELOAD): at the very end of the process, after every handler at exit and
// every static's destructor, names on stderr each of the toolkit's threads that still runs. A thread that runs
// while the statics are destroyed uses them as they go, which corrupts the heap now and then.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Qt names its threads after their class: its X event reader lives as long as the toolkit does.
constexpr const char* ToolkitThreads[] = {"QXcbEventQueue"};

void Say(const char* Text)
{
    [[maybe_unused]] const auto Written = ::write(STDERR_FILENO, Text, std::strlen(Text));
}

// Libraries end in the reverse order of their start, and this one, needing only the C library, starts before any
// of the toolkit's: it ends after them.
[[gnu::destructor]] void NameThreadsLeft()
{
    DIR* Tasks = ::opendir("/proc/self/task");
    if (!Tasks)
        return;
    while (const dirent* Task = ::readdir(Tasks)) {
        if (Task->d_name[0] == '.')
            continue;
        char Path[300];
        std::snprintf(Path, sizeof Path, "/proc/self/task/%s/comm", Task->d_name);
        char Name[32] = {};
        const int File = ::open(Path, O_RDONLY);
        if (File < 0)
            continue;
        const ssize_t Length = ::read(File, Name, sizeof Name - 1);
        ::close(File);
        if (Length > 0 && Name[Length - 1] == '\n')
            Name[Length - 1] = '\0';
        for (const char* Thread : ToolkitThreads)
            if (std::strncmp(Name, Thread, std::strlen(Thread)) == 0) {
                Say("a thread of the toolkit still ran at the end of the process: ");
                Say(Name);
                Say("\n");
            }
    }
    ::closedir(Tasks);
}

} // namespace
