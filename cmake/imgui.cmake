# Dear ImGui, one version for every build: compiled in from Debian 13's source package, fetched into the build
# folder through the build's own apt configuration (scripts/fetch-sources.sh). Configured as Debian's libimgui
# is: stb_truetype and stb_rect_pack come from stb (tavorin::stb). Characters are 32 bits wide, so what a
# learner types beyond the Basic Multilingual Plane (emoji) is kept whole.
set(TAVORIN_IMGUI_VERSION 1.90.1+ds-1)
set(TAVORIN_DEPS_SOURCES "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Unpacked Debian source packages")
function(tavorin_fetch_sources)
  execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/fetch-sources.sh" "${TAVORIN_DEPS_SOURCES}" ${ARGN}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not fetch the Debian source packages ${ARGN}")
  endif()
endfunction()
tavorin_fetch_sources(imgui=${TAVORIN_IMGUI_VERSION})

set(imgui_dir "${TAVORIN_DEPS_SOURCES}/imgui")
add_library(tavorin_imgui STATIC
  ${imgui_dir}/imgui.cpp ${imgui_dir}/imgui_draw.cpp ${imgui_dir}/imgui_tables.cpp ${imgui_dir}/imgui_widgets.cpp
  ${imgui_dir}/misc/cpp/imgui_stdlib.cpp
  ${imgui_dir}/backends/imgui_impl_glfw.cpp ${imgui_dir}/backends/imgui_impl_opengl3.cpp)
target_include_directories(tavorin_imgui SYSTEM PUBLIC ${imgui_dir} ${imgui_dir}/misc/cpp)
# Nothing of the older input arrays: input arrives as events only.
target_compile_definitions(tavorin_imgui PUBLIC IMGUI_DISABLE_OBSOLETE_FUNCTIONS IMGUI_DISABLE_OBSOLETE_KEYIO
                                                IMGUI_USE_WCHAR32)
target_compile_definitions(tavorin_imgui PRIVATE
  IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb_rect_pack.h>"
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb_truetype.h>")
target_compile_options(tavorin_imgui PRIVATE -w)
target_link_libraries(tavorin_imgui PUBLIC tavorin::stb tavorin::glfw tavorin::gl)
add_library(tavorin::imgui ALIAS tavorin_imgui)
