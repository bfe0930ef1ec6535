# Third-party libraries of the Windows build: GLFW, Dear ImGui and utf8proc compiled from Debian's source
# packages (fetched into the build folder), the header-only ones from Debian's packages.
include(cmake/imgui.cmake)
tavorin_fetch_sources(glfw3 utf8proc)

# Header-only libraries, copied out of /usr/include so that no other Linux header is in reach.
set(header_dir "${CMAKE_BINARY_DIR}/deps-include")
file(COPY /usr/include/nlohmann /usr/include/stb DESTINATION "${header_dir}")

add_library(windows_json INTERFACE)
target_include_directories(windows_json SYSTEM INTERFACE "${header_dir}")
add_library(tavorin::json ALIAS windows_json)

# stb as Debian's libstb is: the headers plus one object holding the implementations.
file(WRITE "${CMAKE_BINARY_DIR}/stb_implementation.c"
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_RESIZE_IMPLEMENTATION\n#include <stb/stb_image_resize.h>\n"
  "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb/stb_rect_pack.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
add_library(windows_stb STATIC "${CMAKE_BINARY_DIR}/stb_implementation.c")
target_include_directories(windows_stb SYSTEM PUBLIC "${header_dir}" "${header_dir}/stb")
target_compile_options(windows_stb PRIVATE -w)
add_library(tavorin::stb ALIAS windows_stb)

set(GLFW_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(GLFW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GLFW_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(GLFW_INSTALL OFF CACHE BOOL "" FORCE)
add_subdirectory("${TAVORIN_DEPS_SOURCES}/glfw3" glfw3 EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(glfw PRIVATE -w)
add_library(tavorin::glfw ALIAS glfw)

add_library(tavorin::gl INTERFACE IMPORTED)
set_target_properties(tavorin::gl PROPERTIES IMPORTED_LIBNAME opengl32)

# SAPI 5: MinGW-w64's libsapi.a only holds the interface ids; the objects come from ole32, a system DLL.
add_library(tavorin::speech INTERFACE IMPORTED)
set_target_properties(tavorin::speech PROPERTIES INTERFACE_LINK_LIBRARIES "sapi;ole32")
# The microphone and playback: winmm, a system DLL.
add_library(tavorin::sound INTERFACE IMPORTED)
set_target_properties(tavorin::sound PROPERTIES INTERFACE_LINK_LIBRARIES "winmm")


add_library(windows_utf8proc STATIC "${TAVORIN_DEPS_SOURCES}/utf8proc/utf8proc.c")
target_include_directories(windows_utf8proc SYSTEM PUBLIC "${TAVORIN_DEPS_SOURCES}/utf8proc")
target_compile_definitions(windows_utf8proc PUBLIC UTF8PROC_STATIC)
target_compile_options(windows_utf8proc PRIVATE -w)
add_library(tavorin::utf8proc ALIAS windows_utf8proc)
