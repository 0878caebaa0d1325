# The layer check against small made-up trees: cmake -DCHECK=<LayerCheck.cmake> -DWORK=<dir> -P LayerCheck_test.cmake
# A clean tree passes; a cycle, an upward include, an include without its link and an
# unused link in the game each fail with their own line.

cmake_minimum_required(VERSION 3.25)

function(make_tree root cycle)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/platform/base/Base.h "#pragma once\n")
  file(WRITE ${root}/game/core/Core.h "#pragma once\n#include \"platform/base/Base.h\"\n")
  file(WRITE ${root}/game/meta/menu/Menu.cpp "#include \"game/core/Core.h\"\n")
  set(graph "set(SNAKE_LIBRARIES platform_base game_core game_meta_menu)\n")
  string(APPEND graph "set(LIB_platform_base_DIR platform/base)\nset(LIB_platform_base_SOURCES Base.h)\nset(LIB_platform_base_LINKS)\n")
  string(APPEND graph "set(LIB_game_core_DIR game/core)\nset(LIB_game_core_SOURCES Core.h)\n")
  string(APPEND graph "set(LIB_game_meta_menu_DIR game/meta/menu)\nset(LIB_game_meta_menu_SOURCES Menu.cpp)\n")
  string(APPEND graph "set(LIB_game_meta_menu_LINKS game_core)\n")
  if(cycle)
    # The core reaches up into the menu, links it, and links the platform without using it.
    file(WRITE ${root}/game/core/Core.h "#pragma once\n")
    file(WRITE ${root}/game/core/Core.cpp "#include \"game/meta/menu/Menu.h\"\n")
    file(WRITE ${root}/game/meta/menu/Menu.h "#pragma once\n#include \"platform/base/Base.h\"\n")
    string(APPEND graph "set(LIB_game_core_SOURCES Core.h Core.cpp)\n")
    string(APPEND graph "set(LIB_game_core_LINKS game_meta_menu platform_base)\n")
  else()
    string(APPEND graph "set(LIB_game_core_LINKS platform_base)\n")
  endif()
  file(WRITE ${root}/graph.cmake "${graph}")
endfunction()

function(run_check root out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DGRAPH=${root}/graph.cmake -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${output}" PARENT_SCOPE)
endfunction()

make_tree(${WORK}/clean FALSE)
run_check(${WORK}/clean result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a clean tree failed the check:\n${text}")
endif()

make_tree(${WORK}/faulty TRUE)
run_check(${WORK}/faulty result text)
if(result EQUAL 0)
  message(FATAL_ERROR "a tree with a cycle and an upward include passed the check")
endif()
foreach(expected
    "cycle: game_core links game_meta_menu"
    "upward include: game/core/Core.cpp includes game/meta/menu/Menu.h"
    "unused link: game_core links platform_base")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${expected}\":\n${text}")
  endif()
endforeach()

# A menu that includes the platform without linking it.
make_tree(${WORK}/unlinked FALSE)
file(APPEND ${WORK}/unlinked/game/meta/menu/Menu.cpp "#include \"platform/base/Base.h\"\n")
file(APPEND ${WORK}/unlinked/graph.cmake "set(LIB_game_meta_menu_LINKS)\n")
run_check(${WORK}/unlinked result text)
string(FIND "${text}" "include without link: game/meta/menu/Menu.cpp includes platform/base/Base.h" at)
if(result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "an include without its link was not reported:\n${text}")
endif()
message(STATUS "the layer check finds cycles, upward includes, unlinked includes and unused links")
