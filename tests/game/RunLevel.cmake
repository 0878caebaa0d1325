# Plays one level with the game itself and checks the level the saved record ends on.
#   cmake -DSNAKE=<snake> -DLEVEL=1 -DDATA_DIR=<fresh folder> -DEXPECT_CURRENT_LEVEL=2
#         [-DINPUT=<input script>] [-DEXPECT_WIN_STREAK=N] -P RunLevel.cmake
# The data folder is emptied first, so every run starts from a new player's record.
foreach(var SNAKE LEVEL DATA_DIR EXPECT_CURRENT_LEVEL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunLevel.cmake: -D${var}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
set(command "${SNAKE}" run --headless --level ${LEVEL} --summary --seconds 240 --data-dir "${DATA_DIR}" --quiet)
if(DEFINED INPUT)
  list(APPEND command --input "${INPUT}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "snake exited with ${result}\n${errors}")
endif()

# The summary is the last line: {"scene":...,"player":{...,"CurrentLevel":N,...}}
string(REGEX MATCH "\"CurrentLevel\":([0-9]+)" found "${output}")
if(NOT found)
  message(FATAL_ERROR "no player record in the summary:\n${output}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL EXPECT_CURRENT_LEVEL)
  message(FATAL_ERROR "CurrentLevel is ${CMAKE_MATCH_1}, expected ${EXPECT_CURRENT_LEVEL}\n${output}")
endif()
message(STATUS "CurrentLevel ${CMAKE_MATCH_1}, as expected")
if(DEFINED EXPECT_WIN_STREAK)
  string(REGEX MATCH "\"CurrentWinStreak\":([0-9]+)" found "${output}")
  if(NOT found OR NOT CMAKE_MATCH_1 EQUAL EXPECT_WIN_STREAK)
    message(FATAL_ERROR "CurrentWinStreak is '${CMAKE_MATCH_1}', expected ${EXPECT_WIN_STREAK}\n${output}")
  endif()
endif()
