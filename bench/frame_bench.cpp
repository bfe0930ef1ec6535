// The CPU cost of one whole frame (NewFrame, frame update, Render) without a window: the work that runs
// at the display's rate for as long as the program is open. Drawing on the GPU is not included.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/app.h"
#include "app/frame.h"
#include "app/shell.h"
#include "imgui.h"
#include "../tests/headless/headless_context.h"
#include "synthetic.h"
#include "ui/fonts.h"

namespace tavorin::bench {
namespace {

namespace fs = std::filesystem;

class IdleShell final : public Shell {
public:
    double clock = 0.0;
    double frame_clock() const override { return clock; }
    bool key_pressed(AppKey) const override { return false; }
    void set_fullscreen(bool) override {}
    void request_next_frame() override {}
    ImTextureID image_texture(const EmbeddedImage&, ImVec2) override { return reinterpret_cast<ImTextureID>(1); }
};

// An ImGui context with the program's fonts built and a record whose data folder is a fresh temporary one.
class Frames {
public:
    Frames(const std::string& collection, bool fullscreen) : rng_(12345) {
        std::string pattern = (fs::temp_directory_path() / "tavorin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        context_ = testing::create_headless_context(ImVec2(1200, 800));
        app_ = std::make_unique<TavorinApp>(AppSources{collection, folder_, &rng_});
        app_->fullscreen = fullscreen;
        // Past the first frame's settings write and the card's fade-in: the steady state.
        for (int i = 0; i < 30; ++i) frame();
    }
    ~Frames() {
        app_.reset();
        ImGui::DestroyContext(context_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void frame() {
        ImGui::NewFrame();
        frame_update(*app_, shell_);
        ImGui::Render();
        shell_.clock += 1.0 / 60.0;
    }

    std::size_t vertices() const { return static_cast<std::size_t>(ImGui::GetDrawData()->TotalVtxCount); }

private:
    fs::path folder_;
    std::mt19937_64 rng_;
    ImGuiContext* context_ = nullptr;
    IdleShell shell_;
    std::unique_ptr<TavorinApp> app_;
};

// Arguments: collection size (587 = the shipped one, all A1), fullscreen view (0/1).
void BM_Frame(benchmark::State& state) {
    const bool fullscreen = state.range(1) == 1;
    Frames frames(collection_of(static_cast<std::size_t>(state.range(0))), fullscreen);
    for (auto _ : state) frames.frame();
    state.SetLabel(fullscreen ? "fullscreen view" : "normal view");
    state.counters["vertices"] = static_cast<double>(frames.vertices());
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{587, 10'000, 100'000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up work before the first frame: every font size baked into one atlas, as the program does.
void BM_FontAtlas(benchmark::State& state) {
    for (auto _ : state) {
        ImFontAtlas atlas;
        load_fonts(atlas, static_cast<float>(state.range(0)));
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
        state.counters["texture_kb"] = width * height * 4 / 1024.0;
    }
}
BENCHMARK(BM_FontAtlas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorin::bench
