# Install rules and the Debian package (make install PREFIX=..., make package).
include(GNUInstallDirs)

# The application icon, drawn by the game's own icon code at build time.
add_executable(skyport_icon app/tools/skyport_icon.cpp)
target_link_libraries(skyport_icon PRIVATE content)  # the game's plane icon
set(SKYPORT_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${SKYPORT_ICON_DIR}/hicolor/256x256/apps/skyport.png
  COMMAND skyport_icon ${SKYPORT_ICON_DIR}
  DEPENDS skyport_icon
  COMMENT "Drawing the application icon")
add_custom_target(skyport_icons ALL DEPENDS ${SKYPORT_ICON_DIR}/hicolor/256x256/apps/skyport.png)

install(TARGETS skyport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/skyport.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${SKYPORT_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The game's content is built into the program; what it keeps beside it is its documentation.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyport)
set(CPACK_PACKAGE_VENDOR "Skyport developers")
set(CPACK_PACKAGE_CONTACT "Skyport developers <skyport@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade flight game: take off, fly to the objective and land")
set(CPACK_PACKAGE_INSTALL_DIRECTORY skyport)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries it links are found by dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
