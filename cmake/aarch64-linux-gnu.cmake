# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu. The tests run under
# qemu-user (package qemu-user), with the target's libraries from /usr/aarch64-linux-gnu.
#   cmake -S . -B build-arm --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(NUMLAB_TARGET_TRIPLE aarch64-linux-gnu)
set(NUMLAB_TARGET_ROOT /usr/${NUMLAB_TARGET_TRIPLE})

set(CMAKE_CXX_COMPILER ${NUMLAB_TARGET_TRIPLE}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${NUMLAB_TARGET_ROOT})

set(CMAKE_FIND_ROOT_PATH ${NUMLAB_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's GoogleTest libraries are built for the build machine only; this package
# configuration compiles GoogleTest for the target from the sources Debian ships.
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/googletest-from-source CACHE PATH
    "GoogleTest package configuration for the cross build")
