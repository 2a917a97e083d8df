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
  add_library(${name} OBJECT ${srcs})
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

# qv_test(<name> <dir>) builds every .cpp of one test folder into one test
# program, linked with the shared test support and qv_all.
function(qv_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE qv_test_support qv_all GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA_DIR="${dir}")
  # One CTest entry per program: a sanitizer process start per test case
  # would cost more than the tests themselves.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()
