# A headless run works and loads no window, GL, audio or X library (the window layer is a
# module opened only for a window).
#   cmake -DSNAKE=<snake> -DDATA_DIR=<fresh folder> -P HeadlessLoadsNoWindow.cmake
foreach(var SNAKE DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "HeadlessLoadsNoWindow.cmake: -D${var}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
# The dynamic loader names every file it loads on standard error.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files "${SNAKE}" run --headless --seconds 2 --data-dir "${DATA_DIR}" --quiet
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "snake exited with ${result}")
endif()
string(REGEX MATCHALL "file=[^ ]*(SDL|libGL|libEGL|libX|libxcb|asound|pulse|wayland|snake_window)[^ ]*" loaded "${errors}")
if(loaded)
  list(REMOVE_DUPLICATES loaded)
  message(FATAL_ERROR "a headless run loaded: ${loaded}")
endif()
string(REGEX MATCHALL "file=[^ ]+" all "${errors}")
list(LENGTH all count)
if(count EQUAL 0)
  message(FATAL_ERROR "the loader reported no file (LD_DEBUG unsupported?)")
endif()
message(STATUS "headless run: no window library among ${count} loads")
