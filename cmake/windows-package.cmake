# make windows-zip: tavorin-<version>-windows-x64.zip with the program and a short README for learners.
set(zip_name "tavorin-${PROJECT_VERSION}-windows-x64.zip")
set(zip_folder "${CMAKE_BINARY_DIR}/zip")
configure_file(docs/README-windows.txt "${zip_folder}/README-windows.txt" @ONLY NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/${zip_name}"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tavorin> "${zip_folder}/tavorin.exe"
  COMMAND ${CMAKE_COMMAND} -E tar cf "${CMAKE_BINARY_DIR}/${zip_name}" --format=zip tavorin.exe README-windows.txt
  WORKING_DIRECTORY "${zip_folder}"
  DEPENDS tavorin "${zip_folder}/README-windows.txt"
  COMMENT "Packing ${zip_name}")
add_custom_target(windows_zip DEPENDS "${CMAKE_BINARY_DIR}/${zip_name}")
