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
# Each row is flown by the mission pilot and by the player pilot (which sees only the screen;
# with plane 0 too, which story-level-N.sky flies for the mission pilot). The player pilot does
# not yet keep the escort of levels 2 and 6 in range with planes 3 and 4, the fastest (it
# follows the guide line's end, which weaves with the jet).
set(story_table ${CMAKE_CURRENT_BINARY_DIR}/story-table)
function(add_table_scenario name)
  add_test(NAME scenario/${name}
    COMMAND ${CMAKE_COMMAND} "-DEXE=${SKYPORT_SCENARIO_EXE}" -DRUN_DIR=${SKYPORT_SCENARIO_RUN_DIR} -DSCRIPT=${story_table}/${name} -DEXPECT=0
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${name}
            -P ${SKYPORT_TESTS_DIR}/run_scenario.cmake)
  set_tests_properties(scenario/${name} PROPERTIES LABELS "scenario;story-table" COST 2)
endfunction()
foreach(MODE mission player)
  foreach(LEVEL RANGE 9)
    foreach(PLANE RANGE 4)
      if((LEVEL EQUAL 4 AND PLANE GREATER 0 AND PLANE LESS 3) OR (MODE STREQUAL mission AND PLANE EQUAL 0) OR
         (MODE STREQUAL player AND PLANE GREATER 2 AND (LEVEL EQUAL 2 OR LEVEL EQUAL 6)))
        continue()
      endif()
      math(EXPR NEXT "${LEVEL} + 1")
      if(NEXT GREATER 9)
        set(NEXT 9)  # the last level stays the one offered
      endif()
      # The mission pilot earns the checklist's and the landing's stars; the player pilot also
      # takes the level's own star, which it meets on its way, for the third star and its coins.
      if(MODE STREQUAL mission)
        set(name story-level-${LEVEL}-plane-${PLANE}.sky)
        set(STARS 2)
        math(EXPR COINS "(${LEVEL} + 1) * 3000")
      else()
        set(name player-story-${LEVEL}-plane-${PLANE}.sky)
        set(STARS 3)
        math(EXPR COINS "(${LEVEL} + 1) * 4500")
      endif()
      configure_file(${SKYPORT_TESTS_DIR}/scenarios/story-table/story-plane.sky.in ${story_table}/${name} @ONLY)
      add_table_scenario(${name})
    endforeach()
  endforeach()
endforeach()

# The ten quick levels flown by the player pilot: each course row (quick-course-N.sky) with the
# course pilot swapped for it, the same outcome and reward checked.
foreach(LEVEL RANGE 9)
  set(row_file ${SKYPORT_TESTS_DIR}/scenarios/quick-course-${LEVEL}.sky)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${row_file})
  file(READ ${row_file} row)
  string(REPLACE "autopilot course" "autopilot player" row "${row}")
  file(WRITE ${story_table}/player-quick-${LEVEL}.sky "${row}")
  add_table_scenario(player-quick-${LEVEL}.sky)
endforeach()
