// The floor under the program's start-up, memory and rest cost: a bare Dear ImGui window on the same stack
// (GLFW with the program's window options, an OpenGL 3 context, ImGui's GLFW and OpenGL 3 backends), showing
// ImGui's own default window with one line of its default font, as ImGui's examples do. What the program costs
// above it is the program's own. It writes settings.json beside itself after its first frame, so
// bench/startup.sh measures it exactly as it measures the program; a click puts it into fullscreen, as the
// program's fullscreen button does. Built for Windows too, to measure tavorin.exe against under Wine.
#include <GLFW/glfw3.h>

#include <fstream>

#include "backends/imgui_impl_glfw.h"
#include "backends/imgui_impl_opengl3.h"
#include "core/os_files.h"
#include "imgui.h"

namespace {

void go_fullscreen(GLFWwindow* window, int, int action, int) {
    if (action != GLFW_PRESS || glfwGetWindowMonitor(window)) return;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void draw_frame(GLFWwindow* window) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    ImGui::Begin("Floor");
    ImGui::TextUnformatted("A bare Dear ImGui window.");
    ImGui::End();
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
}

}  // namespace

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window = glfwCreateWindow(1200, 800, "Tavorin", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwSetMouseButtonCallback(window, go_fullscreen);  // ImGui's backend calls it after its own
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 130");
    draw_frame(window);
    std::ofstream(tavorin::os::executable_path().parent_path() / "settings.json") << "{}";
    // Like the program, it sleeps until an event; each event draws two frames, as ImGui shows an input's
    // effect a frame late.
    while (!glfwWindowShouldClose(window)) {
        glfwWaitEvents();
        draw_frame(window);
        draw_frame(window);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
