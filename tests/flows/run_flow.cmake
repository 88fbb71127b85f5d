# Runs one flow script headless and checks its exit code (see CMakeLists.txt for the header lines).
# Inputs: APP (the soggiorno executable), FLOW (the script), SCALE (device pixels per canvas unit, from the
# script's '# scales:' header), WORK (a folder for this run only).
foreach(required APP FLOW SCALE WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_flow.cmake needs -D${required}=...")
  endif()
endforeach()

set(expected_exit 0)
set(app_args --demo)
file(STRINGS ${FLOW} header_lines REGEX "^#")
foreach(line IN LISTS header_lines)
  if(line MATCHES "^# *expect-exit: *([0-9]+) *$")
    set(expected_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# *args: *(.*)$")
    separate_arguments(app_args UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/shots ${WORK}/temp)

execute_process(
  COMMAND ${APP} ${app_args} --headless --scale ${SCALE} --script ${FLOW} --shots ${WORK}/shots --temp ${WORK}/temp
  RESULT_VARIABLE exit_code
  OUTPUT_FILE ${WORK}/stdout.txt
  ERROR_FILE ${WORK}/stderr.txt)

if(NOT "${exit_code}" STREQUAL "${expected_exit}")
  file(READ ${WORK}/stdout.txt out)
  file(READ ${WORK}/stderr.txt err)
  message(FATAL_ERROR "${FLOW} at scale ${SCALE}: exit code ${exit_code}, expected ${expected_exit}\n"
                      "--- standard output ---\n${out}\n--- standard error ---\n${err}")
endif()
message(STATUS "${FLOW} at scale ${SCALE}: exit code ${exit_code} as expected; shots in ${WORK}/shots")
