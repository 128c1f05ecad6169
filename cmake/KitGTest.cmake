# GoogleTest for the kit's tests: the installed package, or, with
# KIT_GTEST_SOURCE_DIR (Debian's googletest sources in /usr/src/googletest),
# built here with the kit's own compiler, as a cross-build needs.
if(KIT_GTEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its CMake files name the targets GTest::gtest, GTest::gmock and so on.
  add_subdirectory(${KIT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
