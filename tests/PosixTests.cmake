# POSIX: the platform faces of the run-time, the terminal stand-in, and the
# game and console in a pseudo-terminal read back through libvterm.
target_sources(runtime_tests PRIVATE runtime/posix/fault_table_test.cpp runtime/posix/report_test.cpp
               runtime/posix/text_file_posix_test.cpp)
if(TARGET_MACHINE STREQUAL "x86_64")
  target_sources(runtime_tests PRIVATE runtime/posix/x86_64/machine_test.cpp)
endif()
target_include_directories(runtime_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runtime/${TARGET_MACHINE})
target_compile_definitions(runtime_tests PRIVATE FATAL_PROBE="$<TARGET_FILE:fatal_probe>"
                           FATAL_PROBE_SOURCE="${CMAKE_CURRENT_SOURCE_DIR}/runtime/fatal_probe.cpp")
add_dependencies(runtime_tests fatal_probe)
gtest_discover_tests(runtime_tests)

target_sources(console_tests PRIVATE console/terminal/terminfo/terminfo_file_test.cpp
               console/terminal/terminfo/terminfo_parameters_test.cpp console/terminal/input/key_decoder_test.cpp
               console/terminal/input/terminal_keys_test.cpp console/terminal/input/terminal_replies_test.cpp
               console/terminal/input/key_buffer_test.cpp console/terminal/input/reply_sorter_test.cpp console/terminal/output/cursor_planner_test.cpp
               console/terminal/output/frame_measure_test.cpp console/terminal/output/terminal_pen_test.cpp
               console/terminal/output/capability_costs_test.cpp console/terminal/output/band_finder_test.cpp console/terminal/output/band_choice_test.cpp
               console/terminal/output/shown_screen_test.cpp
               console/terminal/output/glyphs_test.cpp console/terminal/locale_codeset_test.cpp
               console/terminal/frame_pacer_test.cpp)
gtest_discover_tests(console_tests)
gtest_discover_tests(game_tests)

# The rest read the terminal through libvterm. Debian's archive has none
# for some processors (riscv64 on Debian 12): there they are left out.
if(NOT TARGET vterm AND CMAKE_CROSSCOMPILING)
  message(STATUS "No libvterm for ${DEB_ARCHITECTURE}: the pseudo-terminal, terminal-description and package tests "
                 "are left out")
  return()
endif()
if(NOT TARGET vterm)
  message(FATAL_ERROR "The tests need libvterm: apt-get install libvterm-dev")
endif()

add_executable(console_probe console/terminal/console_probe.cpp)
target_link_libraries(console_probe console)
build_for_reports(console_probe)

add_executable(presenter_tests console/terminal/output/presenter_test.cpp)
target_link_libraries(presenter_tests console virtual_screen GTest::gtest_main)
gtest_discover_tests(presenter_tests)

add_executable(terminal_tests console/terminal/terminal_console_test.cpp)
target_compile_definitions(terminal_tests PRIVATE CONSOLE_PROBE="$<TARGET_FILE:console_probe>")
target_link_libraries(terminal_tests pty_terminal GTest::gtest_main)
add_dependencies(terminal_tests console_probe)
gtest_discover_tests(terminal_tests)

add_executable(play_tests game/posix/play_test.cpp)
target_compile_definitions(play_tests PRIVATE GAME_BINARY="$<TARGET_FILE:game>"
                           DATA_DIR="${CMAKE_SOURCE_DIR}/data")
target_link_libraries(play_tests pty_terminal GTest::gtest_main)
add_dependencies(play_tests game)
gtest_discover_tests(play_tests PROPERTIES TIMEOUT 60)

# The game's loop over slow and far lines, emulated.
add_executable(line_probe game/posix/line_probe.cpp)
target_link_libraries(line_probe game_rules test_support)
build_for_reports(line_probe)
add_executable(line_tests game/posix/line_test.cpp)
target_compile_definitions(line_tests PRIVATE LINE_PROBE="$<TARGET_FILE:line_probe>" DATA_DIR="${CMAKE_SOURCE_DIR}/data"
                           UNDER_SANITIZERS=$<BOOL:${SANITIZE}>)
target_link_libraries(line_tests emulated_line GTest::gtest_main)
add_dependencies(line_tests line_probe)
gtest_discover_tests(line_tests PROPERTIES TIMEOUT 120)

