# Installing on Linux like any desktop program, and the Debian package made from the same rules.
# One application id names the desktop entry, the icons and the AppStream metadata.
set(TAVORIN_APP_ID org.tavorin.Tavorin)
set(TAVORIN_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)

# Who answers for the package: its Maintainer, the contact in the copyright file and the manual page. Whoever
# hands packages out sets their own name and address here.
set(TAVORIN_CONTACT "Tavorin developers <tavorin@example.org>" CACHE STRING "Maintainer of the Debian package")

include(GNUInstallDirs)
install(TARGETS tavorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# As Debian strips: no compiler identification left in the program.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavorin\")
endif()")
install(FILES ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/icon.png RENAME ${TAVORIN_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES assets/icon.svg RENAME ${TAVORIN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, the changelog and the copyright file with the notices of what is compiled in, made at build
# time; gzip -n, so that the same sources give the same package.
set(doc_build_dir ${CMAKE_BINARY_DIR}/doc)
# The manual page carries the date of the latest entry of the changelog.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TAVORIN_PACKAGING_DIR}/changelog)
file(STRINGS ${TAVORIN_PACKAGING_DIR}/changelog release_line REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE ".*, ([0-9]+ [A-Z][a-z]+ [0-9]+) .*" "\\1" TAVORIN_RELEASE_DATE "${release_line}")
configure_file(${TAVORIN_PACKAGING_DIR}/tavorin.1.in ${doc_build_dir}/tavorin.1 @ONLY)
add_custom_command(OUTPUT ${doc_build_dir}/tavorin.1.gz
                   COMMAND gzip -9nc tavorin.1 > tavorin.1.gz
                   WORKING_DIRECTORY ${doc_build_dir} DEPENDS ${doc_build_dir}/tavorin.1)
add_custom_command(OUTPUT ${doc_build_dir}/changelog.gz
                   COMMAND gzip -9nc ${TAVORIN_PACKAGING_DIR}/changelog > changelog.gz
                   WORKING_DIRECTORY ${doc_build_dir} DEPENDS ${TAVORIN_PACKAGING_DIR}/changelog)
add_custom_command(OUTPUT ${doc_build_dir}/copyright
                   COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/third-party-notices.py debian
                           ${CMAKE_SOURCE_DIR}/packaging/third-party.list ${doc_build_dir}/copyright
                           --contact "${TAVORIN_CONTACT}"
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/third-party-notices.py
                           ${CMAKE_SOURCE_DIR}/packaging/third-party.list
                   VERBATIM)
add_custom_target(tavorin_package_docs ALL
                  DEPENDS ${doc_build_dir}/tavorin.1.gz ${doc_build_dir}/changelog.gz ${doc_build_dir}/copyright)
install(FILES ${doc_build_dir}/tavorin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_build_dir}/changelog.gz ${doc_build_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAVORIN_CONTACT}")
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
# Read-aloud opens libspeechd2, and recording libpulse0's libpulse-simple, with dlopen, out of shlibdeps' sight,
# so they are named here (shlibdeps adds the rest); the service and a Spanish voice are what read-aloud speaks with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libspeechd2, libpulse0")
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
