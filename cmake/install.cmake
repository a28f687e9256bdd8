# Install layout and the Debian package.
#   bin/trowel, bin/trowel-content-check
#   share/trowel/content          the game's content, found relative to bin/ at run time
#   share/doc/trowel              README and docs
#   share/applications, share/icons/hicolor/256x256/apps   the launcher entry and its icon
include(GNUInstallDirs)

install(TARGETS trowel trowel-content-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/trowel/content
        PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/trowel)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/trowel)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trowel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/trowel.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trowel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Trowel developers <trowel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D excavation game: dig, clean finds, fill a museum")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a digger over soil fields, clean the lumps into finds, send them along conveyor belts, \
donate exhibit pieces to a museum and spend what the exhibits earn on upgrades and new areas.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/trowel")
# Dependencies are read off what the binaries link (dpkg-shlibdeps), so they stay Debian's
# package names as libraries are added.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws through GLVND, which needs a GL driver; Mesa's also renders without a GPU.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libglx-mesa0")
set(CPACK_STRIP_FILES ON)
include(CPack)
