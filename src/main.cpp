// Tavorin: flash cards of everyday Spanish in one window.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "app/audio.h"
#include "core/data_lock.h"
#include "platform/front_call.h"
#include "platform/heap.h"
#include "platform/png.h"
#include "platform/start_error.h"
#include "platform/sound/system_sound_device.h"
#include "platform/speech/system_voice.h"
#include "platform/window.h"
#include "ui/assets.h"
#include "ui/frame.h"
#include "ui/fonts.h"
#include "ui/theme.h"

namespace {

// The window, with the program's icon; the icon's pixels are the window system's once the window has them.
std::unique_ptr<tavorin::GlfwShell> open_window(std::string& error) {
    using namespace tavorin;
    std::optional<RgbaImage> icon = decode_png(assets::icon_png());
    if (!icon) {
        std::fputs("failed to load app icon\n", stderr);
        std::abort();
    }
    WindowOptions options;
    options.icon_width = icon->width;
    options.icon_height = icon->height;
    options.icon_rgba = std::move(icon->pixels);
    return GlfwShell::open(options, load_fonts, error);
}

}  // namespace

int main() {
    IMGUI_CHECKVERSION();
    using namespace tavorin;
    share_one_heap();
    // One Tavorin per data folder, decided before the window opens and before anything of the folder is read or
    // written: a second start calls the running copy's window to the front and ends.
    DataDir data_dir = data_dir_at_startup();
    const DataFolderLock lock = DataFolderLock::take(data_dir);
    if (lock.state() == DataFolderLock::State::elsewhere) {
        if (const auto holder = lock.holder()) call_to_front(*holder);
        report_start_error(already_running_message(*data_dir));
        return 1;
    }
    std::unique_ptr<FrontCalls> front_calls;
    if (lock.state() == DataFolderLock::State::ours) front_calls = FrontCalls::listen();

    // The record reads the data folder while the window opens: with many cards of the learner's that takes as long.
    std::mt19937_64& rng = thread_rng();
    std::future<std::unique_ptr<TavorinApp>> record = std::async(std::launch::async, [&data_dir, &rng] {
        AppSources sources{assets::expressions_json(), std::move(data_dir), &rng};
        sources.recall_hints_text = assets::recall_hints_json();
        return std::make_unique<TavorinApp>(std::move(sources));
    });
    std::string error;
    const std::unique_ptr<GlfwShell> shell = open_window(error);
    if (!shell) {
        report_start_error(error);
        return 1;
    }
    shell->answer_front_calls(std::move(front_calls));
    configure_imgui(ImGui::GetIO());
    setup_visuals(ImGui::GetStyle());

    const std::unique_ptr<TavorinApp> started = record.get();
    TavorinApp& app = *started;
    // Nothing of the speech or sound service is opened until read-aloud or Say it back is first on.
    const std::unique_ptr<Voice> voice = make_system_voice();
    const std::unique_ptr<SoundDevice> microphone = make_system_sound_device();
    Audio audio(*voice, *microphone);
    while (!shell->should_close()) {
        shell->begin_frame();
        frame_update(app, *shell, audio);
        shell->end_frame();
    }
    app.save_before_exit();  // the last second of typing, and what could not be saved yet
    return 0;
}
