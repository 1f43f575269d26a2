# The browser build (emcmake with SKYPORT_WEB_PREFIX = the prefix scripts/bootstrap-web prints):
# the targets the native build gets from find_package, made from that prefix's libraries.
if(NOT SKYPORT_WEB_PREFIX OR NOT EXISTS ${SKYPORT_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "set SKYPORT_WEB_PREFIX to the prefix scripts/bootstrap-web prints (make web does)")
endif()
set(prefix ${SKYPORT_WEB_PREFIX})
# clang 14 reaches the Coroutines TS types engine/core/coroutine.h picks for libc++ 13.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM's JavaScript names its arguments $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)
list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
list(APPEND CMAKE_PREFIX_PATH ${prefix})
find_package(fmt CONFIG REQUIRED)

# The header-only libraries, copied from the -dev packages into the prefix.
add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${prefix}/include)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${prefix}/include)
add_library(Threads::Threads INTERFACE IMPORTED)  # the game runs on the page's one thread
add_library(OpenGL::GL INTERFACE IMPORTED)        # WebGL 2 comes with the link flags below

set(BULLET_INCLUDE_DIRS ${prefix}/include/bullet)
set(BULLET_LIBRARIES ${prefix}/lib/libBulletDynamics.a ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)
set(STB_INCLUDE_DIR ${prefix}/include/stb)
# Debian ships stb compiled as a shared library; here its implementation is compiled in.
add_library(stb STATIC ${CMAKE_SOURCE_DIR}/web/stb.cpp)
target_include_directories(stb SYSTEM PRIVATE ${STB_INCLUDE_DIR})

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${prefix}/lib/libSDL2.a)

set(SKYPORT_TESTS OFF CACHE BOOL "" FORCE)
set(SKYPORT_BENCH OFF CACHE BOOL "" FORCE)

# The page: skyport.html/.js/.wasm/.data in the build folder; web/dist.cmake lays out dist/.
function(skyport_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js -sMINIFY_HTML=0
    -sENVIRONMENT=web,worker,node -sTOTAL_STACK=1048576
    # SDL's audio reaches these through the page; a literal $ does not survive CMake.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=@${web}/runtime-methods.json"
    --shell-file ${web}/shell.html --pre-js ${web}/pre.js
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/shell.html ${web}/pre.js ${web}/library-funcs.json ${web}/runtime-methods.json)
endfunction()

# build/web/dist: everything a static web host needs, nothing else. The icons are drawn by the
# game's own icon code (the desktop's icon tool, run under node).
function(skyport_web_dist target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(icons ${CMAKE_BINARY_DIR}/icons)
  add_executable(skyport_icon ${CMAKE_SOURCE_DIR}/app/tools/skyport_icon.cpp)
  target_link_libraries(skyport_icon PRIVATE content)
  target_link_options(skyport_icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)
  add_custom_command(OUTPUT ${icons}/hicolor/512x512/apps/skyport.png
    COMMAND skyport_icon ${icons} DEPENDS skyport_icon VERBATIM)
  add_custom_target(skyport_dist ALL
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWEB=${web} -DICONS=${icons}
            -DDIST=${CMAKE_BINARY_DIR}/dist -P ${web}/dist.cmake
    DEPENDS ${target} ${icons}/hicolor/512x512/apps/skyport.png ${web}/sw.js ${web}/manifest.webmanifest
    VERBATIM)
endfunction()

# The scenario suite under node: the same scripts, fixed step, no WebGL.
function(skyport_web_scenarios)
  set(SKYPORT_SCENARIO_EXE "node;--no-experimental-fetch;${CMAKE_BINARY_DIR}/skyport.js")
  set(SKYPORT_SCENARIO_RUN_DIR ${CMAKE_BINARY_DIR})
  include(${CMAKE_SOURCE_DIR}/tests/scenarios.cmake)
endfunction()

# The page in headless Chromium (tests/web/*.test.mjs, node's test runner), one test per file;
# each starts its own browser (two cores a test).
function(skyport_web_browser_tests)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.test.mjs)
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME browser/${name} COMMAND node --test ${t} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
    set_tests_properties(browser/${name} PROPERTIES LABELS browser TIMEOUT 1500 PROCESSORS 2 COST 100
      ENVIRONMENT "SKYPORT_WEB_DIST=${CMAKE_BINARY_DIR}/dist;SKYPORT_WEB_SHOTS=${CMAKE_BINARY_DIR}/shots;SKYPORT_NATIVE=${CMAKE_SOURCE_DIR}/build/release/skyport")
  endforeach()
endfunction()
