# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The solver's tests alone, for a build that has the solver without the rest
# (TRANSPORT_SOLVER_ONLY), such as one for another processor whose libraries
# this machine lacks: GoogleTest is the installed library where there is one
# for the target processor, else built from its sources (by default Debian's,
# which the googletest package that libgtest-dev brings installs), and of
# LEMON only the headers are used, since its network simplex needs no library.
enable_testing()
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  set(TRANSPORT_GTEST_SOURCE_DIR /usr/src/googletest
      CACHE PATH "The sources of GoogleTest, built where no GoogleTest library for the target processor is found")
  set(INSTALL_GTEST OFF)
  set(BUILD_GMOCK OFF)
  add_subdirectory(${TRANSPORT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own warnings are not ours to read.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()
set(LEMON_INCLUDE_DIRS "")
set(LEMON_LIBRARIES "")

include(GoogleTest)
add_subdirectory(tests/reference)
add_subdirectory(tests/support)
add_subdirectory(tests/solver)
