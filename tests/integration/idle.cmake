# The idle time read from a private Xvfb while xdotool fakes input.
if(ZIBBLE_LINUX AND TARGET test_linux)
  add_test(NAME idle_on_xvfb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/idle/idle_test.sh $<TARGET_FILE:test_linux>)
  set_tests_properties(idle_on_xvfb PROPERTIES TIMEOUT 120)
endif()
