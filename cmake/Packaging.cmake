# The Debian package of everything installed (the programs by their folders, the data by res/).
set(CPACK_PACKAGE_NAME "liftdesk")
set(CPACK_PACKAGE_VENDOR "Liftdesk")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configure an intercom's elevator-control interface unit over a serial line")
set(CPACK_PACKAGE_CONTACT "Liftdesk maintainers <maintainers@liftdesk.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to the computed dependencies: Qt loads its platform plugin (xcb) at run time, so it is
# invisible to the computation, and libqt6gui6 only recommends it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR "DEB")
include(CPack)
