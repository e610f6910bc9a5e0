# The web build: each program becomes one classic script (its WebAssembly embedded) that the
# page in web/ starts in a fresh instance for every run, and the page is assembled in
# <build>/site with xterm.js beside it. Nothing in the site is fetched: a page opened from
# file:// may neither fetch() nor load module scripts or workers. Served over HTTP(S), the same
# site is an installable app that works offline (a manifest, icons and a service worker).
set(NUMLAB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(NUMLAB_WEB_SOURCE ${PROJECT_SOURCE_DIR}/web)
set(NUMLAB_XTERM_DIR ${NUMLAB_WEB_SOURCE}/node_modules/@xterm/xterm)
include(${CMAKE_CURRENT_LIST_DIR}/web_packages.cmake)
numlab_install_web_packages(${NUMLAB_WEB_SOURCE})
if(NOT EXISTS ${NUMLAB_XTERM_DIR}/lib/xterm.mjs)
  message(FATAL_ERROR "xterm.js is missing from ${NUMLAB_WEB_SOURCE}/node_modules: "
    "remove that folder and configure again, or run `npm ci --prefix web`")
endif()

# Asyncify lets a read of standard input wait for the keyboard on the page's own thread
# (console/terminal_web.cpp). The page calls main itself, as an asynchronous call, and exit
# with what it returned: emscripten 3.1.6 would call exit when main first waits, and never
# once it has really returned. The exit status reaches the page in the runtime's ExitStatus.
set(NUMLAB_WEB_LINK_OPTIONS
  -sASYNCIFY=1
  -sMODULARIZE=1
  -sSINGLE_FILE=1
  -sEXIT_RUNTIME=1
  -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=[_main,_exit]
  -sEXPORTED_RUNTIME_METHODS=[ccall]
  -sENVIRONMENT=web
  -sFILESYSTEM=0
)

foreach(program IN LISTS NUMLAB_PROGRAMS)
  target_link_options(${program} PRIVATE ${NUMLAB_WEB_LINK_OPTIONS} -sEXPORT_NAME=numlab_${program})
endforeach()

set(site_files)
foreach(file index.html sets.html page.css manifest.webmanifest CZYTAJ.txt)
  add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${NUMLAB_WEB_SOURCE}/${file} ${NUMLAB_SITE_DIR}/${file}
    DEPENDS ${NUMLAB_WEB_SOURCE}/${file}
    VERBATIM)
  list(APPEND site_files ${NUMLAB_SITE_DIR}/${file})
