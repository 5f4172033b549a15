# Run at build time (cmake -P): writes OUTPUT from TEMPLATE with the build's name, `git describe`
# of SOURCE_DIR when it is the top of a git checkout. Not a checkout, or no git: the build is
# named by the version alone. LIFTDESK_BUILD, when given, names the build instead (a packager's
# own build number). The file is rewritten only when its text changes, so nothing relinks else.
set(build "${LIFTDESK_BUILD}")
if(build STREQUAL "")
  find_program(git_program git)
  if(git_program)
    execute_process(COMMAND ${git_program} rev-parse --show-toplevel
      WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE top RESULT_VARIABLE top_status
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(top_status EQUAL 0)
      get_filename_component(top "${top}" REALPATH)
      get_filename_component(source "${SOURCE_DIR}" REALPATH)
    endif()
    if(top_status EQUAL 0 AND top STREQUAL source)
      execute_process(COMMAND ${git_program} describe --tags --always --dirty
        WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE build RESULT_VARIABLE describe_status
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT describe_status EQUAL 0)
        set(build "")
      endif()
    endif()
  endif()
endif()
set(LIFTDESK_BUILD_NAME "${build}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
