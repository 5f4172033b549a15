# Windows resources (icon, manifest, version) for the programs, and what a Windows user downloads,
# both made from one folder (package/liftdesk-<version>-windows-x86_64): liftdesk.exe, liftctl.exe,
# liftdesk-sim.exe, the Qt and MinGW runtime DLLs the window needs (stripped), Qt's own Chinese
# translations (translations/qtbase_zh_CN.qm, found through qt.conf), the language files, the
# default settings, README.txt, LICENSE.txt, THIRD-PARTY-NOTICES.txt and the `portable` marker.
#   liftdesk-<version>-windows-x86_64.zip   portable (the marker): unpack and run
#   liftdesk-<version>-setup.exe            installer (NSIS, when makensis is at hand): Program Files
#                                           or the user's own programs folder, Start-menu entries,
#                                           uninstaller; everything but the marker
# With LIFTDESK_SIGN_CERT and LIFTDESK_SIGN_KEY (PEM files; cmake/WindowsSign.cmake) the three
# programs and the installer are signed with osslsigncode.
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
# Qt's translations of its own dialogs: the .qm files are the same on every platform, so Debian's
# (qt6-translations-l10n) serve Windows too.
find_file(qtbase_zh_qm qtbase_zh_CN.qm PATHS /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Signing (optional): the certificate and its key as PEM files, and a timestamp server when wanted.
set(LIFTDESK_SIGN_CERT "" CACHE FILEPATH "PEM certificate (chain) the Windows programs and installer are signed with")
set(LIFTDESK_SIGN_KEY "" CACHE FILEPATH "PEM private key of LIFTDESK_SIGN_CERT")
set(LIFTDESK_SIGN_TIMESTAMP "" CACHE STRING "Timestamp server URL for the signatures (none when empty)")
# sign_commands(VAR FILE...): the custom-command lines that sign each file in place, or none.
function(sign_commands var)
  set(commands)
  if(liftdesk_sign)
    foreach(file ${ARGN})
      list(APPEND commands COMMAND ${liftdesk_sign} -DFILE=${file} -P ${PROJECT_SOURCE_DIR}/cmake/WindowsSign.cmake)
    endforeach()
  endif()
  set(${var} ${commands} PARENT_SCOPE)
endfunction()
set(liftdesk_sign)
if(LIFTDESK_SIGN_CERT OR LIFTDESK_SIGN_KEY)
  find_program(OSSLSIGNCODE osslsigncode REQUIRED)
  if(NOT EXISTS "${LIFTDESK_SIGN_CERT}" OR NOT EXISTS "${LIFTDESK_SIGN_KEY}")
    message(FATAL_ERROR "LIFTDESK_SIGN_CERT and LIFTDESK_SIGN_KEY must both name existing PEM files")
  endif()
  set(liftdesk_sign ${CMAKE_COMMAND} -DOSSLSIGNCODE=${OSSLSIGNCODE} -DCERT=${LIFTDESK_SIGN_CERT}
      -DKEY=${LIFTDESK_SIGN_KEY} -DTIMESTAMP=${LIFTDESK_SIGN_TIMESTAMP})
  message(STATUS "Windows package: signed with ${LIFTDESK_SIGN_CERT}")
endif()

set(package_name liftdesk-${PROJECT_VERSION}-windows-x86_64)
set(stage ${CMAKE_BINARY_DIR}/package/${package_name})
set(zip ${CMAKE_BINARY_DIR}/${package_name}.zip)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
file(GLOB language_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/Language/*.ini)
set(stage_stamp ${CMAKE_BINARY_DIR}/package/${package_name}.staged)
sign_commands(sign_programs ${stage}/liftdesk.exe ${stage}/liftctl.exe ${stage}/liftdesk-sim.exe)
add_custom_command(OUTPUT ${stage_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Language ${stage}/platforms ${stage}/styles ${stage}/translations
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:liftdesk> $<TARGET_FILE:liftctl> $<TARGET_FILE:liftdesk-sim>
          ${qt_dlls} ${runtime_dlls} ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${stage}/platforms/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${stage}/styles/
  COMMAND ${CMAKE_STRIP} --strip-unneeded ${stage}/liftdesk.exe ${stage}/liftctl.exe ${stage}/liftdesk-sim.exe
          ${stage}/libstdc++-6.dll ${stage}/libgcc_s_seh-1.dll ${stage}/libwinpthread-1.dll
  ${sign_programs}
  COMMAND ${CMAKE_COMMAND} -E copy ${qtbase_zh_qm} ${stage}/translations/
  COMMAND ${CMAKE_COMMAND} -E copy ${LIFTDESK_WINDOWS_RES}/qt.conf ${LIFTDESK_WINDOWS_RES}/portable ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy ${language_files} ${stage}/Language/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/setting.ini ${stage}/
  COMMAND ${CMAKE_COMMAND} -E copy ${LIFTDESK_WINDOWS_RES}/README-Windows.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt ${stage}/
  COMMAND ${CMAKE_COMMAND} -E touch ${stage_stamp}
  DEPENDS ${liftdesk_windows_programs} ${language_files} ${PROJECT_SOURCE_DIR}/res/setting.ini
          ${LIFTDESK_WINDOWS_RES}/README-Windows.txt ${PROJECT_SOURCE_DIR}/LICENSE
          ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt ${LIFTDESK_WINDOWS_RES}/qt.conf
          ${LIFTDESK_WINDOWS_RES}/portable ${qtbase_zh_qm}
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
  ${PROJECT_SOURCE_DIR}/LICENSE ${LIFTDESK_WINDOWS_RES}/THIRD-PARTY-NOTICES.txt ${PROJECT_SOURCE_DIR}/res/setting.ini)

# The installed settings when the installer runs in Chinese: the window's first language is the
# installer's.
file(READ ${PROJECT_SOURCE_DIR}/res/setting.ini liftdesk_settings_text)
string(REPLACE "\nLanguage=English\n" "\nLanguage=Chinese\n" liftdesk_chinese_settings "${liftdesk_settings_text}")
if(liftdesk_chinese_settings STREQUAL liftdesk_settings_text)
  message(FATAL_ERROR "res/setting.ini has no line Language=English for the Chinese installer to change")
endif()
set(chinese_settings ${CMAKE_BINARY_DIR}/package/chinese/setting.ini)
file(WRITE ${chinese_settings} "${liftdesk_chinese_settings}")

find_program(MAKENSIS makensis)
if(MAKENSIS)
  set(installer ${CMAKE_BINARY_DIR}/liftdesk-${PROJECT_VERSION}-setup.exe)
  sign_commands(sign_installer ${installer})
  add_custom_command(OUTPUT ${installer}
    COMMAND ${MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage} -DOUTFILE=${installer}
            -DICON=${LIFTDESK_WINDOWS_RES}/liftdesk.ico -DLICENSE_PAGE=${CMAKE_BINARY_DIR}/package/license-page.txt
            -DCHINESE_SETTINGS=${chinese_settings}
            ${LIFTDESK_WINDOWS_RES}/liftdesk.nsi
    ${sign_installer}
    DEPENDS ${stage_stamp} ${LIFTDESK_WINDOWS_RES}/liftdesk.nsi ${chinese_settings}
    COMMENT "Making liftdesk-${PROJECT_VERSION}-setup.exe")
  add_custom_target(windows_installer ALL DEPENDS ${installer})
  set(LIFTDESK_WINDOWS_INSTALLER ${installer})
else()
  message(STATUS "Windows package: no makensis (package nsis); the installer is not made")
endif()
set(LIFTDESK_WINDOWS_STAGE ${stage})