endforeach()
# The page's scripts are ES modules (web/*.js), bundled by esbuild into two classic scripts,
# since a page opened from a folder refuses module scripts: main.js, what a program's first
# prompt needs, views.js, the pictures, step views and exports, loaded after it, and sets.js,
# the teacher's set page of its own.
set(NUMLAB_ESBUILD ${NUMLAB_WEB_SOURCE}/node_modules/.bin/esbuild)
file(GLOB page_modules CONFIGURE_DEPENDS ${NUMLAB_WEB_SOURCE}/*.js)
list(REMOVE_ITEM page_modules ${NUMLAB_WEB_SOURCE}/sw.js ${NUMLAB_WEB_SOURCE}/xterm.js)
foreach(bundle main views sets)
  add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/${bundle}.js
    COMMAND ${NUMLAB_ESBUILD} ${NUMLAB_WEB_SOURCE}/${bundle}.js --bundle --format=iife --minify
            --target=es2022 --log-level=warning --outfile=${NUMLAB_SITE_DIR}/${bundle}.js
    DEPENDS ${page_modules} ${NUMLAB_ESBUILD}
    VERBATIM)
  list(APPEND site_files ${NUMLAB_SITE_DIR}/${bundle}.js)
endforeach()
add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/xterm/xterm.js
  COMMAND ${NUMLAB_ESBUILD} ${NUMLAB_WEB_SOURCE}/xterm.js --bundle --format=iife --minify
          --target=es2022 --log-level=warning --outfile=${NUMLAB_SITE_DIR}/xterm/xterm.js
  DEPENDS ${NUMLAB_WEB_SOURCE}/xterm.js ${NUMLAB_XTERM_DIR}/lib/xterm.mjs ${NUMLAB_ESBUILD}
  VERBATIM)
list(APPEND site_files ${NUMLAB_SITE_DIR}/xterm/xterm.js)
foreach(file css/xterm.css LICENSE)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/xterm/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${NUMLAB_XTERM_DIR}/${file} ${NUMLAB_SITE_DIR}/xterm/${name}
    DEPENDS ${NUMLAB_XTERM_DIR}/${file}
    VERBATIM)
  list(APPEND site_files ${NUMLAB_SITE_DIR}/xterm/${name})
endforeach()

# Over HTTP(S) the page loads a second link of each program, in programs/http/, whose
# WebAssembly is a file of its own: the browser compiles it while it downloads
# (instantiateStreaming), where the embedded copy has to arrive whole, as text, before it is
# decoded and compiled. The single-file scripts stay for the page opened from a folder, which
# may fetch nothing.
set(served_link_options ${NUMLAB_WEB_LINK_OPTIONS})
list(REMOVE_ITEM served_link_options -sSINGLE_FILE=1)
foreach(program IN LISTS NUMLAB_PROGRAMS)
  get_target_property(sources ${program} SOURCES)
  get_target_property(source_dir ${program} SOURCE_DIR)
  get_target_property(libraries ${program} LINK_LIBRARIES)
  list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
  add_executable(${program}_served ${sources})
  target_link_libraries(${program}_served PRIVATE ${libraries})
  target_link_options(${program}_served PRIVATE ${served_link_options}
    -sEXPORT_NAME=numlab_${program})
  # The same file names as the single-file script, in a folder of their own: the script asks
  # for <name>.wasm beside itself.
  set_target_properties(${program}_served PROPERTIES OUTPUT_NAME ${program}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/served)
  foreach(extension js wasm)
    add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/programs/http/${program}.${extension}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/served/${program}.${extension}
              ${NUMLAB_SITE_DIR}/programs/http/${program}.${extension}
      DEPENDS ${program}_served
      VERBATIM)
    list(APPEND site_files ${NUMLAB_SITE_DIR}/programs/http/${program}.${extension})
  endforeach()
endforeach()

foreach(program IN LISTS NUMLAB_PROGRAMS)
  add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/programs/${program}.js
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}>
            ${NUMLAB_SITE_DIR}/programs/${program}.js
    DEPENDS ${program}
    VERBATIM)
  list(APPEND site_files ${NUMLAB_SITE_DIR}/programs/${program}.js)
endforeach()

# The app's icons and the favicon, drawn from one picture, web/icon.svg, whose drawing keeps
# inside the central 80 %: the maskable icon is the same picture on a full square of its
# background colour, which a launcher's mask may cut to any shape.
find_program(NUMLAB_RSVG_CONVERT rsvg-convert)
if(NOT NUMLAB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert draws the page's icons: install Debian's librsvg2-bin")
endif()
find_program(NUMLAB_NODE node REQUIRED)
set(icon_source ${NUMLAB_WEB_SOURCE}/icon.svg)
set(icon_background "#1d3557")
set(favicon_pictures)
foreach(side 16 32 48 192 512)
  set(picture ${NUMLAB_SITE_DIR}/icons/icon-${side}.png)
  if(side LESS 192)
    # The favicon's sizes are only its parts, not files of the site.
    set(picture ${CMAKE_BINARY_DIR}/favicon/icon-${side}.png)
    list(APPEND favicon_pictures ${picture})
  else()
    list(APPEND site_files ${picture})
  endif()
  get_filename_component(picture_dir ${picture} DIRECTORY)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${picture_dir}
    COMMAND ${NUMLAB_RSVG_CONVERT} -w ${side} -h ${side} -o ${picture} ${icon_source}
    DEPENDS ${icon_source}
    VERBATIM)
endforeach()
add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/icons/maskable-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMLAB_SITE_DIR}/icons
  COMMAND ${NUMLAB_RSVG_CONVERT} -w 512 -h 512 -b ${icon_background}
          -o ${NUMLAB_SITE_DIR}/icons/maskable-512.png ${icon_source}
  DEPENDS ${icon_source}
  VERBATIM)
add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/favicon.ico
  COMMAND ${NUMLAB_NODE} ${PROJECT_SOURCE_DIR}/tools/web_favicon.js ${NUMLAB_SITE_DIR}/favicon.ico
          ${favicon_pictures}
  DEPENDS ${favicon_pictures} ${PROJECT_SOURCE_DIR}/tools/web_favicon.js
  VERBATIM)
list(APPEND site_files ${NUMLAB_SITE_DIR}/icons/maskable-512.png ${NUMLAB_SITE_DIR}/favicon.ico)

# The service worker comes last: it names a cache after the version and a hash of the files a
# served page loads (tools/web_precache.js), and keeps those. The single-file programs (some
# 610 KB) are for the page opened from a folder, and CZYTAJ.txt for the zip's reader.
set(served_site_files ${site_files})
list(REMOVE_ITEM served_site_files ${NUMLAB_SITE_DIR}/CZYTAJ.txt)
foreach(program IN LISTS NUMLAB_PROGRAMS)
  list(REMOVE_ITEM served_site_files ${NUMLAB_SITE_DIR}/programs/${program}.js)
endforeach()
add_custom_command(OUTPUT ${NUMLAB_SITE_DIR}/sw.js
  COMMAND ${NUMLAB_NODE} ${PROJECT_SOURCE_DIR}/tools/web_precache.js ${NUMLAB_SITE_DIR}
          ${PROJECT_VERSION} ${NUMLAB_WEB_SOURCE}/sw.js ${served_site_files}
  DEPENDS ${site_files} ${NUMLAB_WEB_SOURCE}/sw.js ${PROJECT_SOURCE_DIR}/tools/web_precache.js
  VERBATIM)
add_custom_target(site ALL DEPENDS ${site_files} ${NUMLAB_SITE_DIR}/sw.js)

# `cmake --build --preset web --target serve`: the site on http://127.0.0.1:8000/, as the
# browser tests serve it (tools/web_serve.js), to try the app and its work offline. The port
# is the server's to choose at run time (NUMLAB_SERVE_PORT in the environment), so that a port
# held by another program needs no new configure.
add_custom_target(serve
  COMMAND ${NUMLAB_NODE} ${PROJECT_SOURCE_DIR}/tools/web_serve.js ${NUMLAB_SITE_DIR}
  USES_TERMINAL
  VERBATIM)
add_dependencies(serve site)

# The tests run the Linux programs beside the page, so a native build of this project (in
# <build>/host) builds them with the browser tests (tests/web), whose tests join this build's.
include(ExternalProject)
set(host_dir ${CMAKE_BINARY_DIR}/host)
ExternalProject_Add(web_browser_tests
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUMLAB_TESTS=OFF
             -DNUMLAB_WEB_SITE=${NUMLAB_SITE_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
add_dependencies(web_browser_tests site)
enable_testing()
file(WRITE ${CMAKE_BINARY_DIR}/web_browser_tests.cmake "subdirs(\"${host_dir}\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_BINARY_DIR}/web_browser_tests.cmake)
