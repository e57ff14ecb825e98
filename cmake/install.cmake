# Install rules and the Debian package. Included at the end of the top CMakeLists.txt.
#
# Layout under the prefix (/usr for the .deb, /usr/local by default):
#   bin/cradlecare
#   share/cradlecare/scenes/...            the scene files and scenes/build.json
#   share/cradlecare/assets/...            sprites.json, sounds.json, ui.json, sounds/, sprites/
#   share/cradlecare/assets/art/...        the art set's pictures as the build baked them
#   share/doc/cradlecare/                  the art set's licence (Fluent Emoji, MIT)
#   share/cradlecare/playthroughs/...      the scripted plays that `cradlecare --demo` shows
#   share/applications/cradlecare.desktop
#   share/icons/hicolor/scalable/apps/cradlecare.svg
# The game finds its data at <binary>/../share/cradlecare.
include(GNUInstallDirs)

set(CC_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/cradlecare)

install(TARGETS cradlecare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/scenes/ DESTINATION ${CC_SHARE_DIR}/scenes)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CC_SHARE_DIR}/assets
        PATTERN "desktop" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/art/ DESTINATION ${CC_SHARE_DIR}/assets/art)
install(FILES ${CC_ART_SET}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME fluentui-emoji.LICENSE)
if(EXISTS ${PROJECT_SOURCE_DIR}/tests/playthroughs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/tests/playthroughs/ DESTINATION ${CC_SHARE_DIR}/playthroughs)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/cradlecare.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/cradlecare.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# cpack -G DEB in the build folder makes cradlecare_<version>_<arch>.deb.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "cradlecare")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cradle Care")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Care-and-chores game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Look after an expecting mother and her newborn baby in short, touch-first activities.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Cradle Care developers <cradlecare@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# Libraries come from dpkg-shlibdeps; the fonts are read at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL libraries are loaded when drawing starts (libepoxy), so they are named too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-color-emoji, fonts-comic-neue, libegl1, libgles2, libegl-mesa0, libgl1-mesa-dri")
include(CPack)
