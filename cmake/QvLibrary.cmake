# qv_unity(<target>) compiles the target as a unity build when QV_UNITY is
# on. File-local names (static functions, anonymous namespaces, fixtures,
# constants) then share one translation unit with the rest of the batch, so
# they carry their file's subject in their name (docs/ARCHITECTURE.md).
# Generated scanners and parsers stay out: their macros are not ours.
# g++ warns about a class with a base in an anonymous namespace (a test
# fixture) unless it is defined in the main file; in a batch every source but
# the batch file counts as a header, so that warning is off there.
function(qv_unity target)
  if(QV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# qv_subsystem(<name> [LIBS libs...] [EXCLUDE files...])
# Builds every .cpp of the calling folder into an object library and adds it
# to qv_all. Extra system libraries go to qv_all's link interface.
set_property(GLOBAL PROPERTY QV_OBJECT_LIBS "")
set_property(GLOBAL PROPERTY QV_LINK_LIBS "")

function(qv_subsystem name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;INCLUDES;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(x IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  list(APPEND srcs ${ARG_SOURCES})
  if(NOT srcs)
    return()
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder IN_LIST QV_LAYERS)
    message(FATAL_ERROR "src/${folder} is not declared with qv_layer in cmake/QvLibrary.cmake")
  endif()
  add_library(${name} OBJECT ${srcs})
  qv_unity(${name})
  # The extra sources are the generated scanners and parsers.
  if(ARG_SOURCES)
    set_source_files_properties(${ARG_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated ${ARG_INCLUDES})
  set_property(GLOBAL APPEND PROPERTY QV_OBJECT_LIBS ${name})
  if(ARG_LIBS)
    # The object library sees the system libraries' include paths; qv_all
    # carries them to whatever links it.
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY QV_LINK_LIBS ${ARG_LIBS})
  endif()
endfunction()

function(qv_finish_all)
  get_property(objs GLOBAL PROPERTY QV_OBJECT_LIBS)
  get_property(libs GLOBAL PROPERTY QV_LINK_LIBS)
  foreach(o IN LISTS objs)
    target_sources(qv_all PRIVATE $<TARGET_OBJECTS:${o}>)
  endforeach()
  target_link_libraries(qv_all PUBLIC ${libs})
endfunction()

# The tests' own sources compile without optimisation in the sanitizer build:
# the code under test keeps the build's level, while the test bodies, mostly
# expanded assertion macros, build about a third faster at -O0 and run about
# as fast. It keeps a cold `make test` on 2 cores within its budget.
function(qv_test_build_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# qv_test(<name> <dir>) builds every .cpp of one test folder into one test
# program, linked with the shared test support and qv_all.
function(qv_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  qv_unity(${name})
  target_link_libraries(${name} PRIVATE qv_test_support qv_all GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${dir}")
  qv_test_build_options(${name})
  # One CTest entry per program: a sanitizer process start per test case
  # would cost more than the tests themselves.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# ---- Layers ----------------------------------------------------------------
# Which folder of src/ may include which. Each folder declares the folders it
# uses directly; it may include those and whatever they use in turn, never
# anything else. The declarations must form no cycle, and the walls below must
# hold for what each folder reaches. A new folder is declared here before
# its first file. `make test` checks
# every source file against this table (cmake/CheckLayers.cmake); the reasons
# are in docs/ARCHITECTURE.md.
#
# qv_layer(<folder> [USES folders...])
set(QV_LAYERS "")
macro(qv_layer folder)
  cmake_parse_arguments(QVL "" "" "USES" ${ARGN})
  list(APPEND QV_LAYERS ${folder})
  string(REPLACE "/" "_" _qvl_key "${folder}")
  set(QV_USES_${_qvl_key} ${QVL_USES})
endmacro()

# Bottom to top.
qv_layer(platform)
qv_layer(core             USES platform)
qv_layer(lib/table        USES platform)
qv_layer(display          USES core)
qv_layer(link             USES core)
qv_layer(packet           USES link core)
qv_layer(Adventure/script USES core)
qv_layer(Adventure        USES Adventure/script packet link core lib/table)
qv_layer(panes            USES display packet link core)
qv_layer(Adventure/story  USES Adventure panes)
qv_layer(world            USES panes display packet link core lib/table)
qv_layer(screens          USES panes world Adventure packet link display core lib/table)
qv_layer(panels           USES panes world packet link display core lib/table)
qv_layer(dialogs          USES panes world packet link display core lib/table)
qv_layer(dialogs/info     USES dialogs panes world packet link display core lib/table)
# The board and mail client closes the window buttons' windows and hands
# their keys on, so it stands above the panels.
qv_layer(bulletin         USES panels dialogs panes world packet link display core lib/table)
qv_layer(app              USES screens panels dialogs/info dialogs bulletin Adventure/story world panes Adventure packet
                               link display core lib/table platform)

# Walls: qv_wall(<folder> <folders it must never reach>), adding to any wall
# already on the folder. A wall on a folder holds for its subfolders too,
# unless an exception below lifts it.
set(QV_WALLS "")
macro(qv_wall folder)
  if(NOT "${folder}" IN_LIST QV_WALLS)
    list(APPEND QV_WALLS ${folder})
  endif()
  string(REPLACE "/" "_" _qvl_key "${folder}")
  list(APPEND QV_WALL_${_qvl_key} ${ARGN})
endmacro()
# The in-process server knows nothing of the client; it reaches the client's
# screens only through the hooks record that src/app installs.
qv_wall(Adventure display panes world screens panels dialogs bulletin app)
# The client's map view learns the world from packets only, as it would from
# an online server.
qv_wall(world Adventure)
# Nothing below the application reaches it.
foreach(_qvl_folder IN ITEMS platform core lib/table display link packet Adventure Adventure/story panes world screens
                              panels dialogs bulletin)
  qv_wall(${_qvl_folder} app)
endforeach()

# Exceptions, the one place that lists them: qv_layer_exception(<folder>
# <walled folder> <reason>) lifts that wall for the folder.
set(QV_LAYER_EXCEPTIONS "")
macro(qv_layer_exception folder walled reason)
  list(APPEND QV_LAYER_EXCEPTIONS "${folder}>${walled}")
endmacro()
qv_layer_exception(Adventure/story Adventure
  "the story screens are client panes; the layout files them with the adventure whose story they show")

# Headers of the system that only src/platform includes, and headers nothing
# includes (regular expressions): <chrono> does not compile with the
# code-page literals; platform/Clock.h stands in for it.
set(QV_FORBIDDEN_HEADERS "^chrono$")
set(QV_PLATFORM_ONLY_HEADERS
  "^SDL" "^unistd\\.h$" "^sys/" "^fcntl\\.h$" "^dlfcn\\.h$" "^iconv\\.h$" "^netdb\\.h$" "^netinet/" "^arpa/"
  "^signal\\.h$" "^execinfo\\.h$" "^pthread\\.h$" "^dirent\\.h$" "^termios\\.h$" "^poll\\.h$" "^time\\.h$"
  "^libav" "^libsw" "^mpg123\\.h$" "^fluidsynth" "^windows\\.h$" "^curl/")
# Headers of src/platform that the rest of the program never includes: what
# tests read and control of the headless back end, and what the back ends of
# a concern say to its shared part.
set(QV_PLATFORM_PRIVATE_HEADERS "^platform/Headless\\.h$" "^platform/BackendParts\\.h$" "^platform/SdlState\\.h$"
  "^platform/WindowImeOrder\\.h$")
