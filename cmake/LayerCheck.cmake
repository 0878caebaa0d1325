# The layer check: cmake -DROOT=<source tree> -DGRAPH=<snake_library_graph.cmake> -P LayerCheck.cmake
#
# Fails, listing every fault, when
#   - the library graph has a cycle;
#   - a library's source includes a header of a folder in a higher layer (LAYERS below);
#   - a library includes a header of another library it does not link (directly or not),
#     so a wrong arrow would only be caught by luck;
#   - a game library links another one of ours it includes nothing of;
#   - game code below the level run reaches the shell or the level run by their Instance,
#     or game code outside the record's service takes the player record for writing.
# Tests, test fixtures and benchmarks are programs on top of what they link: not checked.

# Layers from the bottom: a folder may include its own layer and those below. The longest
# matching prefix decides. Inside a layer the graph only has to be acyclic.
set(LAYERS
  "platform 10"
  "framework 20"
  "modules 30"
  "game/core 40"
  "game/gameplay/bridge 40"
  "game/gameplay/services 41"
  "game/gameplay/collectables 42"
  "game/gameplay/boosters 42"
  "game/gameplay/snake 43"
  "game/gameplay/levelmaker 43"
  "game/gameplay/shell 44"
  "game/gameplay/hud 45"
  "game/meta 46"
  "game 47"
  "app 50")
# The layer of the shell and the level run: below it nothing calls their Instance.
set(LEVEL_RUN_RANK 44)
# Where the record may be taken for writing.
set(RECORD_OWNERS "game/core/PlayerModel.h" "game/core/PlayerModel.cpp" "game/core/PlayerRecordService.h"
                  "game/core/PlayerRecordService.cpp")

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT GRAPH)
  message(FATAL_ERROR "LayerCheck: pass -DROOT=<source tree> -DGRAPH=<library graph>")
endif()
include(${GRAPH})

set(faults "")
macro(fault text)
  string(APPEND faults "  ${text}\n")
endmacro()

function(rank_of dir out)
  set(best -1)
  set(bestLength -1)
  foreach(entry ${LAYERS})
    string(REPLACE " " ";" pair "${entry}")
    list(GET pair 0 prefix)
    list(GET pair 1 rank)
    string(LENGTH "${prefix}" length)
    if((dir STREQUAL prefix OR dir MATCHES "^${prefix}/") AND length GREATER bestLength)
      set(best ${rank})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

function(is_checked file out)
  if(file MATCHES "_test\\.cpp$" OR file MATCHES "(Fixture|TestKit|TestSupport)\\.h$" OR file MATCHES "(^|/)(bench|testing)/")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Libraries by folder, and the owner of each header that has a source of the same name
# (a folder may hold several libraries); links restricted to our own libraries.
set(known "")
foreach(lib ${SNAKE_LIBRARIES})
  list(APPEND known ${lib})
  string(MAKE_C_IDENTIFIER "${LIB_${lib}_DIR}" key)
  list(APPEND DIR_${key} ${lib})
  foreach(source ${LIB_${lib}_SOURCES})
    if(source MATCHES "\\.cpp$" AND NOT IS_ABSOLUTE "${source}")
      string(REGEX REPLACE "\\.cpp$" ".h" header "${LIB_${lib}_DIR}/${source}")
      string(MAKE_C_IDENTIFIER "${header}" headerKey)
      set(OWNER_${headerKey} ${lib})
    endif()
  endforeach()
