# The signal transport and the lock and wake events on private D-Bus buses that each test script starts and
# stops itself; the machine's own buses are never touched.
if(ZIBBLE_LINUX)
  set(ZIBBLE_DBUS_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/dbus)

  add_executable(zibble_dbus_listener ${ZIBBLE_DBUS_TEST_DIR}/listener.cpp)
  target_link_libraries(zibble_dbus_listener PRIVATE zibble_linux)
  zibble_target_warnings(zibble_dbus_listener)

  add_executable(zibble_dbus_burst ${ZIBBLE_DBUS_TEST_DIR}/burst.cpp)
  target_link_libraries(zibble_dbus_burst PRIVATE zibble_linux)
  zibble_target_warnings(zibble_dbus_burst)

  add_executable(zibble_fake_desktop_services ${CMAKE_SOURCE_DIR}/tests/support/dbus/fake_desktop_services.cpp)
  target_link_libraries(zibble_fake_desktop_services PRIVATE PkgConfig::ZIBBLE_DESKTOP)
  zibble_target_warnings(zibble_fake_desktop_services)

  add_test(NAME dbus_signals
    COMMAND bash ${ZIBBLE_DBUS_TEST_DIR}/signals_test.sh
      $<TARGET_FILE:zibblebot-post> $<TARGET_FILE:zibble_dbus_listener> $<TARGET_FILE:zibble_dbus_burst>)
  add_test(NAME dbus_system_events
    COMMAND bash ${ZIBBLE_DBUS_TEST_DIR}/system_events_test.sh
      $<TARGET_FILE:zibblebot-post> $<TARGET_FILE:zibble_dbus_listener> $<TARGET_FILE:zibble_fake_desktop_services>)
  add_test(NAME zibblebot_post_command_line
    COMMAND bash ${ZIBBLE_DBUS_TEST_DIR}/post_command_line_test.sh $<TARGET_FILE:zibblebot-post>)
  set_tests_properties(dbus_signals dbus_system_events zibblebot_post_command_line PROPERTIES TIMEOUT 180)
endif()
