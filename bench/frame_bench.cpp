// The CPU cost of one whole frame (NewFrame, frame update, Render, and the fingerprint of the draw data that
// decides whether it is drawn) without a window: the work that runs at the display's rate for as long as the
// program is open. Drawing on the GPU is not included.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "app/app.h"
#include "app/audio.h"
#include "platform/draw_hash.h"
#include "ui/frame.h"
#include "imgui.h"
#include "support/fake_sound_device.h"
#include "support/fake_shell.h"
#include "support/fake_voice.h"
#include "support/harness.h"
#include "support/headless_context.h"
#include "support/temp_dir.h"
#include "synthetic.h"
#include "ui/fonts.h"

namespace tavorin::bench {
namespace {

// What is switched on beyond the plain viewer.
enum class Feature { none, read_aloud, practice, say_it_back };

// An ImGui context with the program's fonts built and a record whose data folder is a fresh temporary one; its
// voice speaks nothing and takes no time, its microphone hears nothing.
class Frames {
public:
    Frames(const std::string& collection, bool fullscreen, Feature feature, std::size_t own_cards) : rng_(12345) {
        if (own_cards > 0) folder_.write("cards.json", own_cards_of(own_cards));
        context_ = testing::create_headless_context(ImVec2(1200, 800));
        app_ = std::make_unique<TavorinApp>(AppSources{collection, folder_.path(), &rng_});
        app_->session_state.fullscreen = fullscreen;
        app_->settings.read_aloud = feature == Feature::read_aloud || feature == Feature::say_it_back;
        app_->settings.say_it_back = feature == Feature::say_it_back;
        if (feature == Feature::practice) practise_a_few();
        // Past the first frame's settings write and the card's fade-in: the steady state.
        for (int i = 0; i < 30; ++i) frame();
    }
    ~Frames() {
        app_.reset();
        ImGui::DestroyContext(context_);
    }

    void frame() {
        ImGui::NewFrame();
        frame_update(*app_, shell_, audio_);
        ImGui::Render();
        benchmark::DoNotOptimize(draw_data_hash(*ImGui::GetDrawData()));
        shell_.clock += 1.0 / 60.0;
    }

    std::size_t vertices() const { return static_cast<std::size_t>(ImGui::GetDrawData()->TotalVtxCount); }
    std::size_t own_cards() const { return app_->deck.own_card_count(); }

private:
    // Practice on with ten cards answered: the counts and the strip have something to show.
    void practise_a_few() {
        app_->set_practice(true);
        for (int card = 0; card < 10; ++card) {
            app_->session_state.card_turned = true;
            app_->answer(card % 3 == 0 ? Answer::not_yet : Answer::know_it);
        }
    }

    testing::TempDir folder_;
    std::mt19937_64 rng_;
    ImGuiContext* context_ = nullptr;
    testing::FakeShell shell_;
    testing::FakeVoice voice_;
    testing::FakeSoundDevice microphone_;
    Audio audio_{voice_, microphone_};
    std::unique_ptr<TavorinApp> app_;
};

// Arguments: collection size (587 = the shipped one, all A1), fullscreen view (0/1), what is on (0 nothing,
// 1 read-aloud, 2 practice, 3 read-aloud with Say it back), the learner's cards in cards.json.
void BM_Frame(benchmark::State& state) {
    const bool fullscreen = state.range(1) == 1;
    const auto feature = static_cast<Feature>(state.range(2));
    const auto own_cards = static_cast<std::size_t>(state.range(3));
    Frames frames(collection_of(static_cast<std::size_t>(state.range(0))), fullscreen, feature, own_cards);
    if (frames.own_cards() != own_cards) return state.SkipWithError("cards.json not read whole");
    for (auto _ : state) frames.frame();
    constexpr const char* features[] = {"", ", read-aloud", ", practice", ", say it back"};
    state.SetLabel(std::string(fullscreen ? "fullscreen view" : "normal view") + features[state.range(2)] +
                   (own_cards > 0 ? ", " + std::to_string(own_cards) + " own cards" : ""));
    state.counters["vertices"] = static_cast<double>(frames.vertices());
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{587, 10'000, 100'000}, {0, 1}, {0, 1, 2, 3}, {0}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
// The shipped collection with a large cards.json of the learner's beside it, plain and practising.
BENCHMARK(BM_Frame)
    ->ArgsProduct({{587}, {0, 1}, {0, 2}, {20'000}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up work before the first frame: every font size baked into one atlas of one channel, as the program does.
void BM_FontAtlas(benchmark::State& state) {
    for (auto _ : state) {
        ImFontAtlas atlas;
        load_fonts(atlas, static_cast<float>(state.range(0)));
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
        state.counters["texture_kb"] = width * height / 1024.0;
    }
}
BENCHMARK(BM_FontAtlas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One keystroke in the notes field with 300 notes on disk: the frame of a typed character or of a Backspace,
// in turn, each saving the notes. Wall time, since what a keystroke waits for is the disk.
void BM_NoteKeystroke(benchmark::State& state) {
    testing::TempDir folder;
    folder.write("comments.json", comments_text(notes_of(300)));
    testing::Harness h(std::string(shipped_collection()), folder.path(), ImVec2(1200, 1400));
    h.frames(30);
    const auto field = h.locate("##main_area/##card", "##note", ImRect({600, 300}, {600, 1380}), 8.0f);
    if (!field) {
        state.SkipWithError("notes field not found");
        return;
    }
    h.click(*field);
    bool typed = false;
    for (auto _ : state) {
        if (typed) {
            h.widget_key(ImGuiKey_Backspace);
        } else {
            h.type("a");
        }
        typed = !typed;
    }
    state.counters["notes"] = static_cast<double>(h.app->notes.size());
}
BENCHMARK(BM_NoteKeystroke)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavorin::bench