endforeach()
# The libraries a header belongs to: its owner, else every library of its folder.
function(owners_of header out)
  string(MAKE_C_IDENTIFIER "${header}" headerKey)
  if(DEFINED OWNER_${headerKey})
    set(${out} ${OWNER_${headerKey}} PARENT_SCOPE)
  else()
    get_filename_component(folder "${header}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    set(${out} ${DIR_${key}} PARENT_SCOPE)
  endif()
endfunction()
foreach(lib ${SNAKE_LIBRARIES})
  set(deps "")
  foreach(link ${LIB_${lib}_LINKS})
    if(link IN_LIST known)
      list(APPEND deps ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  set(DEPS_${lib} ${deps})
endforeach()

# 1. Cycles: take away libraries whose links are all taken; what stays holds a cycle.
set(left ${SNAKE_LIBRARIES})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(next "")
  foreach(lib ${left})
    set(ready TRUE)
    foreach(dep ${DEPS_${lib}})
      if(dep IN_LIST left)
        set(ready FALSE)
        break()
      endif()
    endforeach()
    if(ready)
      set(progress TRUE)
    else()
      list(APPEND next ${lib})
    endif()
  endforeach()
  set(left ${next})
endwhile()
foreach(lib ${left})
  set(inCycle "")
  foreach(dep ${DEPS_${lib}})
    if(dep IN_LIST left)
      list(APPEND inCycle ${dep})
    endif()
  endforeach()
  list(JOIN inCycle ", " inCycle)
  fault("cycle: ${lib} links ${inCycle}, which lead back to it")
endforeach()

# Everything a library reaches through its links.
function(closure lib out)
  set(seen "")
  set(todo ${DEPS_${lib}})
  while(todo)
    list(POP_FRONT todo dep)
    if(NOT dep IN_LIST seen)
      list(APPEND seen ${dep})
      list(APPEND todo ${DEPS_${dep}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# 2. Includes, per library: its sources and the headers of its folder.
foreach(lib ${SNAKE_LIBRARIES})
  set(dir "${LIB_${lib}_DIR}")
  rank_of("${dir}" rank)
  rank_of("game" topRank)
  if(dir MATCHES "^game/" AND rank EQUAL topRank)
    fault("no layer: ${lib} (${dir}) has no place in LAYERS of cmake/LayerCheck.cmake")
  endif()
  closure(${lib} reach)
  set(files "")
  foreach(source ${LIB_${lib}_SOURCES})
    if(IS_ABSOLUTE "${source}")
      file(RELATIVE_PATH source ${ROOT} ${source})
    else()
      set(source "${dir}/${source}")
    endif()
    list(APPEND files ${source})
  endforeach()
  # The folder's headers that are this library's: owned by it, or unowned in a folder of
  # one library.
  string(MAKE_C_IDENTIFIER "${dir}" dirKey)
  list(LENGTH DIR_${dirKey} librariesHere)
  file(GLOB headers RELATIVE ${ROOT} ${ROOT}/${dir}/*.h)
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER "${header}" headerKey)
    if((DEFINED OWNER_${headerKey} AND OWNER_${headerKey} STREQUAL lib)
       OR (NOT DEFINED OWNER_${headerKey} AND librariesHere EQUAL 1))
      list(APPEND files ${header})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(used "")
  foreach(file ${files})
    is_checked("${file}" checked)
    if(NOT checked OR NOT EXISTS ${ROOT}/${file})
      continue()
    endif()
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
      get_filename_component(target "${header}" DIRECTORY)
      if(target STREQUAL dir OR target STREQUAL "")
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${target}" key)
      if(NOT DEFINED DIR_${key})
        continue()  # a folder without a library of ours
      endif()
      rank_of("${target}" targetRank)
      if(rank GREATER_EQUAL 0 AND targetRank GREATER rank)
        fault("upward include: ${file} includes ${header} (layer ${targetRank} above ${rank})")
      endif()
      owners_of("${header}" wanted)
      if(lib IN_LIST wanted)
        continue()  # a header of its own in a folder it shares
      endif()
      set(linked FALSE)
      foreach(other ${wanted})
        if(other IN_LIST reach)
          set(linked TRUE)
          list(APPEND used ${other})
        endif()
      endforeach()
      if(NOT linked)
        list(JOIN wanted " or " wanted)
        fault("include without link: ${file} includes ${header}, but ${lib} does not link ${wanted}")
      endif()
    endforeach()
  endforeach()
  # 3. The game links what it uses.
  if(dir MATCHES "^game(/|$)")
    foreach(dep ${DEPS_${lib}})
      if(NOT dep IN_LIST used)
        fault("unused link: ${lib} links ${dep} but includes nothing of it")
      endif()
    endforeach()
  endif()
endforeach()

# 4. The game's own rules, by grep over its production sources.
file(GLOB_RECURSE gameFiles RELATIVE ${ROOT} ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
foreach(file ${gameFiles})
  is_checked("${file}" checked)
  if(NOT checked)
    continue()
  endif()
  get_filename_component(fileDir "${file}" DIRECTORY)
  rank_of("${fileDir}" rank)
  # Whole lines, with the characters CMake lists treat specially made harmless.
  file(READ ${ROOT}/${file} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  if(rank LESS LEVEL_RUN_RANK)
    string(REGEX MATCHALL "[^\n]*(GameplaySystem|GameSystem)::Instance\\(\\)[^\n]*" hits "${text}")
    foreach(hit ${hits})
      string(STRIP "${hit}" hit)
      fault("below the level run: ${file} reaches the shell or the level run by their Instance: ${hit}")
    endforeach()
  endif()
  if(NOT file IN_LIST RECORD_OWNERS)
    string(REGEX MATCHALL "[^\n]*(RecordForTests|const_cast<(game::)?PlayerModel)[^\n]*" hits "${text}")
    string(REGEX MATCHALL "[^\n]*(^|[^A-Za-z_:])(game::)?PlayerModel[ \t]*[&*][^\n]*" taken "${text}")
    foreach(hit ${taken})
      if(NOT hit MATCHES "const[ \t]+(game::)?PlayerModel[ \t]*[&*]")
        list(APPEND hits "${hit}")
      endif()
    endforeach()
    foreach(hit ${hits})
      string(STRIP "${hit}" hit)
      fault("record written past its service: ${file}: ${hit} (read it as const PlayerModel&, change it through PlayerRecordService)")
    endforeach()
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Layer check failed:\n${faults}")
endif()
list(LENGTH SNAKE_LIBRARIES count)
message(STATUS "Layer check: ${count} libraries, no cycle, every include downwards and linked")
