// Tavorin: flash cards of everyday Spanish in one window.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/assets.h"
#include "app/frame.h"
#include "platform/icon.h"
#include "platform/window.h"
#include "ui/fonts.h"
#include "ui/theme.h"

int main() {
    using namespace tavorin;
    const std::optional<RgbaImage> icon = decode_png(assets::icon_png());
    if (!icon) {
        std::fputs("failed to load app icon\n", stderr);
        std::abort();
    }
    WindowOptions options;
    options.icon_width = icon->width;
    options.icon_height = icon->height;
    options.icon_rgba = icon->pixels;

    std::string error;
    const std::optional<GlfwShell*> opened = GlfwShell::open(options, error);
    if (!opened) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    const std::unique_ptr<GlfwShell> shell(*opened);
    ImGuiIO& io = ImGui::GetIO();
    configure_imgui(io);
    load_fonts(*io.Fonts, shell->scale());
    setup_visuals(ImGui::GetStyle());

    TavorinApp app(AppSources{assets::expressions_json(), data_dir_at_startup()});
    while (!shell->should_close()) {
        shell->begin_frame();
        frame_update(app, *shell);
        shell->end_frame();
    }
    return 0;
}
