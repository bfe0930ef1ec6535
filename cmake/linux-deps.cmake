# Third-party libraries of the Linux build: Debian's binary packages, and Dear ImGui from its source package.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET GLOBAL glfw3)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET GLOBAL libutf8proc)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)
pkg_check_modules(SPEECHD REQUIRED speech-dispatcher)
pkg_check_modules(PULSE_SIMPLE REQUIRED libpulse-simple)
find_package(nlohmann_json 3 REQUIRED GLOBAL)
find_package(OpenGL REQUIRED GLOBAL)

add_library(tavorin::glfw ALIAS PkgConfig::GLFW)
add_library(tavorin::utf8proc ALIAS PkgConfig::UTF8PROC)
add_library(tavorin::stb ALIAS PkgConfig::STB)
add_library(tavorin::json ALIAS nlohmann_json::nlohmann_json)
add_library(tavorin::gl ALIAS OpenGL::GL)
# libspeechd's headers only: the voice opens the library (and glib with it) with dlopen when first used.
add_library(tavorin::speech INTERFACE IMPORTED GLOBAL)
set_target_properties(tavorin::speech PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SPEECHD_INCLUDE_DIRS}"
                                                 INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS}")
# libpulse-simple's headers only: the microphone opens the library (and libpulse with it) when first used.
add_library(tavorin::sound INTERFACE IMPORTED GLOBAL)
set_target_properties(tavorin::sound PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PULSE_SIMPLE_INCLUDE_DIRS}"
                                                INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS}")
include(cmake/imgui.cmake)
