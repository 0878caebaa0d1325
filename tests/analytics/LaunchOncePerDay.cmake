# Runs the game twice on one data folder: the first run of the day reports the launch
# ("CPU" to the game analytics service, "SESSION" to the attribution service), the second
# reports neither.
file(REMOVE_RECURSE "${DATA_DIR}")
foreach(run first second)
  execute_process(COMMAND "${SNAKE}" run --headless --seconds 10 --events --quiet --data-dir "${DATA_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output_${run} ERROR_VARIABLE errors TIMEOUT 240)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "snake (${run}) exited with ${result}\n${errors}")
  endif()
endforeach()
set(cpu "\"service\":\"game analytics\",\"call\":\"DesignEvent\",\"id\":\"CPU:(32|64)Bits\"")
set(session "\"service\":\"attribution\",\"call\":\"SendEvent\",\"name\":\"SESSION\"")
foreach(pattern IN ITEMS "${cpu}" "${session}")
  if(NOT output_first MATCHES "${pattern}")
    message(FATAL_ERROR "the first run shows no '${pattern}':\n${output_first}")
  endif()
  if(output_second MATCHES "${pattern}")
    message(FATAL_ERROR "the second run the same day shows '${pattern}':\n${output_second}")
  endif()
endforeach()
