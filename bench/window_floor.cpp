// The floor under the program's start-up and idle cost: a GLFW window with the same options and an OpenGL 3
// context that only clears and swaps. It writes settings.json beside itself after its first swap, so
// bench/startup.sh measures it exactly as it measures the program.
#include <GLFW/glfw3.h>

#include <filesystem>
#include <fstream>

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(1200, 800, "Tavorin", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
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
