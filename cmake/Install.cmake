# `cmake --install build [--prefix DIR]`: the stripped game, its assets, the desktop entry, the icons,
# the AppStream metadata and the manual page. `cpack` in the build folder makes a .deb of the same.
include(GNUInstallDirs)

# The binary is always stripped on install: the debug information stays in the build folder.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS tarvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its assets in ../share/tarvo/assets beside itself.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvo/assets
        PATTERN "*.replay" EXCLUDE PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.tarvo.Tarvo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.tarvo.Tarvo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/tarvo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/tarvo.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarvo developers <tarvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual side-view trick platformer")
set(CPACK_PACKAGE_DESCRIPTION "Reach the goal in short trick levels while the stage plays tricks on you.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The library packages the binary links against, found by dpkg-shlibdeps (Debian's own tool), and the
# system fonts the text is set in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei, fonts-dejavu-core")
include(CPack)
