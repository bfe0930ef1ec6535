// The floor under the program's start-up and rest cost: a GLFW window with the same options and an OpenGL 3
// context that only clears and swaps, every frame. It writes settings.json beside itself after its first swap,
// so bench/startup.sh measures it exactly as it measures the program; a click puts it into fullscreen, as the
// program's fullscreen button does.
#include <GLFW/glfw3.h>

#include <filesystem>
#include <fstream>

namespace {

void go_fullscreen(GLFWwindow* window, int, int action, int) {
    if (action != GLFW_PRESS || glfwGetWindowMonitor(window)) return;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

}  // namespace

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(1200, 800, "Tavorin", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwSetMouseButtonCallback(window, go_fullscreen);
    bool first = true;
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        if (first) {
            first = false;
            const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
            std::ofstream(folder / "settings.json") << "{}";
        }
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
