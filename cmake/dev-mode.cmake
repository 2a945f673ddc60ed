# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Developer mode: the tests and the benchmark (GoogleTest, Google Benchmark,
# LEMON) and the fuzzers. A user's build leaves all of them out and needs
# only Qt.
option(TRANSPORT_TESTS "Build the tests and the benchmark" ON)

enable_testing()
find_package(lemon REQUIRED)
add_subdirectory(tests/reference)
if(TRANSPORT_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
  if(TRANSPORT_GUI)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  endif()
  add_subdirectory(tests)
  add_subdirectory(bench)
endif()
add_subdirectory(fuzz)
