# Installed layout and the Debian package.
#   <prefix>/lib/quorvantix-ui/QuorvantixUI       the launcher, run by the wrapper with --folder
#   <prefix>/lib/quorvantix-ui/demo/               stand-in emulator and demo folder maker for --demo
#   <prefix>/bin/quorvantix-ui                     the wrapper that picks the program folder and starts it
#   <prefix>/share/applications, share/icons       desktop entry and application icon
include(GNUInstallDirs)

set(QVX_PACKAGE_NAME quorvantix-ui)
set(QVX_PACKAGE_LIBDIR lib/${QVX_PACKAGE_NAME})
# The wrapper finds the launcher relative to itself, so any install prefix works.
file(RELATIVE_PATH QVX_PACKAGE_REL_LIBDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${QVX_PACKAGE_LIBDIR})
set(QVX_PACKAGE_MAINTAINER "Quorvantix UI developers <maintainers@quorvantix-ui.invalid>"
  CACHE STRING "Maintainer named in the Debian package")

install(TARGETS quorvantix-ui RUNTIME DESTINATION ${QVX_PACKAGE_LIBDIR})
install(TARGETS standin-emulator RUNTIME DESTINATION ${QVX_PACKAGE_LIBDIR}/demo)
if(TARGET make-demo-folder)
  install(TARGETS make-demo-folder RUNTIME DESTINATION ${QVX_PACKAGE_LIBDIR}/demo)
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvantix-ui.in ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quorvantix-ui.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/quorvantix-ui-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quorvantix-ui.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/quorvantix-ui.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvantix-ui.1.in ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1 @ONLY)
# Manual pages are installed compressed; -n keeps the bytes the same from build to build.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1 > ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1 VERBATIM)
add_custom_target(quorvantix-ui-manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QVX_PACKAGE_NAME})
# A native package carries its changelog as changelog.gz, compressed the same way as the manual page.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
add_custom_target(quorvantix-ui-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QVX_PACKAGE_NAME})
# Software centres list the launcher from its AppStream metainfo.
configure_file(${CMAKE_CURRENT_LIST_DIR}/quorvantix-ui.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quorvantix-ui.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME invalid.quorvantix_ui.QuorvantixUI.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QVX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvantix UI developers")
set(CPACK_PACKAGE_CONTACT ${QVX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop launcher for the Quorvantix arcade-board emulator")
# Debian wants the long description in lines of at most 80 characters; CPack indents each line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quorvantix UI lists the games that the Quorvantix emulator supports,"
  "shows which of them have a ROM archive, their snapshots, icons and play"
  "statistics, edits the emulator's settings globally and per game, and"
  "starts games."
  "The quorvantix-ui command runs it on a program folder the user can write"
  "to, such as the emulator's own folder; quorvantix-ui --demo opens a demo"
  "folder with a stand-in emulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QVX_PACKAGE_MAINTAINER})
# A launcher, not a game: Debian keeps the games section for packages that ship games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QVX_HOMEPAGE})
# The Qt libraries come from dpkg-shlibdeps; on Debian 12 libqt6gui6 also carries the xcb platform
# plugin and the JPEG and ICO image plugins that snapshots and icons need, so nothing is added by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (message box buttons, text box menus) in Spanish and Portuguese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland, libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
