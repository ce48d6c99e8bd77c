# Cross-builds a static 64-bit Windows dlist.exe with the mingw-w64 compiler
# (Debian: g++-mingw-w64-x86-64), and runs the test programs under Wine
# (Debian: wine64) in a prefix of its own inside the build tree:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DLIST_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: the win32 one of GCC 12 lacks std::thread and friends.
set(CMAKE_C_COMPILER ${DLIST_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DLIST_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DLIST_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DLIST_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLLs of the compiler's runtime to ship beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian installs wine64 in Wine's library folder, not on the PATH. The tests
# (tests/CMakeLists.txt) read these two variables to share one Wine session.
find_program(DLIST_WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
set(DLIST_WINE_ENVIRONMENT WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all)
if(DLIST_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR env ${DLIST_WINE_ENVIRONMENT} ${DLIST_WINE64})
endif()
