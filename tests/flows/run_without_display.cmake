# The app in a window with no display to open it on: one line on standard error that points to --headless and
# a non-zero exit, never a window nobody sees. Inputs: APP (the soggiorno executable), WORK (a folder of its own).
foreach(required APP WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_without_display.cmake needs -D${required}=...")
  endif()
endforeach()

# Nothing names a display or a driver: SDL is left to fall back on whatever it has.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{SDL_VIDEODRIVER})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/temp)

# A run that stays up is the fault; the time limit only keeps it from holding the suite.
execute_process(
  COMMAND ${APP} --demo --temp ${WORK}/temp
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 30)

if(NOT exit_code MATCHES "^[0-9]+$" OR exit_code EQUAL 0)
  message(FATAL_ERROR "expected a non-zero exit, got \"${exit_code}\"\n--- standard error ---\n${err}")
endif()
string(REGEX MATCHALL "\n" newlines "${err}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 1 OR NOT err MATCHES "--headless")
  message(FATAL_ERROR "expected one line pointing to --headless on standard error, got:\n${err}")
endif()
# Nothing else started either: the demo service, which starts while a window opens, made no database.
if(EXISTS ${WORK}/temp/demo-service.sqlite)
  message(FATAL_ERROR "the demo service started although there was no display")
endif()
message(STATUS "exit ${exit_code}: ${err}")
