# What the Windows build needs beyond the cross compiler: small static executables, libjpeg built
# from Debian's source package, GoogleTest built from Debian's sources, and Wine to run the tests.

# Everything the executables need is inside them: no DLL beyond what Windows itself ships.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -Wl,--gc-sections -s)

if(DEFINED ENV{XDG_CACHE_HOME})
  set(prank_default_cache $ENV{XDG_CACHE_HOME}/prank-popup)
else()
  set(prank_default_cache $ENV{HOME}/.cache/prank-popup)
endif()
set(PRANK_DEPS_CACHE ${prank_default_cache} CACHE PATH
    "Where libraries built for Windows are kept between builds, one folder per source version")

execute_process(
  COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/build-windows-libjpeg.sh ${PRANK_DEPS_CACHE}
          ${CMAKE_TOOLCHAIN_FILE}
  OUTPUT_VARIABLE prank_libjpeg OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE prank_libjpeg_result)
if(NOT prank_libjpeg_result EQUAL 0 OR NOT EXISTS ${prank_libjpeg}/lib/libjpeg.a)
  message(FATAL_ERROR "libjpeg for Windows could not be built (scripts/build-windows-libjpeg.sh)")
endif()
# FindJPEG takes these as found.
set(JPEG_INCLUDE_DIR ${prank_libjpeg}/include CACHE PATH "libjpeg headers for Windows" FORCE)
set(JPEG_LIBRARY_RELEASE ${prank_libjpeg}/lib/libjpeg.a CACHE FILEPATH "libjpeg for Windows" FORCE)
set(JPEG_LIBRARY ${prank_libjpeg}/lib/libjpeg.a CACHE FILEPATH "libjpeg for Windows" FORCE)

if(PRANK_BUILD_TESTS)
  set(PRANK_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH
      "GoogleTest's sources, as Debian's googletest package installs them")
  if(NOT EXISTS ${PRANK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are missing: install Debian's googletest package")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its targets come as GTest::gtest and GTest::gtest_main, as find_package(GTest) would give.
  add_subdirectory(${PRANK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

  # Every test executable runs under Wine, in a Wine prefix of the build's own.
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR sh ${PROJECT_SOURCE_DIR}/tests/win32/wine_run.sh
                                      ${CMAKE_BINARY_DIR}/wine-prefix)
  endif()
endif()
