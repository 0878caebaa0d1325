# Project-wide helpers: one library per folder, tests beside the sources.

set(SNAKE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(SNAKE_WERROR)
  list(APPEND SNAKE_WARNINGS -Werror)
endif()

if(SNAKE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# snake_library(NAME SOURCES a.cpp ... DEPS lib ...)
function(snake_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SNAKE_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# snake_tests(NAME SOURCES a_test.cpp ... DEPS lib ...): one test program per library,
# every test case registered with CTest under a timeout.
function(snake_tests name)
  if(NOT SNAKE_TOP_LEVEL)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SNAKE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_testing GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SNAKE_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES TIMEOUT 60 ENVIRONMENT "SNAKE_ASSETS=${PROJECT_SOURCE_DIR}/assets"
    DISCOVERY_MODE PRE_TEST)
endfunction()

# snake_benchmark(NAME SOURCES a.cpp ... DEPS lib ...)
function(snake_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SNAKE_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY SNAKE_BENCHMARKS ${name})
endfunction()

# snake_subdirectories(): adds every folder beside this CMakeLists.txt that has a
# CMakeLists.txt of its own, in name order. Targets may be linked before they are defined,
# so the order only decides the build log; a new folder needs no edit of its parent.
macro(snake_subdirectories)
  # CONFIGURE_DEPENDS re-globs at build time, so a folder added later joins without a
  # manual re-configure.
  file(GLOB _snake_subdirs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _snake_subdirs)
  foreach(_snake_file ${_snake_subdirs})
    get_filename_component(_snake_dir ${_snake_file} DIRECTORY)
    add_subdirectory(${_snake_dir})
  endforeach()
endmacro()
