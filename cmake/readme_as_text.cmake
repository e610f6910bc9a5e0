# Turns the Markdown README into the README.txt of the Windows zip, which is opened in Notepad.
# The zip holds neither docs/ nor the pictures, so a link keeps only its text (a path of the
# source tree, named there as the README names its other files), a picture becomes its
# description in brackets, and a web address stands in parentheses after its text. The rest
# stays Markdown, which reads as plain text. Windows line ends, and a UTF-8 byte-order mark:
# without it an older Notepad takes the text for the ANSI code page and garbles π, − and ×.
#   cmake -DSOURCE=<README.md> -DOUTPUT=<README.txt> -P readme_as_text.cmake
file(READ ${SOURCE} text)
string(REGEX REPLACE "!\\[([^]]*)\\]\\([^)]*\\)" "[picture: \\1]" text "${text}")
string(REGEX REPLACE "\\[([^]]*)\\]\\(([a-z]+://[^)]*)\\)" "\\1 (\\2)" text "${text}")
string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT} "${byte_order_mark}${text}")
