#pragma once
// Runs the frame update without a window: an ImGui context with a built font atlas, a fake shell, a fake voice and microphone,
// simulated keys, text and pointer, over several frames.
#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/audio.h"
#include "ui/frame.h"
#include "imgui.h"
#include "support/fake_sound_device.h"
#include "support/fake_shell.h"
#include "support/fake_voice.h"
#include "support/headless_context.h"
#include "support/temp_dir.h"
#include "ui/toolkit_probe.h"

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

// An ImGui colour (alpha, blue, green, red from the top byte) as 0xRRGGBB.
inline unsigned rgb_of(ImU32 color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// One ImGui context per test; frames run at 60 Hz of the fake clock unless told otherwise.
class Harness {
public:
    explicit Harness(std::string collection, DataDir dir, ImVec2 display = {1200, 800}, float scale = 1.0f)
        : Harness(std::move(collection), sources_over(std::move(dir)), display, scale) {}
    // The same over sources of the test's own (writers that fail, ...); the collection and the generator are the
    // harness's.
    Harness(std::string collection, AppSources sources, ImVec2 display = {1200, 800}, float scale = 1.0f)
        : collection_(std::move(collection)), rng_(12345) {
        context_ = create_headless_context(display, scale);
        sources.collection_text = collection_;
        sources.rng = &rng_;
        app = std::make_unique<TavorinApp>(std::move(sources));
    }
    ~Harness() {
        app.reset();
        ImGui::DestroyContext(context_);
    }

    // Runs one frame; keys given here are pressed in this frame only.
    void frame(std::set<AppKey> keys = {}) { run_frame(std::move(keys), nullptr); }
    // Runs one frame and returns the texts its first window drew through the toolkit (labels, wrapped texts):
    // the side panel in the normal view. ImGui's log ends with the window it began in, and goes to the clipboard.
    std::string first_window_text() {
        std::string text;
        run_frame({}, &text);
        return text;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Runs frames at 60 Hz until the fake clock reaches `clock`.
    void run_until(double clock) {
        while (shell.clock < clock) frame();
    }
    // Runs one frame at a later clock, as the window does after sleeping: ImGui's own clock moves as far.
    void frame_at(double clock) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = static_cast<float>(clock - last_frame_clock_);
        shell.clock = clock;
        frame();
        io.DeltaTime = 1.0f / 60.0f;
    }

    void mouse_move(ImVec2 pos) { ImGui::GetIO().AddMousePosEvent(pos.x, pos.y); }
    void mouse_button(bool down) { ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, down); }
    // Turns the mouse wheel over a point by `lines` (negative: down) in one frame.
    void wheel(ImVec2 pos, float lines) {
        mouse_move(pos);
        ImGui::GetIO().AddMouseWheelEvent(0.0f, lines);
        frame();
    }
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
    // A key that ImGui's widgets see (backspace, arrows in a field, ...), pressed for one frame and released
    // for the next, as the window's keyboard hands it over.
    void widget_key(ImGuiKey key, bool ctrl = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.AddKeyEvent(ImGuiMod_Ctrl, ctrl);
        io.AddKeyEvent(key, true);
        frame();
        io.AddKeyEvent(key, false);
        io.AddKeyEvent(ImGuiMod_Ctrl, false);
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
    // A window drawn in the last frame, or null; the path names windows by their labels ("##main_area/##card").
    static const ImGuiWindow* drawn_window(const std::string& path);
    // The bounds of the opaque vertices of this colour (RGB) inside `within` in the last frame, as far as
    // their draw command's clip rectangle shows them.
    static std::optional<ImRect> drawn_bounds(unsigned rgb, ImRect within);
    // Whether the last frame drew any vertex of this colour (RGB) with an alpha in [min_alpha, max_alpha],
    // anywhere or inside `within`.
    static bool drew_color(unsigned rgb, int min_alpha = 255, int max_alpha = 255,
                           std::optional<ImRect> within = std::nullopt);

    // The program's own sources over a data folder.
    static AppSources sources_over(DataDir dir) {
        AppSources sources;
        sources.data_dir = std::move(dir);
        return sources;
    }

    FakeShell shell;
    FakeVoice voice;
    FakeSoundDevice microphone;
    Audio audio{voice, microphone};
    std::unique_ptr<TavorinApp> app;

private:
    void run_frame(std::set<AppKey> keys, std::string* text) {
        shell.keys = std::move(keys);
        shell.next_frame_deadline.reset();
        ImGuiIO& io = ImGui::GetIO();
        const auto clipboard = std::make_pair(io.SetClipboardTextFn, io.ClipboardUserData);
        ImGui::NewFrame();
        if (text) {
            io.ClipboardUserData = text;
            io.SetClipboardTextFn = [](void* out, const char* logged) { *static_cast<std::string*>(out) = logged; };
            ImGui::LogToClipboard();
        }
        frame_update(*app, shell, audio);
        ImGui::LogFinish();
        std::tie(io.SetClipboardTextFn, io.ClipboardUserData) = clipboard;
        ImGui::Render();
        log_frame_hash();
        last_frame_clock_ = shell.clock;
        shell.clock += 1.0 / 60.0;
    }

    // With TAVORIN_FRAME_HASHES set to a file, each frame's draw-data hash is added to it: a change meant to keep
    // every pixel is checked by comparing the files of two runs of the headless tests, one process each.
    static void log_frame_hash();

    std::string collection_;
    std::mt19937_64 rng_;
    ImGuiContext* context_;
    double last_frame_clock_ = -1.0 / 60.0;
};

// One vertex as a window drew it in the last frame.
struct DrawnVertex {
    ImVec2 pos;
    ImVec2 uv;
    ImU32 col;
    bool operator==(const DrawnVertex& o) const {
        return pos.x == o.pos.x && pos.y == o.pos.y && uv.x == o.uv.x && uv.y == o.uv.y && col == o.col;
    }
};

// What the windows of a view drew in the last frame, leaving out what lies in any of `left_out`.
inline std::vector<DrawnVertex> drawn_vertices(const std::vector<std::string>& windows,
                                               const std::vector<ImRect>& left_out = {}) {
    std::vector<DrawnVertex> out;
    for (const std::string& path : windows) {
        const ImGuiWindow* window = Harness::drawn_window(path);
        if (!window) continue;
        for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
            const auto inside = [&v](const ImRect& r) { return r.Contains(v.pos); };
            if (std::none_of(left_out.begin(), left_out.end(), inside)) out.push_back({v.pos, v.uv, v.col});
        }
    }
    return out;
}

// Whether a drawn text (as `first_window_text` gives it) holds a part.
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A harness whose settings.json holds `settings`, with the pointer outside the window, past the card's fade-in.
inline std::unique_ptr<Harness> started_with(const TempDir& dir, const Settings& settings,
                                             ImVec2 display = {1200, 800}) {
    dir.write("settings.json", settings_text(settings));
    auto h = std::make_unique<Harness>(four_cards, dir.path(), display);
    h->mouse_move({-100, -100});
    h->frames(20);
    return h;
}

}  // namespace tavorin::testing
