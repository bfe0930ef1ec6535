# What Windows shows of the program (icon and version resources), and the two ways it is handed out:
# make windows-zip: tavorin-<version>-windows-x64.zip, a portable copy;
# make windows-installer: tavorin-<version>-setup.exe, made with NSIS (packaging/windows/tavorin.nsi).
# Both hold the program, its licence, the notices of what is compiled into it and a short README.
set(TAVORIN_ICON_FILE "${CMAKE_SOURCE_DIR}/assets/icon.ico")
configure_file(src/platform/windows/version_info.h.in "${CMAKE_BINARY_DIR}/generated/version_info.h" @ONLY)
target_include_directories(tavorin PRIVATE "${CMAKE_BINARY_DIR}/generated")
set_source_files_properties(src/platform/windows/tavorin.rc PROPERTIES OBJECT_DEPENDS
  "${TAVORIN_ICON_FILE};${CMAKE_BINARY_DIR}/generated/version_info.h;${CMAKE_SOURCE_DIR}/src/platform/windows/tavorin.manifest")

# The files beside tavorin.exe, with Windows line ends for Notepad.
set(dist_folder "${CMAKE_BINARY_DIR}/dist")
configure_file(docs/README-windows.txt "${dist_folder}/README-windows.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE "${dist_folder}/LICENSE.txt" @ONLY NEWLINE_STYLE CRLF)
set(notices_list "${CMAKE_SOURCE_DIR}/packaging/third-party.list")
add_custom_command(
  OUTPUT "${dist_folder}/THIRD-PARTY-NOTICES.txt"
  COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/third-party-notices.py" text "${notices_list}"
          "${dist_folder}/THIRD-PARTY-NOTICES.txt" --windows-sources "${TAVORIN_DEPS_SOURCES}" --crlf
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/third-party-notices.py" "${notices_list}"
  COMMENT "Writing THIRD-PARTY-NOTICES.txt"
  VERBATIM)
add_custom_command(
  OUTPUT "${dist_folder}/tavorin.exe"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tavorin> "${dist_folder}/tavorin.exe"
  DEPENDS tavorin
  VERBATIM)
set(dist_files tavorin.exe LICENSE.txt THIRD-PARTY-NOTICES.txt README-windows.txt)
list(TRANSFORM dist_files PREPEND "${dist_folder}/" OUTPUT_VARIABLE dist_paths)
add_custom_target(windows_dist DEPENDS ${dist_paths})

set(zip_name "tavorin-${PROJECT_VERSION}-windows-x64.zip")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/${zip_name}"
  COMMAND ${CMAKE_COMMAND} -E tar cf "${CMAKE_BINARY_DIR}/${zip_name}" --format=zip ${dist_files}
  WORKING_DIRECTORY "${dist_folder}"
  DEPENDS ${dist_paths}
  COMMENT "Packing ${zip_name}"
  VERBATIM)
add_custom_target(windows_zip DEPENDS "${CMAKE_BINARY_DIR}/${zip_name}")

set(installer_name "tavorin-${PROJECT_VERSION}-setup.exe")
set(installer_script "${CMAKE_SOURCE_DIR}/packaging/windows/tavorin.nsi")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/${installer_name}"
  COMMAND makensis -V2 -NOCD "-DVERSION=${PROJECT_VERSION}" "-DFILES=${dist_folder}" "-DICON=${TAVORIN_ICON_FILE}"
          "-DOUTFILE=${CMAKE_BINARY_DIR}/${installer_name}" "${installer_script}"
  COMMAND chmod a+x "${CMAKE_BINARY_DIR}/${installer_name}"
  DEPENDS ${dist_paths} "${installer_script}" "${TAVORIN_ICON_FILE}"
  COMMENT "Building ${installer_name}"
  VERBATIM)
add_custom_target(windows_installer DEPENDS "${CMAKE_BINARY_DIR}/${installer_name}")
