# Installing on Linux like any desktop program, and the Debian package made from the same rules.
# One application id names the desktop entry, the icons and the AppStream metadata.
set(TAVORIN_APP_ID org.tavorin.Tavorin)
set(TAVORIN_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)

include(GNUInstallDirs)
install(TARGETS tavorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/icon.png RENAME ${TAVORIN_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES assets/icon.svg RENAME ${TAVORIN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavorin developers <tavorin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flash cards of everyday Spanish")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tavorin shows everyday Spanish words and phrases as flash cards, with a simple
pronunciation, the English translation and example sentences, from level A1 to
B2. Step through the cards by keys, buttons or a swipe, filter them by level,
category and search, run a fullscreen presentation that turns the cards by
itself, and keep a note on every card, exported to Markdown on request.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libspeechd2 comes through shlibdeps; the service and a Spanish voice are what read-aloud speaks with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Installing (and so packaging) needs only the program, not every test built first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)

if(BUILD_TESTING)
  set(TAVORIN_PACKAGE_TESTS ${CMAKE_SOURCE_DIR}/tests/package)
  add_test(NAME package.desktop_entry_valid
           COMMAND bash ${TAVORIN_PACKAGE_TESTS}/validate.sh desktop-file-validate
                   ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.desktop)
  add_test(NAME package.appstream_valid
           COMMAND bash ${TAVORIN_PACKAGE_TESTS}/validate.sh appstreamcli validate --no-net --no-color
                   ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.metainfo.xml)
  add_test(NAME package.deb COMMAND bash ${TAVORIN_PACKAGE_TESTS}/test_deb.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  tavorin_window_test(package.deb TIMEOUT 600)
endif()
