# Windows build (cross-built with cmake/mingw-w64-x86_64.cmake, tests run under Wine).

# Folders of the core (and their tests) that use POSIX-only calls and are skipped on Windows:
# install/ tests the Linux package. Empty the list to see what fails to compile.
set(LIFTDESK_NOT_PORTED "install" CACHE STRING
  "Folders of the core and of tests/ left out of the Windows build")
if(LIFTDESK_NOT_PORTED)
  message(STATUS "Windows build leaves out, not yet ported: ${LIFTDESK_NOT_PORTED}")
endif()

if(CMAKE_CROSSCOMPILING)
  # Tests run under Wine in a prefix of this build tree, through the wrapper that keeps one Wine
  # server running without inherited pipes.
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
  endif()
  # Listing a test program's tests starts it under Wine: at test time rather than in the build,
  # where a cold Wine start would exceed the listing's time limit.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

if(CMAKE_CROSSCOMPILING_EMULATOR)
  # CTest reads this before any test folder, so Wine is up before the first test listing.
  set(liftdesk_wine_start ${CMAKE_BINARY_DIR}/wine-start.cmake)
  file(WRITE ${liftdesk_wine_start}
    "execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} COMMAND_ERROR_IS_FATAL ANY)\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${liftdesk_wine_start})
endif()
