# The Debian packages (cpack -G DEB, or `make deb`): liftdesk-tools (liftctl and liftdesk-sim, no
# Qt) and liftdesk (the window, its data and desktop files), which depends on liftdesk-tools. Each
# carries its manual pages and, under /usr/share/doc/<package>, the machine-readable copyright, the
# compressed changelog, the README and its docs. Build in Release for a package: CPack strips the
# programs.
set(LIFTDESK_MAINTAINER "Liftdesk maintainers <maintainers@liftdesk.invalid>")

# The documentation of each package.
set(liftdesk_debian_dir ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in ${liftdesk_debian_dir}/changelog @ONLY)
if(NOT WIN32)
  find_program(LIFTDESK_GZIP gzip)
  if(LIFTDESK_GZIP)
    add_custom_command(OUTPUT ${liftdesk_debian_dir}/changelog.gz
      COMMAND ${LIFTDESK_GZIP} -9nkf ${liftdesk_debian_dir}/changelog
      DEPENDS ${liftdesk_debian_dir}/changelog
      COMMENT "Compressing the package changelog")
    add_custom_target(liftdesk_changelog ALL DEPENDS ${liftdesk_debian_dir}/changelog.gz)
  endif()
  foreach(component_package tools:liftdesk-tools window:liftdesk)
    string(REPLACE ":" ";" pair ${component_package})
    list(GET pair 0 component)
    list(GET pair 1 package)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/${package})
    install(FILES ${PROJECT_SOURCE_DIR}/res/debian/copyright DESTINATION ${doc} COMPONENT ${component})
    # The tools package carries a README of its own: the project's links to the window's pictures,
    # which only the window package ships.
    if(component STREQUAL "tools")
      install(FILES ${PROJECT_SOURCE_DIR}/res/debian/README-tools.md DESTINATION ${doc}
              RENAME README.md COMPONENT ${component})
    else()
      install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${doc} COMPONENT ${component})
    endif()
    if(LIFTDESK_GZIP)
      install(FILES ${liftdesk_debian_dir}/changelog.gz DESTINATION ${doc} COMPONENT ${component})
    endif()
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/liftctl.md ${PROJECT_SOURCE_DIR}/docs/simulated-unit.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liftdesk-tools/docs COMPONENT tools)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liftdesk/docs
          COMPONENT window FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
endif()

set(CPACK_PACKAGE_NAME "liftdesk")
set(CPACK_PACKAGE_VENDOR "Liftdesk")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${LIFTDESK_MAINTAINER}")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools window)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://liftdesk.invalid/")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME "liftdesk-tools")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SUGGESTS "liftdesk")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"command-line tools for an intercom's elevator-control interface unit
liftctl reads and writes the settings of the elevator-control interface unit
of a building intercom over a serial line, or through a network converter in
raw TCP mode: the floor of each port and extension ID, the docking mode, the
unlock times and the other settings. It backs up a whole unit into a file,
writes such a file into another unit and reads every value back, and shows
every frame it exchanges (--trace).
.
liftdesk-sim is a simulated unit on a pseudo-terminal or a TCP port, with
faults to order (delays, noise, spoiled checksums), to learn the tools
without hardware.
.
Neither needs Qt or a display.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME "liftdesk")
# Besides the computed dependencies: Qt loads its platform plugin (xcb) at run time, invisible to
# the computation, and libqt6gui6 only recommends it.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "liftdesk-tools (= ${PROJECT_VERSION}), qt6-qpa-plugins")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION
"configure an intercom's elevator-control interface unit in a window
Liftdesk is the desktop tool a technician uses to configure the
elevator-control interface unit of a building intercom over a serial line or a
network converter: the floor number (and extension ID) of each of the unit's
16 ports, the docking mode, analog or digital system, card permission, the two
unlock times, the elevator call function and the port function. It queries and
sets the whole unit, saves a unit to a file and writes such a file into
another unit, listing what differs.
.
The window speaks English or Chinese; its language files are plain INI files.")
include(CPack)
