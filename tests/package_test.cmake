# Builds the Debian package from this build tree, extracts it with dpkg-deb into a temporary root
# (no root rights needed) and runs the extracted game headless on a script read from stdin, with
# nothing of the build tree in its environment.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out ${WORK}/root ${WORK}/home)
execute_process(COMMAND cpack -G DEB -B ${WORK}/out --config ${BUILD_DIR}/CPackConfig.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs ${WORK}/out/skyport_*.deb)
if(NOT rc EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack failed (${rc}): ${out}${err}")
endif()
list(GET debs 0 deb)
execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends)
if(NOT depends MATCHES "libsdl2" OR NOT depends MATCHES "fonts-dejavu-core")
  message(FATAL_ERROR "the package's Depends misses a library or the fonts: ${depends}")
endif()
execute_process(COMMAND dpkg-deb -x ${deb} ${WORK}/root RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${err}")
endif()
foreach(f usr/bin/skyport usr/share/applications/skyport.desktop
          usr/share/icons/hicolor/256x256/apps/skyport.png usr/share/doc/skyport/README.md)
  if(NOT EXISTS ${WORK}/root/${f})
    message(FATAL_ERROR "the package has no ${f}")
  endif()
endforeach()
file(WRITE ${WORK}/script.sky "wait 1\nexpect scene == 1\nexpect /canvasPlane active == true\nquit\n")
execute_process(COMMAND env -i PATH=/usr/bin:/bin HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/data
                  ${WORK}/root/usr/bin/skyport --headless --start free-flight --script -
  INPUT_FILE ${WORK}/script.sky RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the extracted skyport exited ${rc}: ${out}${err}")
endif()
# Saves go to the XDG data folder.
if(NOT EXISTS ${WORK}/home/data/skyport)
  message(FATAL_ERROR "the extracted skyport kept no data folder under XDG_DATA_HOME")
endif()
execute_process(COMMAND ${WORK}/root/usr/bin/skyport --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^skyport ${VERSION}")
  message(FATAL_ERROR "--version said '${version}'")
endif()
