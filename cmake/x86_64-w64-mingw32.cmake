# Cross build for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64). The
# executables are linked statically, so they need nothing on Windows beyond its own DLLs, and
# the tests run under wine (package wine64).
#   cmake -S . -B build-windows --toolchain cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NUMLAB_TARGET_TRIPLE x86_64-w64-mingw32)
set(NUMLAB_TARGET_ROOT /usr/${NUMLAB_TARGET_TRIPLE})

# The POSIX thread model: GoogleTest and the standard library's threads need it; linked
# statically like the rest.
set(CMAKE_C_COMPILER ${NUMLAB_TARGET_TRIPLE}-gcc-posix)  # GoogleTest's project enables C
set(CMAKE_CXX_COMPILER ${NUMLAB_TARGET_TRIPLE}-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# wine with its own prefix inside the build directory, without debug chatter and without the
# Mono and Gecko installers it would otherwise offer on first start.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    wine)

set(CMAKE_FIND_ROOT_PATH ${NUMLAB_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GoogleTest compiled for Windows from the sources Debian ships.
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/googletest-from-source CACHE PATH
    "GoogleTest package configuration for the cross build")
