# Installing on Linux like any desktop program, and the Debian package made from the same rules.
# One application id names the desktop entry, the icons and the AppStream metadata.
set(TAVORIN_APP_ID org.tavorin.Tavorin)
set(TAVORIN_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging/linux)

# Who answers for the package: its Maintainer, the contact in the copyright file and the manual page. Whoever
# hands packages out sets their own name and address here.
set(TAVORIN_CONTACT "Tavorin developers <tavorin@example.org>" CACHE STRING "Maintainer of the Debian package")
# And where learners find Tavorin: the homepage in the AppStream metadata and the package's Homepage field.
set(TAVORIN_HOMEPAGE "https://tavorin.example.org/" CACHE STRING "Homepage in the AppStream metadata and the package")

# The package is built for the Debian release it is built on, which its version names: 1.0.0+deb12 on Debian 12,
# +deb13 on Debian 13, +deb14 on testing while forky is being prepared (the rule: cmake/debian-release.cmake).
# A native-style version, as the changelog's latest entry says it too.
include(cmake/debian-release.cmake)
tavorin_this_debian_release(TAVORIN_DEBIAN_RELEASE TAVORIN_DEBIAN_CODENAME)
set(TAVORIN_PACKAGE_VERSION ${PROJECT_VERSION}+deb${TAVORIN_DEBIAN_RELEASE})

include(GNUInstallDirs)
install(TARGETS tavorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# As Debian strips: no compiler identification left in the program.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavorin\")
endif()")
install(FILES ${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(TAVORIN_METAINFO ${CMAKE_BINARY_DIR}/packaging/${TAVORIN_APP_ID}.metainfo.xml)
configure_file(${TAVORIN_PACKAGING_DIR}/${TAVORIN_APP_ID}.metainfo.xml.in ${TAVORIN_METAINFO} @ONLY)
install(FILES ${TAVORIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
# The changelog's latest entry names the package's version and release: "tavorin (1.0.0+deb12) bookworm".
file(READ ${TAVORIN_PACKAGING_DIR}/changelog changelog)
string(REGEX REPLACE "^tavorin \\(([^)]*)\\) [^;]*;" "tavorin (\\1+deb${TAVORIN_DEBIAN_RELEASE}) ${TAVORIN_DEBIAN_CODENAME};"
       changelog "${changelog}")
file(WRITE ${doc_build_dir}/changelog.new "${changelog}")
file(COPY_FILE ${doc_build_dir}/changelog.new ${doc_build_dir}/changelog ONLY_IF_DIFFERENT)
add_custom_command(OUTPUT ${doc_build_dir}/changelog.gz
                   COMMAND gzip -9nc changelog > changelog.gz
                   WORKING_DIRECTORY ${doc_build_dir} DEPENDS ${doc_build_dir}/changelog)
# The parts the build compiles from Debian source packages (Dear ImGui, fetched into the build folder by
# cmake/imgui.cmake) take their notices from those sources; the others from the binary packages they come from.
file(GLOB notices_stamps ${TAVORIN_DEPS_SOURCES}/*/.unpacked)
add_custom_command(OUTPUT ${doc_build_dir}/copyright
                   COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/third-party-notices.py debian
                           ${CMAKE_SOURCE_DIR}/packaging/third-party.list ${doc_build_dir}/copyright
                           --contact "${TAVORIN_CONTACT}" --sources ${TAVORIN_DEPS_SOURCES}
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/third-party-notices.py
                           ${CMAKE_SOURCE_DIR}/packaging/third-party.list ${notices_stamps}
                   VERBATIM)
add_custom_target(tavorin_package_docs ALL
                  DEPENDS ${doc_build_dir}/tavorin.1.gz ${doc_build_dir}/changelog.gz ${doc_build_dir}/copyright)
install(FILES ${doc_build_dir}/tavorin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_build_dir}/changelog.gz ${doc_build_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${TAVORIN_PACKAGE_VERSION})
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVORIN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read-aloud opens libspeechd, and recording libpulse-simple, with dlopen, out of dpkg-shlibdeps' sight; so does
# the OpenGL loader of Dear ImGui's OpenGL 3 backend with libGL. The package names them itself as shlibdeps would
# (shlibdeps adds the rest): by the shlibs file of the Debian package that holds the library the build's headers
# belong to, the one the -dev package's link (libspeechd.so) leads to. So each release gets its own package
# names and versions: "libspeechd2 (>= 0.11.4)" on Debian 12.
function(tavorin_dlopen_depends variable)
  set(depends "")
  foreach(name IN LISTS ARGN)
    find_library(library_${name} NAMES ${name} NO_CACHE REQUIRED)
    file(REAL_PATH ${library_${name}} file)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "SONAME +([^\n]+)" soname "${headers}")
    set(soname ${CMAKE_MATCH_1})
    execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE not_found ERROR_QUIET)
    if(not_found OR NOT owner MATCHES "^([^:, ]+)[:, ]")
      message(FATAL_ERROR "${file} (${soname}, which the program opens) is in no Debian package")
    endif()
    set(package ${CMAKE_MATCH_1})
    # Lines of the shlibs file: [type:] library-name soversion dependency (libspeechd 2 libspeechd2 (>= 0.11.4)).
    execute_process(COMMAND dpkg-query --control-show ${package} shlibs OUTPUT_VARIABLE shlibs ERROR_QUIET)
    set(dependency ${package})
    string(REPLACE "\n" ";" shlibs "${shlibs}")
    foreach(line IN LISTS shlibs)
      if(line MATCHES "^([^: ]+) ([^ ]+) (.+)$")
        if(soname STREQUAL "${CMAKE_MATCH_1}.so.${CMAKE_MATCH_2}" OR soname STREQUAL "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}.so")
          set(dependency ${CMAKE_MATCH_3})
          break()
        endif()
      endif()
    endforeach()
    list(APPEND depends ${dependency})
  endforeach()
  list(JOIN depends ", " depends)
  set(${variable} ${depends} PARENT_SCOPE)
endfunction()
set(opened_libraries speechd pulse-simple)
# Where OpenGL::GL is libGL itself (no libopengl-dev), the program links it and shlibdeps names it already.
get_target_property(linked_gl OpenGL::GL IMPORTED_LOCATION)
if(NOT linked_gl MATCHES "/libGL\\.so$")
  list(APPEND opened_libraries GL)
endif()
tavorin_dlopen_depends(CPACK_DEBIAN_PACKAGE_DEPENDS ${opened_libraries})
message(STATUS "The package depends on what the program opens: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
# The service and a Spanish voice are what read-aloud speaks with.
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
                   ${TAVORIN_METAINFO})
  add_test(NAME package.release COMMAND bash ${TAVORIN_PACKAGE_TESTS}/test_release.sh ${CMAKE_SOURCE_DIR})
  add_test(NAME package.deb COMMAND bash ${TAVORIN_PACKAGE_TESTS}/test_deb.sh ${CMAKE_BINARY_DIR})
  tavorin_window_test(package.deb TIMEOUT 600)
endif()
