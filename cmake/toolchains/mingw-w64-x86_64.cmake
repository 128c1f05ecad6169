# Cross-build of the kit for 64-bit Windows with Debian's mingw-w64. Tests run
# through Wine (wine64, see tools/windows).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compiler.cmake)

# The Qt and libcurl for Windows come from where tools/windows/build-deps.sh
# installs them (the core-only build needs neither).
if(NOT "$ENV{KIT_WINDOWS_DEPS}" STREQUAL "")
  set(kit_windows_deps "$ENV{KIT_WINDOWS_DEPS}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(kit_windows_deps "$ENV{XDG_CACHE_HOME}/kit-windows-deps")
else()
  set(kit_windows_deps "$ENV{HOME}/.cache/kit-windows-deps")
endif()
set(KIT_WINDOWS_DEPS_PREFIX "${kit_windows_deps}/prefix"
    CACHE PATH "Qt and libcurl for Windows (tools/windows/build-deps.sh)")
list(APPEND CMAKE_FIND_ROOT_PATH ${KIT_WINDOWS_DEPS_PREFIX})

# CTest starts every test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tools/windows/wine-run.sh)
