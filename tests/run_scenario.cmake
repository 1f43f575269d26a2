# Runs one automation script headless in a fresh data directory and checks the exit code.
# A line "# args: ..." in the script adds command-line arguments (say, --start free-flight).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} arg_lines REGEX "^# *args:")
set(extra "")
foreach(line ${arg_lines})
  string(REGEX REPLACE "^# *args:" "" line "${line}")
  separate_arguments(more UNIX_COMMAND "${line}")
  list(APPEND extra ${more})
endforeach()
# EXE may be a list (node and the browser build's script, which finds its files from RUN_DIR).
if(NOT RUN_DIR)
  set(RUN_DIR ${WORK})
endif()
execute_process(COMMAND ${EXE} --headless --data-dir ${WORK} --seed 1 ${extra} --script ${SCRIPT}
  WORKING_DIRECTORY ${RUN_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "script exited ${rc}, expected ${EXPECT}")
endif()
