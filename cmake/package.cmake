# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian binary package of the two programs (scripts/package builds it):
# its library dependencies come from dpkg-shlibdeps, its documentation from
# packaging/, its examples from examples/.
set(TRANSPORT_MAINTAINER "Transportni problem <maintainers@users.noreply.c-seed-277594b4.example>")

add_custom_command(OUTPUT changelog.gz
  COMMAND sh -c "gzip -9nc '${PROJECT_SOURCE_DIR}/packaging/changelog' > changelog.gz"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${TRANSPORT_PACKAGE})
# The worked problems, which the manual pages open.
file(GLOB TRANSPORT_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*.zd)
install(FILES ${TRANSPORT_EXAMPLES} DESTINATION ${TRANSPORT_EXAMPLES_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TRANSPORT_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TRANSPORT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver of the transportation problem, with a window")
set(CPACK_PACKAGE_DESCRIPTION "Solves the transportation problem of operations research for up to 10
sources and 10 destinations: a northwest-corner initial plan, improved by
stepping-stone passes to the cheapest plan. The window (transport) leads
through the steps in Serbo-Croatian and saves problems to files (.zd);
transport-solve solves such files on the command line, as text, JSON or
HTML.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRANSPORT_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not libraries, so dpkg-shlibdeps cannot find them: the typeface that stands
# in for the window's own and Qt's Croatian texts of its dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
# strip keeps the compiler's .comment section (the versions of GCC that built
# the program and its start files); a stripped install drops it too. This runs
# after the programs' own install rules, which come earlier in the tree.
set(TRANSPORT_PROGRAMS transport-solve)
if(TRANSPORT_GUI)
  list(APPEND TRANSPORT_PROGRAMS transport)
endif()
foreach(program IN LISTS TRANSPORT_PROGRAMS)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section .comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
