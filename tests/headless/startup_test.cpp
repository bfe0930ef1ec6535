// Start-up from whatever the data folder holds: every problem falls back silently.
#include <gtest/gtest.h>

#include "ui/assets.h"
#include "core/settings.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

// The counts here come from the real collection, so 587 changes when expressions are added or
// removed. Everything read from the app is checked before the first frame, and so shows what
// start-up alone gives for an empty folder.
TEST(StartUp, FirstRunUsesDefaultsAndCreatesNoNotesFile) {
    TempDir dir;
    Harness h(std::string(assets::expressions_json()), dir.path());
    const TavorinApp& app = *h.app;
    EXPECT_EQ(app.settings.ui_language, UILanguage::English);
    EXPECT_EQ(app.deck.active_levels(), std::vector<Level>(all_levels.begin(), all_levels.end()));
    EXPECT_TRUE(app.settings.show_transcription && app.settings.show_translation);
    EXPECT_FALSE(app.settings.auto_scroll);
    EXPECT_EQ(app.settings.auto_scroll_interval, 10.0f);
    EXPECT_EQ(app.deck.current_index(), 0u);
    EXPECT_EQ(app.deck.size(), 587u);
    EXPECT_TRUE(app.notes.empty());
    // It takes a frame to write settings.json. No note has been set, so comments.json must still
    // be absent after it.
    h.frame();
    EXPECT_EQ(dir.read("settings.json"), settings_text(Settings{}));
    EXPECT_FALSE(dir.exists("comments.json"));
}

