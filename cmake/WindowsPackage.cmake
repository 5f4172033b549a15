# Windows resources (icon, manifest, version) for the programs, and the zip a Windows user unpacks:
# liftdesk-<version>-windows-x86_64.zip with liftctl.exe, the language files, the settings file
# and README.txt. Included by the Windows build after the programs are defined.

set(LIFTDESK_WINDOWS_RES ${PROJECT_SOURCE_DIR}/res/windows)
configure_file(${LIFTDESK_WINDOWS_RES}/liftdesk.rc.in ${CMAKE_BINARY_DIR}/liftdesk.rc @ONLY)

# The icon, the manifest (DPI aware, UTF-8 code page) and the version block, linked into `target`.
function(liftdesk_add_windows_resources target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/liftdesk.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/liftdesk.rc APPEND PROPERTY OBJECT_DEPENDS
    ${LIFTDESK_WINDOWS_RES}/liftdesk.ico ${LIFTDESK_WINDOWS_RES}/liftdesk.manifest)
endfunction()

if(TARGET liftctl)
  liftdesk_add_windows_resources(liftctl)

  set(package_name liftdesk-${PROJECT_VERSION}-windows-x86_64)
  set(stage ${CMAKE_BINARY_DIR}/package/${package_name})
  set(zip ${CMAKE_BINARY_DIR}/${package_name}.zip)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
  file(GLOB language_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/Language/*.ini)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Language
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:liftctl> ${stage}/
    COMMAND ${CMAKE_STRIP} ${stage}/liftctl.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${language_files} ${stage}/Language/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/setting.ini ${stage}/
    COMMAND ${CMAKE_COMMAND} -E copy ${LIFTDESK_WINDOWS_RES}/README-Windows.txt ${stage}/README.txt
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${package_name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
    DEPENDS liftctl ${language_files} ${PROJECT_SOURCE_DIR}/res/setting.ini ${LIFTDESK_WINDOWS_RES}/README-Windows.txt
    COMMENT "Packing ${package_name}.zip")
  add_custom_target(windows_zip ALL DEPENDS ${zip})
endif()
