# Renders a manual page as plain text for Windows, which has no man: groff in ASCII, with no
# overstriking or escape sequences for bold and underline, and Windows line ends, so Notepad
# shows it as a terminal would.
#   cmake -DGROFF=<groff> -DSOURCE=<page.1> -DOUTPUT=<page.txt> -P render_manual_page.cmake
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou ${SOURCE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff could not render ${SOURCE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
