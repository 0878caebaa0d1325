# Starts every authored level for a moment and fails on any error the content logs while
# it loads (a template field of the wrong shape, say): such a level still plays, so only
# its log tells.
#   cmake -DSNAKE=<snake> -DDATA_DIR=<scratch folder> -DLEVELS_DIR=<assets/Snake - Levels> -P LevelsLoadCleanly.cmake
foreach(var SNAKE DATA_DIR LEVELS_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LevelsLoadCleanly.cmake: -D${var}=... is missing")
  endif()
endforeach()

file(GLOB level_files RELATIVE "${LEVELS_DIR}" "${LEVELS_DIR}/*.json")
set(failures "")
foreach(file ${level_files})
  string(REGEX REPLACE "\\.json$" "" level "${file}")
  if(NOT level MATCHES "^[0-9]+$")
    continue()
  endif()
  file(REMOVE_RECURSE "${DATA_DIR}")
  execute_process(COMMAND "${SNAKE}" run --headless --level ${level} --seconds 2 --data-dir "${DATA_DIR}" --quiet
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  string(REGEX MATCHALL "\\[error\\][^\n]*" lines "${errors}")
  if(NOT result EQUAL 0 OR lines)
    string(REPLACE ";" "\n" lines "${lines}")
    string(APPEND failures "level ${level} (exit ${result}):\n${lines}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "levels logged errors while loading:\n${failures}")
endif()
list(LENGTH level_files count)
message(STATUS "${count} level files loaded without an error")