TEST(StartUp, ReadValuesAreAdjustedToTheCollection) {
    // Each row starts from default settings and changes just what its name tells, so a wrong
    // result points to that one field.
    const auto with = [](auto change) {
        Settings settings;
        change(settings);
        return settings;
    };
    // The file goes in and the other three fields are what must come out. An interval is held
    // between 5 and 60 seconds: 2 becomes 5 and 120 becomes 60. An index is held to the last card:
    // 1000 becomes 586, as 587 cards count from 0. With B2 alone the list is empty, so index 5
    // becomes 0.
    const struct {
        const char* what;
        Settings file;
        std::vector<Level> levels;
        float interval;
        std::size_t index;
    } cases[] = {
        {"empty levels mean all four", with([](Settings& s) { s.active_levels.clear(); }),
         {all_levels.begin(), all_levels.end()}, 10.0f, 0},
        {"interval below the range", with([](Settings& s) { s.auto_scroll_interval = 2.0f; }),
         {all_levels.begin(), all_levels.end()}, 5.0f, 0},
        {"interval above the range", with([](Settings& s) { s.auto_scroll_interval = 120.0f; }),
         {all_levels.begin(), all_levels.end()}, 60.0f, 0},
        {"index past the end", with([](Settings& s) { s.index = 1000; }),
         {all_levels.begin(), all_levels.end()}, 10.0f, 586},
        {"index with an empty list", with([](Settings& s) { s.active_levels = {Level::B2}, s.index = 5; }),
         {Level::B2}, 10.0f, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("settings.json", settings_text(c.file));
        // The app is built without a harness and no frame runs, so these are the values as the
        // constructor leaves them.
        const TavorinApp app(AppSources{assets::expressions_json(), dir.path()});
        EXPECT_EQ(app.deck.active_levels(), c.levels) << c.what;
        EXPECT_EQ(app.settings.auto_scroll_interval, c.interval) << c.what;
        EXPECT_EQ(app.deck.current_index(), c.index) << c.what;
        // The shown index has to agree with the deck from the start, also where the index in the
        // file was moved.
        EXPECT_EQ(app.session_state.shown_index, c.index) << c.what;
    }
}

TEST(StartUp, DamagedFilesGiveDefaultsAndEmptyNotes) {
    TempDir dir;
    // This is valid JSON with a known language but without the other keys. The file is refused as
    // a whole: the language stays English instead of being picked out of it.
    dir.write("settings.json", "{\"ui_language\": \"Spanish\"}");
    // The JSON is well formed, but the note is a number where text belongs, and that is enough to
    // count as damage.
    dir.write("comments.json", "{\"notes\": {\"Hola\": 1}}");
    Harness h(four_cards, dir.path());
    EXPECT_EQ(h.app->settings.ui_language, UILanguage::English);
    EXPECT_TRUE(h.app->notes.empty());
    h.frame();
    EXPECT_EQ(dir.read("settings.json"), settings_text(Settings{})) << "replaced on the first frame";
    EXPECT_EQ(dir.read("comments.json"), "{\"notes\": {\"Hola\": 1}}") << "left alone until a note is edited";
    EXPECT_EQ(dir.read("comments.json.bak"), "{\"notes\": {\"Hola\": 1}}") << "its copy kept at once";
    EXPECT_TRUE(contains(h.first_window_text(), "Notes file was damaged; a copy was kept as comments.json.bak"))
        << "said in the side panel from the start";
    h.app->set_note("Hola", "saludo", h.shell.clock);
    EXPECT_FALSE(contains(h.first_window_text(), "Notes file was damaged")) << "until a note replaces the file";
}

// A hand-edited settings.json that cannot be read is kept as settings.json.bak before the first frame replaces
// it; a file that reads, odd values and all, is not.
TEST(StartUp, ARejectedSettingsFileIsKeptAsABackup) {
    Settings spanish;
    spanish.ui_language = UILanguage::Spanish;
    const std::string good = settings_text(spanish);
    // The trailing comma is made by cutting the last two characters of the good text and adding a
    // comma, a newline and a brace. The last row has an interval of 1000, which is brought into
    // range, so that file counts as read and gets no backup.
    const struct {
        const char* what;
        std::string text;
        bool rejected;
    } cases[] = {
        {"a trailing comma", good.substr(0, good.size() - 2) + ",\n}", true},
        {"a language it does not know", R"({"ui_language": "French"})", true},
        {"bytes that are not UTF-8", "\xFF\xFE", true},
        {"an interval out of range, clamped", std::string(R"({"ui_language": "Spanish", "show_transcription": true,)"
                                                          R"( "show_translation": true, "active_levels": ["A1"],)"
                                                          R"( "auto_scroll": false, "auto_scroll_interval": 1000,)"
                                                          R"( "index": 0})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("settings.json", c.text);
        Harness h(four_cards, dir.path());
        h.frame();
        // Comparing with the flag checks both ways: a rejected file must leave a backup, and an
        // accepted one must not.
        EXPECT_EQ(dir.exists("settings.json.bak"), c.rejected);
        if (!c.rejected) continue;
        EXPECT_EQ(dir.read("settings.json.bak"), c.text);
        // A changed setting gives the next frame something new to save. By then settings.json
        // holds the app's own text, and copying that over the backup would lose the hand-edited
        // one.
        h.app->settings.show_translation = false;
        h.frame();
        EXPECT_EQ(dir.read("settings.json.bak"), c.text) << "kept once, not replaced again";
    }
}

TEST(StartUp, NumbersBeyondTheDoubleRangeAreSkippedOrClamped) {
    // Writes a file with every key, so that only the number under test can decide how it is read.
    // The interval is passed as text because a double ends near 1.8e308 and cannot hold 1e400. The
    // extra part comes before the first key and must bring its own comma.
    const auto file = [](std::string_view extra, std::string_view language, std::string_view interval) {
        return "{" + std::string(extra) + "\"ui_language\": \"" + std::string(language) +
               "\", \"show_transcription\": true, \"show_translation\": true, \"active_levels\": [\"A1\"],"
               " \"auto_scroll\": false, \"auto_scroll_interval\": " + std::string(interval) + ", \"index\": 0}";
    };
    const struct {
        const char* what;
        std::string text;
        UILanguage language;
        float interval;
    } cases[] = {
        {"an extra key holding 1e400", file(R"("x": 1e400, )", "Spanish", "10"), UILanguage::Spanish, 10.0f},
        {"an extra key holding a list of them", file(R"("x": [1e400, -1e400], )", "Spanish", "10"),
         UILanguage::Spanish, 10.0f},
        {"an interval of 1e400", file("", "English", "1e400"), UILanguage::English, 60.0f},
        {"an interval of -1e400", file("", "English", "-1e400"), UILanguage::English, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("settings.json", c.text);
        Harness h(four_cards, dir.path());
        EXPECT_EQ(h.app->settings.ui_language, c.language);
        // Two rows expect English, which is also the default, so the language cannot show that the
        // file was read. A1 alone can, because the defaults have all four levels.
        EXPECT_EQ(h.app->deck.active_levels(), std::vector<Level>{Level::A1}) << "the file was taken, not the defaults";
        EXPECT_EQ(h.app->settings.auto_scroll_interval, c.interval);
        h.frame();
        // Only these three fields are set because the file's other values equal the defaults.
        Settings expected;
        expected.ui_language = c.language;
        expected.active_levels = {Level::A1};
        expected.auto_scroll_interval = c.interval;
        EXPECT_EQ(dir.read("settings.json"), settings_text(expected)) << "rewritten without the extra key";
    }
}

// There is no folder to look into afterwards, so the test rests on start-up and one frame getting
// through without one, with the default language.
TEST(StartUp, NoDataFolderReadsAndWritesNothing) {
    Harness h(four_cards, std::nullopt);
    h.frame();
    EXPECT_EQ(h.app->settings.ui_language, UILanguage::English);
}

TEST(StartUp, ACollectionThatDoesNotParseShowsTheEmptyList) {
    TempDir dir;
    // The list is opened with a bracket and closed by a brace, so parsing fails. Two frames are
    // then drawn with no card to show, and the index must stay at 0.
    Harness h("{\"expressions\": [}", dir.path());
    EXPECT_TRUE(h.app->deck.expressions().empty());
    h.frames(2);
    EXPECT_EQ(h.app->deck.current_index(), 0u);
}

}  // namespace
}  // namespace tavorin::testing
