# Runs one automation script headless in a fresh data directory and checks the exit code.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EXE} --headless --data-dir ${WORK} --seed 1 --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL ${EXPECT})
  message(FATAL_ERROR "script exited ${rc}, expected ${EXPECT}")
endif()
