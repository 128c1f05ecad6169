# Cross-build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix:
# the POSIX threads variant, which std::thread and std::mutex need). The
# programs link the compiler's runtime statically, so a test program runs
# without DLLs beside it. Tests run through Wine (wine64, see tools/windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kit_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kit_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kit_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${kit_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${kit_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest starts every test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tools/windows/wine-run.sh)
