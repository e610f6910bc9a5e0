# The page's npm packages (xterm.js, and puppeteer-core for the browser tests), installed at
# configure time from the committed package-lock.json when the web folder has none yet, so
# that a fresh clone builds the page with one command. --ignore-scripts: no package runs code
# of its own while it is installed (the tests use Debian's Chromium, never a downloaded
# browser). Usable in script mode too:
#   cmake -DNUMLAB_WEB_SOURCE=<folder> -P cmake/web_packages.cmake
function(numlab_install_web_packages web_dir)
  # Only into a folder without modules: npm ci starts by deleting node_modules, which a
  # configure must not do behind one's back.
  if(EXISTS ${web_dir}/node_modules)
    # npm writes its own record of what it installed; a lock file changed since (a pull that
    # adds a package) leaves the folder short of it.
    if(${web_dir}/package-lock.json IS_NEWER_THAN ${web_dir}/node_modules/.package-lock.json)
      message(WARNING "${web_dir}/package-lock.json changed after the packages were installed: "
        "run `npm ci --prefix ${web_dir} --ignore-scripts` to bring them up to date")
    endif()
    return()
  endif()
  find_program(NUMLAB_NPM npm)
  if(NOT NUMLAB_NPM)
    message(FATAL_ERROR "npm is not installed, and the web page needs its packages in "
      "${web_dir}/node_modules: install npm (Debian's package npm) and configure again")
  endif()
  message(STATUS "Installing the page's npm packages from ${web_dir}/package-lock.json")
  execute_process(
    COMMAND ${NUMLAB_NPM} ci --prefix ${web_dir} --ignore-scripts --no-audit --no-fund
    RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0)
    message(FATAL_ERROR "`npm ci --prefix ${web_dir}` failed (${npm_result}): the page's "
      "packages come from the npm registry the first time")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  numlab_install_web_packages(${NUMLAB_WEB_SOURCE})
endif()
