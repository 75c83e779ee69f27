# Cross-building for 64-bit Windows with Debian's mingw-w64 tool chain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PRANK_MINGW_TARGET x86_64-w64-mingw32)
# The POSIX thread model, whatever the system's default: GoogleTest needs std::mutex, which the
# win32 model of this GCC lacks. Its winpthread is linked in statically.
set(CMAKE_C_COMPILER ${PRANK_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PRANK_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${PRANK_MINGW_TARGET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PRANK_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
