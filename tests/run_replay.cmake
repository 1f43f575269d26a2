# Records the built-in pilot's run of quick level LEVEL (a headless game, as scenarios run) and
# replays the recording headless: the replay must reach the recorded outcome exactly. The copy of
# the recording truncated and the one with a flipped byte must be refused with one line (exit 2).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/course.sky "autopilot course\nwait 200\n")
execute_process(COMMAND ${EXE} --headless --data-dir ${WORK}/data --seed 1 --start quick ${LEVEL} --script ${WORK}/course.sky
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(best ${WORK}/data/replays/quick-${LEVEL}.run)
if(NOT rc EQUAL 0 OR NOT EXISTS ${best})
  message(FATAL_ERROR "the recorded run: exit ${rc}, no best run kept\n${out}${err}")
endif()
execute_process(COMMAND ${EXE} replay ${best} --headless RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "replayed: finished in" OR NOT out MATCHES "the replay is the recorded run")
  message(FATAL_ERROR "replay of quick level ${LEVEL}: exit ${rc}")
endif()

# Damaged copies: cut in the middle, and one byte near the end changed (coreutils do the bytes).
file(SIZE ${best} size)
math(EXPR half "${size} / 2")
math(EXPR at "${size} - 20")
execute_process(COMMAND sh -c "head -c $1 \"$2\" > \"$3/truncated.run\" && cp \"$2\" \"$3/flipped.run\" &&
  printf '\\377' | dd of=\"$3/flipped.run\" bs=1 seek=$4 conv=notrunc 2>/dev/null" sh ${half} ${best} ${WORK} ${at})
foreach(name truncated flipped)
  execute_process(COMMAND ${EXE} replay ${WORK}/${name}.run --headless RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}${err}" line)
  if(NOT rc EQUAL 2 OR line MATCHES "\n" OR NOT line MATCHES "(truncated|damaged)")
    message(FATAL_ERROR "the ${name} recording: exit ${rc}: ${out}${err}")
  endif()
endforeach()
