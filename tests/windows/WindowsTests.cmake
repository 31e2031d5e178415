# Windows: the shared tests run under Wine; the game runs end to end in a
# Wine console, read back through the console's own cells.
set(WINE_RUN ${CMAKE_BINARY_DIR}/wine_run)
configure_file(windows/in_console.in ${CMAKE_BINARY_DIR}/in_console @ONLY)

# Paths as a Windows program sees them: the host's root is drive Z:.
target_sources(runtime_tests PRIVATE runtime/windows/fault_report_test.cpp runtime/windows/fault_table_test.cpp
               runtime/windows/text_file_windows_test.cpp)
target_compile_definitions(runtime_tests PRIVATE FATAL_PROBE="Z:$<TARGET_FILE:fatal_probe>")
add_dependencies(runtime_tests fatal_probe)

foreach(suite runtime_tests console_tests game_tests)
  set_target_properties(${suite} PROPERTIES CROSSCOMPILING_EMULATOR ${WINE_RUN})
  gtest_discover_tests(${suite} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endforeach()

add_executable(windows_play_tests game/windows/console_game_test.cpp)
target_compile_definitions(windows_play_tests PRIVATE GAME_BINARY="Z:$<TARGET_FILE:game>"
                           DATA_DIR="Z:${CMAKE_SOURCE_DIR}/data")
target_link_libraries(windows_play_tests test_support GTest::gtest_main)
add_dependencies(windows_play_tests game)
add_test(NAME windows_play_tests COMMAND ${CMAKE_BINARY_DIR}/in_console $<TARGET_FILE:windows_play_tests>)
set_tests_properties(windows_play_tests PROPERTIES TIMEOUT 900)

# The console layer's statements on the real console, read back after each.
add_executable(windows_console_tests console/windows/console_readback_test.cpp)
target_link_libraries(windows_console_tests console test_support GTest::gtest_main)
add_test(NAME windows_console_tests COMMAND ${CMAKE_BINARY_DIR}/in_console $<TARGET_FILE:windows_console_tests>)
set_tests_properties(windows_console_tests PROPERTIES TIMEOUT 900)

add_test(NAME windows_report_addresses
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/game/windows/report_addresses.sh ${CMAKE_BINARY_DIR}/in_console $<TARGET_FILE:game>)

# The zip, made and unpacked once, then its launcher run in a console.
set(ZIP_TEST ${CMAKE_BINARY_DIR}/zip-test)
add_test(NAME windows_zip_unpack
         COMMAND sh -c "rm -rf '${ZIP_TEST}' && '${CMAKE_CPACK_COMMAND}' -G ZIP -B '${ZIP_TEST}' --config '${CMAKE_BINARY_DIR}/CPackConfig.cmake' >/dev/null && unzip -q -d '${ZIP_TEST}/unpacked' '${ZIP_TEST}'/starfall-*.zip")
set_tests_properties(windows_zip_unpack PROPERTIES FIXTURES_SETUP windows_zip)
add_executable(windows_zip_tests packaging/windows/zip_launcher_test.cpp)
target_compile_definitions(windows_zip_tests PRIVATE
                           ZIP_FOLDER="Z:${ZIP_TEST}/unpacked/starfall-${PROJECT_VERSION}-windows")
target_link_libraries(windows_zip_tests test_support GTest::gtest_main)
add_test(NAME windows_zip_tests COMMAND ${CMAKE_BINARY_DIR}/in_console $<TARGET_FILE:windows_zip_tests>)
set_tests_properties(windows_zip_tests PROPERTIES FIXTURES_REQUIRED windows_zip TIMEOUT 300)
