# Runs one scenario: SIM (the simulator) on SCENARIO (NAME.sim), with the arguments listed in NAME.args, and
# compares standard output with NAME.expected. With ZIBBLE_SIM_UPDATE=1 in the environment it rewrites
# NAME.expected instead.
get_filename_component(folder ${SCENARIO} DIRECTORY)
get_filename_component(name ${SCENARIO} NAME_WE)
set(expected ${folder}/${name}.expected)
set(arguments)
if(EXISTS ${folder}/${name}.args)
  file(READ ${folder}/${name}.args text)
  string(STRIP "${text}" text)
  separate_arguments(arguments UNIX_COMMAND "${text}")
endif()

execute_process(COMMAND ${SIM} ${arguments} ${SCENARIO}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zibblebot-sim ${arguments} ${SCENARIO} exited with ${status}:\n${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "zibblebot-sim wrote to standard error:\n${errors}")
endif()

if("$ENV{ZIBBLE_SIM_UPDATE}" STREQUAL "1")
  file(WRITE ${expected} "${output}")
  message(STATUS "wrote ${expected}")
  return()
endif()

file(READ ${expected} wanted)
if(NOT output STREQUAL wanted)
  get_filename_component(actual "${name}.actual" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  file(WRITE ${actual} "${output}")
  execute_process(COMMAND diff -u ${expected} ${actual} OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the timeline of ${name} differs from ${expected} (got ${actual}):\n${difference}")
endif()
