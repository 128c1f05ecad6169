# The mingw-w64 compiler for 64-bit Windows (Debian's g++-mingw-w64-x86-64-posix:
# the POSIX threads variant, which std::thread and std::mutex need), for the
# kit and for the libraries tools/windows/build-deps.sh builds. Every program
# and DLL links the compiler's runtime (libstdc++, libgcc, winpthread)
# statically, so none of its DLLs has to ship beside them.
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
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
