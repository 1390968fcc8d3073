// The test program's last words when it aborts, crashes or exits in the middle of a case. While a death test's
// child runs, GoogleTest sends the parent's standard error, and the child's, into a file of its own, and shows that
// file only once it judges the child: a parent that aborts meanwhile, on one of GoogleTest's own checks, leaves
// nothing but the case's "[ RUN ]" line, and the check's message stays in the file. Here the parent keeps a handle to
// the standard error it started with, and on its way out writes there the case it was in, what ended it, and the
// end of that file. The process then ends as it would have without these words, but for an exit in the middle of a
// case, which fails the run.
#include <gtest/gtest.h>

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

HANDLE OriginalError = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER NextFilter = nullptr;

void Write(const std::string& Text)
{
    DWORD Written = 0;
    WriteFile(OriginalError, Text.data(), static_cast<DWORD>(Text.size()), &Written, nullptr);
}

bool SameFile(HANDLE One, HANDLE Other)
{
    BY_HANDLE_FILE_INFORMATION A, B;
    return GetFileInformationByHandle(One, &A) && GetFileInformationByHandle(Other, &B) &&
           A.dwVolumeSerialNumber == B.dwVolumeSerialNumber && A.nFileIndexHigh == B.nFileIndexHigh &&
           A.nFileIndexLow == B.nFileIndexLow;
}

// The last of what went to the file that standard error goes to while a death test runs; nothing when standard
// error goes where it went at the start. The file is open for writing only, so it is opened again by its name.
std::string Captured()
{
    const auto Current = reinterpret_cast<HANDLE>(_get_osfhandle(2));
    if (Current == INVALID_HANDLE_VALUE || GetFileType(Current) != FILE_TYPE_DISK || SameFile(Current, OriginalError))
        return {};
    wchar_t Path[MAX_PATH + 1];
    const DWORD Length = GetFinalPathNameByHandleW(Current, Path, static_cast<DWORD>(std::size(Path)), 0);
    // GoogleTest's file has a name of its own, in the folder for temporary files; a file that standard error went to
    // from the start may have none that Windows knows (under Wine, a file of the Unix side).
    if (Length == 0 || Length >= std::size(Path))
        return {};
    HANDLE File = CreateFileW(Path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        return "(the file that standard error went to cannot be read)\n";
    // The check that failed is the last thing written, after whatever the child said.
    constexpr LONGLONG Most = 64 * 1024;
    LARGE_INTEGER Size{};
    if (GetFileSizeEx(File, &Size) && Size.QuadPart > Most) {
        LARGE_INTEGER From{};
        From.QuadPart = Size.QuadPart - Most;
        SetFilePointerEx(File, From, nullptr, FILE_BEGIN);
    }
    std::string Text(static_cast<std::size_t>(Most), '\0');
    DWORD Read = 0;
    if (!ReadFile(File, Text.data(), static_cast<DWORD>(Text.size()), &Read, nullptr))
        Read = 0;
    CloseHandle(File);
    Text.resize(Read);
    return Text;
}

void LastWords(const std::string& What)
{
    std::string Case = "no case";
    if (const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info())
        Case = std::string(Info->test_suite_name()) + "." + Info->name();
    const std::string Held = Captured();
    if (Held.empty())
        Write("\nFAILED: the test program " + What + " in " + Case + ".\n");
    else
        Write("\nFAILED: the test program " + What + " in " + Case + ", its death test's standard error saying:\n" +
              Held + (Held.back() == '\n' ? "" : "\n"));
}

// exit() while a case runs, as the program's own end would from a handler run outside a death test's child: the
// cases after it never run, and its status, often 0, would have the run taken for a pass. It ends with 1 instead.
void OnExit()
{
    if (!testing::UnitTest::GetInstance()->current_test_info())
        return;
    LastWords("exited");
    std::fflush(nullptr);
    _exit(1);
}

// abort() raises SIGABRT in the thread that calls it; the default action then ends the process with status 3.
void OnAbort(int Signal)
{
    LastWords("aborted");
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

// The filter that was there before, the run-time library's, goes first: what it lets the program go on from was no
// end.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* Exception)
{
    const LONG Next = NextFilter ? NextFilter(Exception) : EXCEPTION_CONTINUE_SEARCH;
    if (Next != EXCEPTION_CONTINUE_EXECUTION) {
        char Code[16];
        std::snprintf(Code, sizeof Code, "0x%08lx",
                      static_cast<unsigned long>(Exception->ExceptionRecord->ExceptionCode));
        LastWords(std::string("crashed with the exception ") + Code);
    }
    return Next;
}

// Only in the parent: a death test's child writes into the file already, and the parent shows what it said.
const bool Listening = [] {
    if (std::strstr(GetCommandLineA(), "--gtest_internal_run_death_test"))
        return false;
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &OriginalError, 0,
                         FALSE, DUPLICATE_SAME_ACCESS))
        return false;
    // GoogleTest's one UnitTest is a static of its own, destroyed at exit: made first, it is destroyed after
    // OnExit has asked it.
    testing::UnitTest::GetInstance();
    std::atexit(OnExit);
    std::signal(SIGABRT, OnAbort);
    NextFilter = SetUnhandledExceptionFilter(OnCrash);
    return true;
}();

} // namespace
