# The simulator's command line as a user meets it: a malformed script stops before anything plays, and with
# --home the logs and written files stay in that folder. SIM is the simulator, WORK a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# A malformed third line: exit status 2, SCRIPT:LINE: message, and no timeline at all.
file(WRITE ${WORK}/bad.sim "0 post com.zibblebottouchbar.working\n5 input\n7 tap nobody\n9 end\n")
execute_process(COMMAND ${SIM} ${WORK}/bad.sim OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT output STREQUAL "" OR NOT errors MATCHES "^${WORK}/bad\\.sim:3: expected 'tap zibble' or 'tap mornix'\n$")
  message(FATAL_ERROR "malformed script: status ${status}, stdout '${output}', stderr '${errors}'")
endif()

# --home: the logs and the written file are there afterwards.
file(WRITE ${WORK}/home.sim "0 write notes/today.txt first\\nsecond\n1 post com.zibblebottouchbar.working\n2 end\n")
execute_process(COMMAND ${SIM} --home ${WORK}/home ${WORK}/home.sim OUTPUT_VARIABLE output ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "--home run: status ${status}, stderr '${errors}'")
endif()
file(READ ${WORK}/home/notes/today.txt written)
if(NOT written STREQUAL "first\nsecond")
  message(FATAL_ERROR "write left '${written}'")
endif()
file(READ ${WORK}/home/.local/state/zibblebot-touchbar/ZibbleBotTouchBar.log log)
if(NOT log MATCHES "2026-06-15 12:00:01 \\+0000 signal working\n")
  message(FATAL_ERROR "the Zibble log under --home holds '${log}'")
endif()
if(NOT output MATCHES "\n1\\.000 zibble log signal working\n")
  message(FATAL_ERROR "the timeline lacks the logged signal:\n${output}")
endif()