# The game among other programs and people: a shell's jobs, the
# terminal's answers, many players at once.
foreach(suite startup_answers job_control many_players)
  add_executable(${suite}_tests game/posix/${suite}_test.cpp)
  target_compile_definitions(${suite}_tests PRIVATE GAME_BINARY="$<TARGET_FILE:game>" DATA_DIR="${CMAKE_SOURCE_DIR}/data"
                             GAME_UNDER_SANITIZERS=$<BOOL:${SANITIZE}>
                             GAME_UNDER_EMULATOR=$<BOOL:${CMAKE_CROSSCOMPILING}>)
  target_link_libraries(${suite}_tests pty_terminal GTest::gtest_main)
  add_dependencies(${suite}_tests game)
  gtest_discover_tests(${suite}_tests PROPERTIES TIMEOUT 120)
endforeach()

# The game installed with DESTDIR and packaged as a .deb, then played from
# there, as it ships: not from a sanitizer build, which is no program to
# package. Both install into this build's manifest, so they take turns.
if(NOT SANITIZE)
  add_executable(package_tests packaging/package_test.cpp)
  target_compile_definitions(package_tests PRIVATE BUILD_DIR="${CMAKE_BINARY_DIR}" CMAKE_COMMAND="${CMAKE_COMMAND}"
                             DEB_ARCHITECTURE="${DEB_ARCHITECTURE}"
                             CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
                             UNINSTALL_SCRIPT="${CMAKE_SOURCE_DIR}/packaging/uninstall.cmake")
  target_link_libraries(package_tests pty_terminal GTest::gtest_main)
  add_dependencies(package_tests game documentation)
  gtest_discover_tests(package_tests PROPERTIES RESOURCE_LOCK install_manifest TIMEOUT 120)

  add_executable(launcher_tests packaging/launcher_test.cpp)
  target_compile_definitions(launcher_tests PRIVATE BUILD_DIR="${CMAKE_BINARY_DIR}" CMAKE_COMMAND="${CMAKE_COMMAND}"
                             PROJECT_VERSION="${PROJECT_VERSION}")
  target_link_libraries(launcher_tests pty_terminal GTest::gtest_main)
  add_dependencies(launcher_tests game documentation)
  gtest_discover_tests(launcher_tests PROPERTIES RESOURCE_LOCK install_manifest TIMEOUT 120)
endif()

# Terminal descriptions read and expanded, and the game's frames on thirty
# of them; ncurses (as the benchmarks have it) says what each declares.
find_package(Curses REQUIRED)
# A static ncurses (the cross builds link statically) needs its terminfo
# half named as well.
find_library(TINFO_LIBRARY tinfo)
if(TINFO_LIBRARY)
  list(APPEND CURSES_LIBRARIES ${TINFO_LIBRARY})
endif()
add_executable(terminfo_tests console/terminal/terminfo/terminfo_entry_test.cpp
               console/terminal/output/terminfo_replay_test.cpp console/terminal/terminfo/declared_sequences.cpp)
target_compile_definitions(terminfo_tests PRIVATE DATA_DIR="${CMAKE_SOURCE_DIR}/data"
                                                  UNDER_SANITIZERS=$<BOOL:${SANITIZE}>)
target_include_directories(terminfo_tests PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(terminfo_tests game_rules virtual_screen ${CURSES_LIBRARIES} GTest::gtest_main)
gtest_discover_tests(terminfo_tests PROPERTIES TIMEOUT 120)

# The game's frames on every terminal description installed, and the
# presenter on a few chosen ones, replayed through a terminal that is
# exactly its description.
add_executable(every_terminal_tests console/terminal/output/every_terminal_test.cpp
               console/terminal/output/presenter_on_descriptions_test.cpp console/terminal/output/terminfo_screen.cpp console/terminal/terminfo/declared_sequences.cpp)
# Under the sanitizers, a tenth of the ticks: the same entries and ways, in
# minutes rather than a quarter of an hour.
target_compile_definitions(every_terminal_tests PRIVATE DATA_DIR="${CMAKE_SOURCE_DIR}/data"
                                                       UNDER_SANITIZERS=$<BOOL:${SANITIZE}>)
target_include_directories(every_terminal_tests PRIVATE ${CURSES_INCLUDE_DIRS})
target_link_libraries(every_terminal_tests game_rules test_support ${CURSES_LIBRARIES} GTest::gtest_main)
gtest_discover_tests(every_terminal_tests PROPERTIES TIMEOUT 600)
