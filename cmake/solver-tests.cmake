# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The solver's tests alone, for a build that has the solver without the rest
# (TRANSPORT_SOLVER_ONLY), such as one for another processor whose libraries
# this machine lacks: GoogleTest is built from Debian's sources of it, and of
# LEMON only the headers are used, since its network simplex needs no library.
enable_testing()
set(INSTALL_GTEST OFF)
set(BUILD_GMOCK OFF)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's sources are not ours to hold to our warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
set(LEMON_INCLUDE_DIRS "")
set(LEMON_LIBRARIES "")

include(GoogleTest)
add_subdirectory(tests/reference)
add_subdirectory(tests/support)
add_subdirectory(tests/solver)
