#include <gtest/gtest.h>

#include "app/assets.h"
#include "harness.h"

namespace tavorin::testing {
namespace {

// Four A1 cards: the smallest collection that shows stepping and wrapping.
const std::string four_cards = R"({"expressions": [
  {"spanish": "Hola", "transcription": "'ola", "english": "Hello", "level": "A1", "category": "Saludos",
   "examples": [["Hola, ¿cómo estás?", "Hello, how are you?"], ["Hola, soy Ana.", "Hi, I am Ana."]]},
  {"spanish": "Adiós", "transcription": "a'thjos", "english": "Goodbye", "level": "A1", "category": "Despedidas",
   "examples": [["Adiós, hasta mañana.", "Goodbye, see you tomorrow."], ["Adiós, Pedro.", "Bye, Pedro."]]},
  {"spanish": "Gracias", "transcription": "'grathjas", "english": "Thank you", "level": "A1", "category": "Cortesía",
   "examples": [["Gracias por todo.", "Thanks for everything."], ["Muchas gracias.", "Thank you very much."]]},
  {"spanish": "El café", "transcription": "el ka'fe", "english": "Coffee", "level": "A1", "category": "Bebidas",
   "examples": [["Un café, por favor.", "A coffee, please."], ["El café está caliente.", "The coffee is hot."]]}
]})";

TEST(FrameUpdate, FirstRunShowsDefaultsAndWritesSettingsOnce) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    EXPECT_EQ(h.app->filtered.size(), 4u);
    EXPECT_EQ(h.app->ui_language, UILanguage::English);
    EXPECT_FALSE(dir.exists("settings.json"));
    h.frame();
    ASSERT_TRUE(dir.exists("settings.json"));
    EXPECT_FALSE(dir.exists("comments.json"));
    std::filesystem::remove(dir.path() / "settings.json");
    h.frame();
    EXPECT_FALSE(dir.exists("settings.json")) << "an idle frame writes nothing";
    h.frame({AppKey::Right});
    EXPECT_NE(dir.read("settings.json").find("\"index\": 1"), std::string::npos);
}

TEST(FrameUpdate, ArrowsWrapAndShuffleLandsOnFirst) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frame({AppKey::Left});
    EXPECT_EQ(h.app->current_index, 3u);
    h.frame({AppKey::Right});
    EXPECT_EQ(h.app->current_index, 0u);
    h.frame({AppKey::Left, AppKey::Right});
    EXPECT_EQ(h.app->current_index, 0u) << "back then forward in one frame";
    h.frame({AppKey::Right});
    h.frame({AppKey::S});
    EXPECT_EQ(h.app->current_index, 0u);
    EXPECT_EQ(h.app->filtered.size(), 4u);
}

TEST(FrameUpdate, EscapeOnlyLeavesFullscreen) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frame({AppKey::Escape});
    EXPECT_EQ(h.shell.fullscreen_requests, 0);
    h.app->fullscreen = true;
    h.frame();
    const int requests = h.shell.next_frame_requests;
    h.frame({AppKey::Escape});
    EXPECT_FALSE(h.app->fullscreen);
    EXPECT_FALSE(h.shell.window_fullscreen);
    EXPECT_EQ(h.shell.next_frame_requests, requests) << "the Escape frame ends at once";
}

}  // namespace
}  // namespace tavorin::testing
