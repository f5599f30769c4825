# Helpers shared by every directory of the tree.

# The warnings of the tree's own targets (code that is not ours keeps its own).
set(JV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # gcc 12 warns falsely on std::string concatenation inlined when optimising.
  list(APPEND JV_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(JV_WARNINGS_AS_ERRORS)
  list(APPEND JV_WARNINGS -Werror)
endif()

# jv_library(<name> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# One static library per directory of the layout. Includes are written from the
# top of the tree ("model/core/DBase.h").
function(jv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${JV_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY JV_LIBRARIES ${name})
endfunction()

# jv_write_library_graph(<file> [<archives file>]): one line per library of
# the tree, the library and the libraries of the tree it links ("jv_a jv_b
# jv_c"), for the check that they stand on each other in one direction; the
# second file holds the same lines with each library's archive
# ("jv_a|/path/libjv_a.a|jv_b jv_c"), for the check of their symbols. Call it
# once every library is defined.
function(jv_write_library_graph file)
  get_property(libs GLOBAL PROPERTY JV_LIBRARIES)
  set(text "")
  set(archives "")
  foreach(lib IN LISTS libs)
    get_target_property(links ${lib} LINK_LIBRARIES)
    set(deps "")
    if(links)
      foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<(TARGET_NAME_IF_EXISTS|LINK_ONLY):(.*)>$" "\\2" link "${link}")
        if(link IN_LIST libs)
          list(APPEND deps ${link})
        endif()
      endforeach()
    endif()
    list(JOIN deps " " joined)
    string(APPEND text "${lib} ${joined}\n")
    string(APPEND archives "${lib}|$<TARGET_FILE:${lib}>|${joined}\n")
  endforeach()
  file(WRITE ${file} "${text}")
  # The same graph with each library's archive, for the check of the symbols.
  if(ARGC GREATER 1)
    file(GENERATE OUTPUT ${ARGV1} CONTENT "${archives}")
  endif()
endfunction()

# jv_test(<name> SOURCES <files...> [DEPS <targets...>])
# One GoogleTest executable per test directory, registered with CTest. Widget
# tests run on the offscreen platform; tests never see the user's own profile.
function(jv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # Test code is mostly assertions: it compiles much faster unoptimised, and
  # the code under test keeps the optimisation of its own library.
  target_compile_options(${name} PRIVATE ${JV_WARNINGS} -O0)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;JV_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp/${name};JV_PROFILE_DIR=${CMAKE_BINARY_DIR}/test-tmp/${name}/profile"
    TIMEOUT 600)
endfunction()

# jv_benchmark(<name> SOURCES <files...> [DEPS <targets...>]): built, never run by CI.
function(jv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${JV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# jv_libraries_on(<var> <library>): the libraries of the tree that stand on
# <library>, directly or through others, <library> itself included.
function(jv_libraries_on var base)
  get_property(libs GLOBAL PROPERTY JV_LIBRARIES)
  set(found ${base})
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    foreach(lib IN LISTS libs)
      if(lib IN_LIST found)
        continue()
      endif()
      get_target_property(links ${lib} LINK_LIBRARIES)
      foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<(TARGET_NAME_IF_EXISTS|LINK_ONLY):(.*)>$" "\\2" link "${link}")
        if(link IN_LIST found)
          list(APPEND found ${lib})
          set(grew TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
