# The strip window and the installed companion on a private Xvfb and D-Bus session bus.
if(ZIBBLE_LINUX)
  if(TARGET test_linux)
    add_test(NAME strip_window_on_xvfb
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/strip/window_test.sh $<TARGET_FILE:test_linux>)
  endif()
  add_test(NAME strip_companion_on_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/strip/companion_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(strip_window_on_xvfb strip_companion_on_xvfb PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endif()
