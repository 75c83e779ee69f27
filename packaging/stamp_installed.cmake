# Run by the install step, after the popup has been installed (and stripped, when asked): stamps
# the installed popup in place with the sample texts, so that it shows a sensible prank as it
# comes. The program as the linker leaves it carries no text block, and its reader would then show
# the file's own first bytes as the title. Stripping would cut a block off, so it comes first.
#
# Set by the rule that includes this script:
#   PRANK_STAMP           the command that runs prank-stamp: its path, behind Wine for a Windows
#                         build made on Linux
#   PRANK_POPUP_INSTALLED the popup's path below the install prefix, or an absolute path
#   PRANK_SAMPLE_TEXTS    the file of sample texts: "title: ", "body: " and "signature: " lines,
#                         as prank-stamp --show prints them, each text on one line

if(IS_ABSOLUTE "${PRANK_POPUP_INSTALLED}")
  set(popup "$ENV{DESTDIR}${PRANK_POPUP_INSTALLED}")
else()
  set(popup "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${PRANK_POPUP_INSTALLED}")
endif()

file(STRINGS "${PRANK_SAMPLE_TEXTS}" lines ENCODING UTF-8)
foreach(name title body signature)
  set(text_${name} "")
  set(found_${name} FALSE)
endforeach()
foreach(line IN LISTS lines)
  if(line MATCHES "^(title|body|signature): (.*)$")
    set(text_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    set(found_${CMAKE_MATCH_1} TRUE)
  endif()
endforeach()
foreach(name title body signature)
  if(NOT found_${name})
    message(FATAL_ERROR "${PRANK_SAMPLE_TEXTS} gives no ${name}")
  endif()
endforeach()

# prank-stamp reads its arguments as UTF-8, and so does Wine when the locale says so. The copy
# goes over the popup itself, named from its own folder: Wine takes a relative name as it is.
get_filename_component(folder "${popup}" DIRECTORY)
get_filename_component(name "${popup}" NAME)
message(STATUS "Stamping with the sample texts: ${popup}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${PRANK_STAMP} --title "${text_title}"
          --body "${text_body}" --signature "${text_signature}" -o "${name}" "${name}"
  WORKING_DIRECTORY "${folder}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "prank-stamp could not stamp ${popup} (${result}): ${output}")
endif()
