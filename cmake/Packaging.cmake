# Installed layout and the Debian package. The program finds its data relative to its own
# executable (bin/../share/liftdesk), so any prefix works.
set(LIFTDESK_APP_ID "io.github.liftdesk.Liftdesk")
set(LIFTDESK_DATA_SUBDIR "${CMAKE_INSTALL_DATADIR}/liftdesk")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/Language DESTINATION ${LIFTDESK_DATA_SUBDIR}
        FILES_MATCHING PATTERN "*.ini")
install(FILES ${PROJECT_SOURCE_DIR}/res/setting.ini DESTINATION ${LIFTDESK_DATA_SUBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/${LIFTDESK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/${LIFTDESK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/${LIFTDESK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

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
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR "DEB")
include(CPack)
