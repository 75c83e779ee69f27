# The two files Debian wants in every package's documentation folder, made from what the project
# states elsewhere: `copyright`, in Debian's machine-readable form, from LICENSE, and
# `changelog.Debian.gz`, one entry for the version being built, dated the day it was released; and
# lintian's overrides, each with the reason it holds. Every install gets the copyright; the rest
# only the package (the component `debian`, which `cmake --install` leaves out unless asked).
# Needs PRANK_RELEASE_DATE (YYYY-MM-DD), PRANK_PACKAGE_MAINTAINER and CPACK_DEBIAN_PACKAGE_RELEASE.

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line followed by the licence's terms")
endif()
set(PRANK_COPYRIGHT "${CMAKE_MATCH_1}")
# The terms as a field's continuation lines: each indented by one space, an empty line as " .".
string(REGEX REPLACE "\n+$" "" terms "${CMAKE_MATCH_2}")
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
set(PRANK_LICENSE_TEXT " ${terms}")
configure_file(copyright.in copyright @ONLY)

execute_process(COMMAND date -u -R -d "${PRANK_RELEASE_DATE}"
                OUTPUT_VARIABLE PRANK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(changelog.Debian.in changelog.Debian @ONLY)
# -n leaves the file's name and time out, so the same entry gives the same bytes in every build.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT changelog.Debian.gz
                   COMMAND ${GZIP} -9 -n -f -k changelog.Debian
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian
                   COMMENT "Compressing the package's changelog"
                   VERBATIM)
add_custom_target(prank_debian_docs ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
# The package holds everything an install does, and the component `debian` besides.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
