/*
 * Draws ImGui's frames with OpenGL 3, replacing the renderer's own font upload with one that keeps
 * a single byte per pixel where the driver allows it. Starting the renderer settles which texture
 * format the fonts get, so it must succeed before fonts are uploaded. The upload leaves its
 * texture id in the atlas, which is how later draws find the glyphs.
 */
#include "platform/renderer.h"

#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/imgui_impl_opengl3.h"

namespace tavorin {
namespace {

bool has_texture_swizzle(GLFWwindow* window) {
    const int major = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
    return major > 3 || (major == 3 && minor >= 3) || glfwExtensionSupported("GL_ARB_texture_swizzle");
}

// The renderer's shaders and buffers, with a one-pixel stand-in for the RGBA font texture it would build:
// the fonts are uploaded here, one channel deep.
void create_renderer_objects() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* const fonts = io.Fonts;
    // The renderer builds its font texture from whatever atlas io.Fonts points to, so the swap
    // keeps it from expanding the real one to four bytes per pixel. The pixel comes from IM_ALLOC
    // because the atlas's destructor frees it with ImGui's allocator.
    ImFontAtlas stand_in;
    stand_in.TexPixelsRGBA32 = static_cast<unsigned*>(IM_ALLOC(sizeof(unsigned)));
    *stand_in.TexPixelsRGBA32 = 0xFFFFFFFFu;
    stand_in.TexWidth = stand_in.TexHeight = 1;
    io.Fonts = &stand_in;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    // Must run before the real atlas is put back, since it also resets the texture id of the atlas
    // in io.Fonts.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;
}

}  // namespace

bool Renderer::start(GLFWwindow* window) {
    if (!ImGui_ImplOpenGL3_Init("#version 130")) return false;
    started_ = true;
    swizzle_ = has_texture_swizzle(window);
    create_renderer_objects();
    return true;
}

Renderer::~Renderer() {
    if (!started_) return;
    if (font_texture_) glDeleteTextures(1, &font_texture_);
    ImGui_ImplOpenGL3_Shutdown();
}

void Renderer::upload_fonts(ImFontAtlas& atlas) {
    unsigned char* alpha = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    // A repeated upload refills the same texture.
    if (!font_texture_) glGenTextures(1, &font_texture_);
    glBindTexture(GL_TEXTURE_2D, font_texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows are tightly packed bytes: under GL's default alignment of 4, a width of 6 would be read
    // as 8 bytes per row, skewing the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (swizzle_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
        const GLint white_with_alpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_alpha);
    } else {
        std::vector<ImU32> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::transform(alpha, alpha + rgba.size(), rgba.begin(), [](unsigned char a) { return IM_COL32(255, 255, 255, a); });
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_texture_)));
    atlas.ClearTexData();
}

void Renderer::new_frame() {
    ImGui_ImplOpenGL3_NewFrame();
}

void Renderer::draw(ImDrawData& frame, int framebuffer_width, int framebuffer_height) {
    glViewport(0, 0, framebuffer_width, framebuffer_height);
    const ImVec4& clear = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];  // the theme's background
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(&frame);
}

}  // namespace tavorin
