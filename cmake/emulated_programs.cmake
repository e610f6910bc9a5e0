# In a cross build the kernel cannot start the target's programs, and the end-to-end tests
# start them with exec from inside the emulated test. They therefore exec a launcher script of
# the same name instead, which the kernel runs natively and which starts the program under
# CMAKE_CROSSCOMPILING_EMULATOR. Sets NUMLAB_PROGRAM_DIR to the launchers' directory.
set(NUMLAB_EMULATED_PROGRAMS peakseek sumorder gaussinv unitround key_probe)
set(NUMLAB_PROGRAM_DIR ${CMAKE_BINARY_DIR}/emulated)

string(JOIN " " emulator_command ${CMAKE_CROSSCOMPILING_EMULATOR})
foreach(program ${NUMLAB_EMULATED_PROGRAMS})
  file(WRITE ${NUMLAB_PROGRAM_DIR}/${program}
    "#!/bin/sh\nexec ${emulator_command} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${program} \"$@\"\n")
  file(CHMOD ${NUMLAB_PROGRAM_DIR}/${program}
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
