# Other applications' windows (EWMH), installed apps (GIO) and the accessibility bus on a private Xvfb and
# session bus.
if(ZIBBLE_LINUX AND TARGET test_linux)
  add_test(NAME workspace_on_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/workspace/workspace_test.sh $<TARGET_FILE:test_linux>)
  set_tests_properties(workspace_on_xvfb PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
if(ZIBBLE_LINUX)
  add_test(NAME workspace_tap_launches_app
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/workspace/tap_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(workspace_tap_launches_app PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
