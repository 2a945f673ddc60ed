# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The language and the warnings of the project's own targets, set on each
# target rather than for the whole tree, so that code built here but not ours
# (GoogleTest's sources, for one) is compiled as its authors compile it.
#
#   transport_compile_settings(<target>...)
#
# C++20 without compiler extensions, required of the target and of whatever
# links it (a library's headers may use the language's newer parts); the
# warnings -Wall -Wextra -Wpedantic, errors with TRANSPORT_WERROR.
function(transport_compile_settings)
  foreach(target IN LISTS ARGN)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_compile_features(${target} INTERFACE cxx_std_20)
      continue()
    endif()
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${TRANSPORT_WERROR}>:-Werror>)
  endforeach()
endfunction()
