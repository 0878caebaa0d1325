# Project-wide helpers: one library per folder, tests beside the sources.

set(SNAKE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(SNAKE_WERROR)
  list(APPEND SNAKE_WARNINGS -Werror)
endif()

# Compressed debug sections: a build tree is a third of its size, backtraces unchanged.
add_compile_options(-gz)
add_link_options(-gz)

# Links a few at a time: under the sanitizers each of the largest test programs takes
# several GB to link, and a full set of them at once ran a 24 GB machine out of memory.
cmake_host_system_information(RESULT SNAKE_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR SNAKE_LINK_JOBS "${SNAKE_MEMORY_MB} / 8192")
if(SNAKE_LINK_JOBS LESS 1)
  set(SNAKE_LINK_JOBS 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS snake_link=${SNAKE_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK snake_link)

# Packed relative relocations: the sanitizers' check records are pointer tables, and as plain
# relocations they took a third of each sanitizer test program (about 0.4 GB in the largest).
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" SNAKE_HAS_PACKED_RELOCS)
if(SNAKE_HAS_PACKED_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang knows no "=local"; its plain -Wshadow is far wider than gcc's local one.
  list(REMOVE_ITEM SNAKE_WARNINGS -Wshadow=local)
endif()

# Every library instrumented for coverage, ASan and UBSan; only the fuzz targets link libFuzzer.
if(SNAKE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SNAKE_SANITIZE)
  # Globals are left unguarded: gcc pads every one of the undefined-behaviour checker's
  # records with a red zone, which made the tree four times the checker's own size and more
  # than a small disk holds. Heap, stack and use-after-free checks are unchanged.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                      --param=asan-globals=0)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# A test's time limit: the sanitizer build runs unoptimised and checks every access, up to
# fifty times slower than the release build for the heaviest tests.
if(SNAKE_SANITIZE)
  set(SNAKE_TEST_TIMEOUT 180)
else()
  set(SNAKE_TEST_TIMEOUT 60)
endif()

# Unity builds: the heavy cost of a source here is instantiating the same header templates
# (serial descriptions, json, the container, shared_ptr), not parsing, so a few sources of
# one target compiled as one unit instantiate them once.
option(SNAKE_UNITY "Compile the sources of each library and test program in unity batches" ON)
set(SNAKE_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

function(snake_unity target)
  if(SNAKE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SNAKE_UNITY_BATCH_SIZE})
    # gcc takes every source but the batch file for a header, and warns of a source's own
    # anonymous-namespace types held by its classes as if several units shared them.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# snake_library(NAME SOURCES a.cpp ... DEPS lib ...); without SOURCES a header-only library.
function(snake_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${SNAKE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    snake_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# snake_tests(NAME SOURCES a_test.cpp ... DEPS lib ... [WORKING_DIRECTORY dir]): one test
# program per library, every test case registered with CTest under a timeout. Tests run
# in the project's root unless WORKING_DIRECTORY names another folder.
function(snake_tests name)
  if(NOT SNAKE_TOP_LEVEL)
    return()
  endif()
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SNAKE_WARNINGS})
  snake_unity(${name})
  # The test sources themselves are mostly assertion and fixture code: -O1 compiles them in
  # about two thirds of the time of -O2; the libraries under test keep the build's level.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} platform_testing GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SNAKE_TEST_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    PROPERTIES TIMEOUT ${SNAKE_TEST_TIMEOUT} ENVIRONMENT "SNAKE_ASSETS=${PROJECT_SOURCE_DIR}/assets"
    DISCOVERY_MODE PRE_TEST)
endfunction()

# snake_benchmark(NAME SOURCES a.cpp ... DEPS lib ...): outside the default build, which is
# the game and its tests; the `snake_benchmarks` target (`make bench`) builds them all.
function(snake_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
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

# snake_layer_check(): called once at the end of the top-level CMakeLists.txt. Writes the
# library graph (each snake_library's folder, sources and links) and adds the test that
# checks it with cmake/LayerCheck.cmake: no cycle, no include of a folder above, no include
# of a library that is not linked, and the game's own rules.
function(snake_layer_check)
  if(NOT SNAKE_TOP_LEVEL)
    return()
  endif()
  # Every library target of the tree: those of snake_library and the few made by hand.
  set(libraries "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()
  set(graph "# Written by snake_layer_check(); read by cmake/LayerCheck.cmake.\n")
  string(APPEND graph "set(SNAKE_LIBRARIES ${libraries})\n")
  foreach(lib ${libraries})
    get_target_property(dir ${lib} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(sources "")
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(sources ${lib} SOURCES)
      get_target_property(links ${lib} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links "")
    endif()
    string(APPEND graph "set(LIB_${lib}_DIR \"${dir}\")\n")
    string(APPEND graph "set(LIB_${lib}_SOURCES ${sources})\n")
    string(APPEND graph "set(LIB_${lib}_LINKS ${links})\n")
  endforeach()
  set(file ${CMAKE_BINARY_DIR}/snake_library_graph.cmake)
  file(GENERATE OUTPUT ${file} CONTENT "${graph}")
  add_test(NAME snake_layers
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DGRAPH=${file} -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake)
  add_test(NAME snake_layer_check_finds_faults
    COMMAND ${CMAKE_COMMAND} -DCHECK=${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
            -DWORK=${CMAKE_BINARY_DIR}/layer_check_test -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck_test.cmake)
  set_tests_properties(snake_layers snake_layer_check_finds_faults PROPERTIES TIMEOUT 120)
endfunction()
