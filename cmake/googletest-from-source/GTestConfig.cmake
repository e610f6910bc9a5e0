# GoogleTest compiled as part of the build from its sources (Debian package googletest), for
# builds whose target has no GoogleTest libraries, such as the aarch64 cross build.
set(NUMLAB_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")

if(NOT TARGET GTest::gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "GoogleMock is not used" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only" FORCE)
  add_subdirectory(${NUMLAB_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
