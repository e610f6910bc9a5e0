# Installation and packages. `cmake --install <build> --prefix P` puts the four programs in
# P/bin and, except on Windows, their manual pages in P/share/man/man1 and the documentation in
# P/share/doc/numlab. CPack turns the same rules into a Debian package (`cpack -G DEB`, in the
# release build), from a Windows build a zip of the programs, the README and the manual pages as
# text (`cpack -G ZIP`), or from the web build a zip of the page's folder,
# numlab-<version>-web.zip (`cpack`).
include(GNUInstallDirs)

set(NUMLAB_PROGRAMS peakseek sumorder gaussinv unitround)
set(NUMLAB_MAINTAINER "numlab maintainers <numlab@example.org>")

if(EMSCRIPTEN)
  # The page's folder as it is, to put on a web server or to open from disk.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/site/ DESTINATION .)
elseif(WIN32)
  # A flat zip: the programs beside the README, which Windows users open with a double click.
  install(TARGETS ${NUMLAB_PROGRAMS} RUNTIME DESTINATION .)

  # The README as a text for Notepad, its links made plain: what they point to is not in the zip.
  set(readme_text ${CMAKE_BINARY_DIR}/packaged/README.txt)
  add_custom_command(OUTPUT ${readme_text}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${readme_text}
      -P ${PROJECT_SOURCE_DIR}/cmake/readme_as_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/readme_as_text.cmake
    VERBATIM)

  # Windows has no man: each manual page goes beside its program as text, peakseek.txt and so
  # on, which "--help" names.
  find_program(GROFF_PROGRAM groff REQUIRED)
  set(text_pages)
  foreach(program IN LISTS NUMLAB_PROGRAMS)
    set(page ${CMAKE_BINARY_DIR}/packaged/${program}.txt)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF_PROGRAM}
        -DSOURCE=${PROJECT_SOURCE_DIR}/man/${program}.1 -DOUTPUT=${page}
        -P ${PROJECT_SOURCE_DIR}/cmake/render_manual_page.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${program}.1
        ${PROJECT_SOURCE_DIR}/cmake/render_manual_page.cmake
      VERBATIM)
    list(APPEND text_pages ${page})
  endforeach()
  add_custom_target(text_documents ALL DEPENDS ${readme_text} ${text_pages})
  install(FILES ${readme_text} ${text_pages} DESTINATION .)
else()
  install(TARGETS ${NUMLAB_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Pages and changelog compressed as Debian does it: gzip -9n, without a name or a time stamp,
  # so the package is the same whenever it is built.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(packaged_dir ${CMAKE_BINARY_DIR}/packaged)
  configure_file(packaging/changelog.in ${packaged_dir}/changelog @ONLY)
  set(compressed_files)
  foreach(source IN LISTS NUMLAB_PROGRAMS ITEMS changelog)
    if(source STREQUAL "changelog")
      set(input ${packaged_dir}/changelog)
    else()
      set(input ${PROJECT_SOURCE_DIR}/man/${source}.1)
      set(source ${source}.1)
    endif()
    add_custom_command(OUTPUT ${packaged_dir}/${source}.gz
      COMMAND ${GZIP_PROGRAM} -9n -c ${input} > ${packaged_dir}/${source}.gz
      DEPENDS ${input}
      VERBATIM)
    list(APPEND compressed_files ${packaged_dir}/${source}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})

  list(TRANSFORM NUMLAB_PROGRAMS APPEND .1.gz OUTPUT_VARIABLE pages)
  list(TRANSFORM pages PREPEND ${packaged_dir}/)
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md packaging/copyright ${packaged_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # What the README links to, where its links expect it: the documents in docs/ with the
  # pictures they show, and the pictures the README shows. Those of web/ are named one by one,
  # as the README links them: a directory rule would bring web/node_modules along, as empty
  # folders or with the pictures of packages.
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md"
    PATTERN "*.png")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  # The link targets only: a "]" in a list element would keep CMake from splitting the list.
  string(REGEX MATCHALL "[(]web/[^)/]+[.]png[)]" picture_links "${readme}")
  list(TRANSFORM picture_links REPLACE "^[(](.*)[)]$" "${PROJECT_SOURCE_DIR}/\\1")
  list(REMOVE_DUPLICATES picture_links)
  install(FILES ${picture_links} DESTINATION ${CMAKE_INSTALL_DOCDIR}/web)
endif()

set(CPACK_PACKAGE_NAME numlab)
set(CPACK_PACKAGE_VENDOR "numlab")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console programs for a numerical-methods laboratory")
set(CPACK_PACKAGE_CONTACT ${NUMLAB_MAINTAINER})
set(CPACK_STRIP_FILES ON)
if(EMSCRIPTEN)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME numlab-${PROJECT_VERSION}-web)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${NUMLAB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary above this text as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Four small interactive programs with dialogues in Polish, for students and
teachers who compare the printed digits with hand calculations:
peakseek finds a local extremum of a test function by Newton's method,
sumorder shows the error caused by the order of a chopped summation,
gaussinv inverts a matrix of dimension up to 35 by Gauss-Jordan elimination
in single precision, and unitround estimates the machine epsilon of double
precision. Intermediate results carry a 64-bit significand and are rounded at
fixed points, so every machine prints the same digits.")
# Directories and files as dpkg expects them, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
