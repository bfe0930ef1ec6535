#pragma once
// Runs the frame update without a window: an ImGui context with a built font atlas, a fake shell,
// simulated keys, text and pointer, over several frames.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/frame.h"
#include "app/shell.h"
#include "headless_context.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "ui/fonts.h"

namespace tavorin::testing {

// Four A1 cards: the smallest collection that shows stepping and wrapping.
inline const std::string four_cards = R"({"expressions": [
  {"spanish": "Hola", "transcription": "'ola", "english": "Hello", "level": "A1", "category": "Saludos",
   "examples": [["Hola, ¿cómo estás?", "Hello, how are you?"], ["Hola, soy Ana.", "Hi, I am Ana."]]},
  {"spanish": "Adiós", "transcription": "a'thjos", "english": "Goodbye", "level": "A1", "category": "Despedidas",
   "examples": [["Adiós, hasta mañana.", "Goodbye, see you tomorrow."], ["Adiós, Pedro.", "Bye, Pedro."]]},
  {"spanish": "Gracias", "transcription": "'grathjas", "english": "Thank you", "level": "A1", "category": "Cortesía",
   "examples": [["Gracias por todo.", "Thanks for everything."], ["Muchas gracias.", "Thank you very much."]]},
  {"spanish": "El café", "transcription": "el ka'fe", "english": "Coffee", "level": "A1", "category": "Bebidas",
   "examples": [["Un café, por favor.", "A coffee, please."], ["El café está caliente.", "The coffee is hot."]]}
]})";

class FakeShell final : public Shell {
public:
    double clock = 0.0;
    std::set<AppKey> keys;
    int fullscreen_requests = 0;
    bool window_fullscreen = false;
    int next_frame_requests = 0;

    double frame_clock() const override { return clock; }
    bool key_pressed(AppKey key) const override { return keys.contains(key); }
    void set_fullscreen(bool on) override {
        ++fullscreen_requests;
        window_fullscreen = on;
    }
    void request_next_frame() override { ++next_frame_requests; }
    ImTextureID image_texture(const EmbeddedImage&, ImVec2) override { return reinterpret_cast<ImTextureID>(1); }
};

class TempDir {
public:
    TempDir() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("tavorin-test-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// One ImGui context per test; frames run at 60 Hz of the fake clock unless told otherwise.
class Harness {
public:
    explicit Harness(std::string collection, DataDir dir, ImVec2 display = {1200, 800})
        : collection_(std::move(collection)), rng_(12345) {
        context_ = create_headless_context(display);
        app = std::make_unique<TavorinApp>(AppSources{collection_, std::move(dir), &rng_});
    }
    ~Harness() {
        app.reset();
        ImGui::DestroyContext(context_);
    }

    // Runs one frame; keys given here are pressed in this frame only.
    void frame(std::set<AppKey> keys = {}) {
        shell.keys = std::move(keys);
        ImGui::NewFrame();
        frame_update(*app, shell);
        ImGui::Render();
        shell.clock += 1.0 / 60.0;
        ImGuiIO& io = ImGui::GetIO();
        for (bool& down : io.KeysDown) down = false;
        io.KeyCtrl = false;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    void mouse_move(ImVec2 pos) { ImGui::GetIO().MousePos = pos; }
    void mouse_button(bool down) { ImGui::GetIO().MouseDown[0] = down; }
    // Presses and releases the pointer on a point, over a few frames.
    void click(ImVec2 pos) {
        mouse_move(pos);
        frame();
        mouse_button(true);
        frame();
        mouse_button(false);
        frame();
    }
    // Types text into the widget with keyboard focus.
    void type(const std::string& text) {
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        frame();
    }
    // A key that ImGui's widgets see (backspace, arrows in a field, ...), pressed for one frame.
    void widget_key(ImGuiKey key, bool ctrl = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[io.KeyMap[key]] = true;
        io.KeyCtrl = ctrl;
        frame();
    }

    // The id of a widget label inside a window (child windows named by their label too, e.g. "##card").
    static ImGuiID id_of(const std::string& window_path, const char* label);
    // Which widget is under the pointer at this point (runs a frame).
    ImGuiID hovered_at(ImVec2 pos);
    // The centre of the points of `area`, probed every `step` points, where the widget is under the pointer.
    std::optional<ImVec2> locate(ImGuiID id, ImRect area, float step = 6.0f);
    std::optional<ImVec2> locate(const std::string& window_path, const char* label, ImRect area, float step = 6.0f) {
        frame();
        return locate(id_of(window_path, label), area, step);
    }
    // Whether the last frame drew any vertex of this colour (RGB) with an alpha in [min_alpha, max_alpha],
    // anywhere or inside `within`.
    static bool drew_color(unsigned rgb, int min_alpha = 255, int max_alpha = 255,
                           std::optional<ImRect> within = std::nullopt);

    FakeShell shell;
    std::unique_ptr<TavorinApp> app;

private:
    std::string collection_;
    std::mt19937_64 rng_;
    ImGuiContext* context_;
};

}  // namespace tavorin::testing
