# liftdesk_man_page(TARGET "what it does" [INCLUDE FILE] COMPONENT C): TARGET's manual page in
# section 1, written at build time by help2man from the program's own --help and --version (its
# one source), compressed as Debian installs manual pages, and installed with the component.
# Without help2man (Debian package help2man) no page is written, and the build says so.
find_program(LIFTDESK_HELP2MAN help2man)
find_program(LIFTDESK_GZIP gzip)
if(NOT CMAKE_CROSSCOMPILING AND (NOT LIFTDESK_HELP2MAN OR NOT LIFTDESK_GZIP))
  message(STATUS "help2man or gzip not found: no manual pages (apt-get install help2man)")
endif()

function(liftdesk_man_page target description)
  cmake_parse_arguments(PARSE_ARGV 2 man "" "INCLUDE;COMPONENT" "")
  if(CMAKE_CROSSCOMPILING OR NOT LIFTDESK_HELP2MAN OR NOT LIFTDESK_GZIP)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/man)
  set(page ${dir}/${target}.1)
  set(include_args)
  set(include_depends)
  if(man_INCLUDE)
    set(include_args --include=${man_INCLUDE})
    set(include_depends ${man_INCLUDE})
  endif()
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${LIFTDESK_HELP2MAN} --no-info --section=1 --name=${description} ${include_args}
            --output=${page} $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -P ${PROJECT_SOURCE_DIR}/cmake/ManPageSections.cmake
    COMMAND ${LIFTDESK_GZIP} -9nkf ${page}
    DEPENDS ${target} ${include_depends} ${PROJECT_SOURCE_DIR}/cmake/ManPageSections.cmake
    COMMENT "Writing the manual page ${target}(1)"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${man_COMPONENT})
endfunction()
