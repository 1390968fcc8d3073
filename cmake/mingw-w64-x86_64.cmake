# Cross-building the Windows program on Linux with mingw-w64, 64-bit. The posix thread model is the one that
# builds GoogleTest (its std::mutex); the program itself starts no thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KVIRBEL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KVIRBEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVIRBEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KVIRBEL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KVIRBEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs run under Wine; tests/windows/wine-run starts each in the test suite's own prefix.
find_program(KVIRBEL_WINE wine REQUIRED)
