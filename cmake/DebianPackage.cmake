# `cpack -G DEB` in the build folder makes pagebell_<version>_<arch>.deb from what
# `cmake --install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagebell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Pagebell developers <pagebell@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "open web pages at the times you choose")
# The summary above is the synopsis line; this is the text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pagebell stays in the notification area and opens web pages in the default
browser when they fall due: once, every few days, hours or minutes, or
monthly, daily or hourly at a set time. When several pages fall due together
they wait in a small list. Entries are made in its editor or taken from the
browser's favourites, and it can start itself at login.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries (Qt 6, GLib, the C++ runtime) come from dpkg-shlibdeps; what the program loads
# at run time without linking it is named here: Qt's X11 platform plugin and the Japanese font
# that its texts are shown in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
# Wayland sessions run it natively with Qt's Wayland plugin; elsewhere it is not needed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
