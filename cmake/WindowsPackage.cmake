# Windows resources (icon, manifest, version) for the programs, and what a Windows user downloads,
# both made from one folder (package/liftdesk-<version>-windows-x86_64): liftdesk.exe, liftctl.exe,
# liftdesk-sim.exe, the Qt and MinGW runtime DLLs the window needs (stripped), the language files,
# the default settings, README.txt, LICENSE.txt and THIRD-PARTY-NOTICES.txt.
#   liftdesk-<version>-windows-x86_64.zip   portable: unpack and run
#   liftdesk-<version>-setup.exe            installer (NSIS, when makensis is at hand): Program Files,
#                                           Start-menu entries, uninstaller
# Included by the Windows build after the programs are defined.

set(LIFTDESK_WINDOWS_RES ${PROJECT_SOURCE_DIR}/res/windows)
configure_file(${LIFTDESK_WINDOWS_RES}/liftdesk.rc.in ${CMAKE_BINARY_DIR}/liftdesk.rc @ONLY)

# The icon, the manifest (DPI aware, UTF-8 code page) and the version block, linked into `target`.
function(liftdesk_add_windows_resources target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/liftdesk.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/liftdesk.rc APPEND PROPERTY OBJECT_DEPENDS
    ${LIFTDESK_WINDOWS_RES}/liftdesk.ico ${LIFTDESK_WINDOWS_RES}/liftdesk.manifest)
endfunction()

set(liftdesk_windows_programs liftctl liftdesk liftdesk-sim)
foreach(program ${liftdesk_windows_programs})
  if(NOT TARGET ${program})
    message(STATUS "Windows package: no ${program}; the zip and installer are not made")
    return()
  endif()
  liftdesk_add_windows_resources(${program})
endforeach()
# The window is a Windows GUI program: no console of its own.
set_target_properties(liftdesk PROPERTIES WIN32_EXECUTABLE ON)

# What the window's Qt needs beside it: the Qt DLLs, the platform plugin and the native style, and
# the MinGW runtime DLLs the Qt DLLs import.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(qt_dlls $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll OUTPUT_VARIABLE libgcc_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(winpthread_dll libwinpthread-1.dll PATHS /usr/${LIFTDESK_MINGW_TRIPLE}/lib
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(runtime_dlls ${libstdcxx_dll} ${libgcc_dll} ${winpthread_dll})

set(package_name liftdesk-${PROJECT_VERSION}-windows-x86_64)
set(stage ${CMAKE_BINARY_DIR}/package/${package_name})
set(zip ${CMAKE_BINARY_DIR}/${package_name}.zip)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
file(GLOB language_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/Language/*.ini)
set(stage_stamp ${CMAKE_BINARY_DIR}/package/${package_name}.staged)
add_custom_command(OUTPUT ${stage_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Language ${stage}/platforms ${stage}/styles
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:liftdesk> $<TARGET_FILE:liftctl> $<TARGET_FILE:liftdesk-sim>
          ${qt_dlls} ${runtime_dlls} ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${stage}/platforms/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${stage}/styles/
  COMMAND ${CMAKE_STRIP} --strip-unneeded ${stage}/liftdesk.exe ${stage}/liftctl.exe ${stage}/liftdesk-sim.exe
          ${stage}/libstdc++-6.dll ${stage}/libgcc_s_seh-1.dll ${stage}/libwinpthread-1.dll
  COMMAND ${CMAKE_COMMAND} -E copy ${language_files} ${stage}/Language/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/setting.ini ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy ${LIFTDESK_WINDOWS_RES}/README-Windows.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt ${stage}/
  COMMAND ${CMAKE_COMMAND} -E touch ${stage_stamp}
  DEPENDS ${liftdesk_windows_programs} ${language_files} ${PROJECT_SOURCE_DIR}/res/setting.ini
          ${LIFTDESK_WINDOWS_RES}/README-Windows.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt
  COMMENT "Staging ${package_name}")
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${package_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
  DEPENDS ${stage_stamp}
  COMMENT "Packing ${package_name}.zip")
add_custom_target(windows_zip ALL DEPENDS ${zip})

# The installer's licence page: Liftdesk's licence, then the notices of what ships with it.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE liftdesk_license_text)
file(READ ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt liftdesk_notices_text)
file(WRITE ${CMAKE_BINARY_DIR}/package/license-page.txt "${liftdesk_license_text}\n\n${liftdesk_notices_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt)

find_program(MAKENSIS makensis)
if(MAKENSIS)
  set(installer ${CMAKE_BINARY_DIR}/liftdesk-${PROJECT_VERSION}-setup.exe)
  add_custom_command(OUTPUT ${installer}
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage} -DOUTFILE=${installer}
            -DICON=${LIFTDESK_WINDOWS_RES}/liftdesk.ico -DLICENSE_PAGE=${CMAKE_BINARY_DIR}/package/license-page.txt
            ${LIFTDESK_WINDOWS_RES}/liftdesk.nsi
    DEPENDS ${stage_stamp} ${LIFTDESK_WINDOWS_RES}/liftdesk.nsi
    COMMENT "Making liftdesk-${PROJECT_VERSION}-setup.exe")
  add_custom_target(windows_installer ALL DEPENDS ${installer})
  set(LIFTDESK_WINDOWS_INSTALLER ${installer})
else()
  message(STATUS "Windows package: no makensis (package nsis); the installer is not made")
endif()
set(LIFTDESK_WINDOWS_STAGE ${stage})
