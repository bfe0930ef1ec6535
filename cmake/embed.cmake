# Embeds files into a static library through the assembler's .incbin, so no tool runs at build time.
# tavorin_embed(<target> <symbol> <file> [<symbol> <file> ...]) defines, for each symbol,
# tavorin_asset_<symbol>_begin and tavorin_asset_<symbol>_end.
function(tavorin_embed target)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.S")
  if(WIN32)
    set(text "  .section .rdata,\"dr\"\n")
  else()
    set(text "  .section .rodata\n")
  endif()
  set(files "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args symbol file)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND files "${file}")
    string(APPEND text
      "  .global tavorin_asset_${symbol}_begin\n"
      "  .global tavorin_asset_${symbol}_end\n"
      "  .balign 16\n"
      "tavorin_asset_${symbol}_begin:\n"
      "  .incbin \"${file}\"\n"
      "tavorin_asset_${symbol}_end:\n"
      "  .byte 0\n")
  endwhile()
  if(NOT WIN32)
    string(APPEND text "  .section .note.GNU-stack,\"\",@progbits\n")
  endif()
  file(GENERATE OUTPUT "${asm}" CONTENT "${text}")
  add_library(${target} STATIC "${asm}")
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()
