# Runs skyport with each bad command line of CASES ("args;...|why" items) and checks it exits 2
# with its one line before anything opens: DISPLAY points at no server, so a window would fail.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/a-file "not a folder")
file(WRITE ${WORK}/bad.sky "wait 1e300\n")
set(cases
  "--start|free-flight|--plane|9|there is no such plane"
  "--plane|2|--plane needs --start free-flight or --demo"
  "--at|5|--at needs --screenshot FILE"
  "--script|${WORK}|it is a folder, not a script"
  "--script|/dev/zero|line 1 is longer than 65536 bytes"
  "--start|story|12|needs a level number from 0 to 9"
  "--data-dir|${WORK}/a-file|is not a directory"
  "--data-dir|${WORK}/a-file/sub|cannot create data directory"
  "progress|--data-dir|${WORK}/a-file|is not a directory"
  "--script|${WORK}/missing.sky|cannot read it: No such file"
  "--script|${WORK}/bad.sky|wait takes SECONDS"
  "--pref|NoValue|--pref needs KEY=VALUE"
  "--frame-time|0.00000001|--frame-time needs seconds")
set(failed "")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts why)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DISPLAY=:987 XDG_DATA_HOME=${WORK}/xdg ${EXE} ${parts}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 2 OR NOT "${out}${err}" MATCHES "${why}")
    string(APPEND failed "skyport ${parts}: exit ${rc}: ${out}${err}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
