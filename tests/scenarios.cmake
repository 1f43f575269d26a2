# Scenario tests: automation scripts run against the headless game. A script whose name ends in
# .fail.sky must exit 1, .bad.sky must exit 2; every other script must pass. The desktop build
# runs them with SKYPORT_SCENARIO_EXE its program; the browser build with node and its script,
# started in SKYPORT_SCENARIO_RUN_DIR (where its data file is).
set(SKYPORT_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
if(NOT SKYPORT_SCENARIO_RUN_DIR)
  set(SKYPORT_SCENARIO_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
file(GLOB scenarios CONFIGURE_DEPENDS ${SKYPORT_TESTS_DIR}/scenarios/*.sky)
foreach(script ${scenarios})
  get_filename_component(name ${script} NAME)
  set(expect 0)
  if(name MATCHES "\\.fail\\.sky$")
    set(expect 1)
  elseif(name MATCHES "\\.bad\\.sky$")
    set(expect 2)
  endif()
  add_test(NAME scenario/${name}
    COMMAND ${CMAKE_COMMAND} "-DEXE=${SKYPORT_SCENARIO_EXE}" -DRUN_DIR=${SKYPORT_SCENARIO_RUN_DIR} -DSCRIPT=${script} -DEXPECT=${expect}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name}
            -P ${SKYPORT_TESTS_DIR}/run_scenario.cmake)
  # A flight outlasts most unit tests: start scenarios first, so a fresh tree (no timings yet)
  # does not end on one.
  set_tests_properties(scenario/${name} PROPERTIES LABELS scenario COST 2)
endforeach()

# Every story level flown with every other plane it offers (level 4 offers neither 1 nor 2), one
# scenario a row made from one template; each takes about a second of CPU. Label story-table.
set(story_table ${CMAKE_CURRENT_BINARY_DIR}/story-table)
foreach(LEVEL RANGE 9)
  foreach(PLANE RANGE 1 4)
    if(LEVEL EQUAL 4 AND PLANE LESS 3)
      continue()
    endif()
    math(EXPR COINS "(${LEVEL} + 1) * 3000")
    math(EXPR NEXT "${LEVEL} + 1")
    if(NEXT GREATER 9)
      set(NEXT 9)  # the last level stays the one offered
    endif()
    set(name story-level-${LEVEL}-plane-${PLANE}.sky)
    configure_file(${SKYPORT_TESTS_DIR}/scenarios/story-table/story-plane.sky.in ${story_table}/${name} @ONLY)
    add_test(NAME scenario/${name}
      COMMAND ${CMAKE_COMMAND} "-DEXE=${SKYPORT_SCENARIO_EXE}" -DRUN_DIR=${SKYPORT_SCENARIO_RUN_DIR} -DSCRIPT=${story_table}/${name} -DEXPECT=0
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name}
              -P ${SKYPORT_TESTS_DIR}/run_scenario.cmake)
    set_tests_properties(scenario/${name} PROPERTIES LABELS "scenario;story-table" COST 2)
  endforeach()
endforeach()

