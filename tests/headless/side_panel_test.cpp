/*
 * Drives the side panel through a harness over a temporary folder: controls are found by id in the
 * drawn panel, clicked, and judged by the app's state and often by the text of the files written.
 * Settings that a test needs from the start have to be in the folder before the harness is built.
 * Ids stay the same when labels are translated, so a control can be found in either language.
 * Positions are searched along narrow strips that assume the panel's usual layout.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/notes.h"
#include "core/settings.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

const std::string side = "##side_panel/##side_scroll";
// No width: the search runs down the line x = 120, from y = 90 to y = 790.
const ImRect side_column({120, 90}, {120, 790});
// The export shares its row with "Add card".
const ImRect export_column({60, 90}, {60, 790});

// Call it before the harness is built on the same folder, since the settings are read at the
// start.
void write_settings_file(const TempDir& dir, const Settings& settings) {
    dir.write("settings.json", settings_text(settings));
}

void click_in_side_panel(Harness& h, const char* label, const ImRect& column = side_column) {
    const auto point = h.locate(side, label, column, 4.0f);
    // A failed assertion leaves this helper but not the test that called it, so the test goes on
    // without the click.
    ASSERT_TRUE(point) << label;
    h.click(*point);
}

TEST(SidePanel, LevelRowsToggleButNeverEmptyTheLevels) {
    TempDir dir;
    Settings only_a1;
    only_a1.active_levels = {Level::A1};
    // A position other than the first makes refiltering visible, because refiltering returns to
    // card 0.
    only_a1.index = 2;
    write_settings_file(dir, only_a1);
    Harness h(four_cards, dir.path());
    click_in_side_panel(h, "##level_A1");
    EXPECT_EQ(h.app->deck.active_levels(), std::vector<Level>{Level::A1});
    EXPECT_EQ(h.app->deck.current_index(), 2u) << "the refused click does not refilter";
    click_in_side_panel(h, "##level_A2");  // a row with no entries can still be switched on
    EXPECT_EQ(h.app->deck.active_levels(), (std::vector<Level>{Level::A1, Level::A2}));
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    // With A2 also active, A1 may now be switched off. The rule protects the set of levels, not
    // the deck, which ends up empty because no entry is A2.
    click_in_side_panel(h, "##level_A1");
    EXPECT_EQ(h.app->deck.active_levels(), std::vector<Level>{Level::A2});
    EXPECT_TRUE(h.app->deck.empty());
    EXPECT_NE(dir.read("settings.json").find("\"active_levels\": [\n    \"A2\"\n  ]"), std::string::npos);
}

TEST(SidePanel, CategorySectionOnlyWithUpperLevelEntries) {
    TempDir dir;
    {
        // In a scope of its own, so this harness is gone before the next one opens the same
        // folder.
        Harness all_a1(four_cards, dir.path());
        EXPECT_FALSE(all_a1.locate(side, "##category", side_column, 4.0f));
    }
    std::string with_b2 = four_cards;
    // Finds the entry by level and category together but replaces just the level part, so the
    // category stays. If the text is not found, `replace` throws and the test fails.
    with_b2.replace(with_b2.find("\"level\": \"A1\", \"category\": \"Bebidas\""),
                    std::string("\"level\": \"A1\"").size(), "\"level\": \"B2\"");
    Harness h(with_b2, dir.path());
    const auto selector = h.locate(side, "##category", side_column, 4.0f);
    ASSERT_TRUE(selector);

    // Choosing the entry that is already selected goes back to the first card.
    h.app->deck.restore_position(2);
    h.click(*selector);
    // Dear ImGui opens a combo's list as a window of its own, named `##Combo_00` for the outermost
    // one. The area covers the 200 pixels below the selector.
    const ImRect list({40, selector->y}, {200, selector->y + 200});
    const auto all = h.locate("##Combo_00", "###all", list, 4.0f);
    ASSERT_TRUE(all);
    h.click(*all);
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    EXPECT_FALSE(h.app->deck.selected_category());

    h.click(*selector);
    const auto entry = h.locate("##Combo_00", "###Saludos", list, 4.0f);
    ASSERT_TRUE(entry);
    h.click(*entry);
    EXPECT_EQ(h.app->deck.selected_category(), "Saludos");
    EXPECT_EQ(h.app->deck.size(), 1u);
}

TEST(SidePanel, IntervalIsRoundedToFiveWhenFirstDrawn) {
    // The value goes to the nearest multiple of five and is then held between 5 and 60. Halves go
    // up: 12.5 is 2.5 fives and becomes 15, where rounding to even would give 10. 2 rounds to 0
    // and is raised to 5, and 120 is lowered to 60.
    const struct {
        float read;
        float shown;
        const char* written;
    } cases[] = {{7.0f, 5.0f, "5.0"}, {7.5f, 10.0f, "10.0"}, {57.5f, 60.0f, "60.0"}, {12.5f, 15.0f, "15.0"},
                 {2.0f, 5.0f, "5.0"}, {120.0f, 60.0f, "60.0"}, {10.0f, 10.0f, "10.0"}};
    for (const auto& c : cases) {
        TempDir dir;
        Settings settings;
        settings.auto_scroll_interval = c.read;
        write_settings_file(dir, settings);
        Harness h(four_cards, dir.path());
        h.frame();
        // Exact comparison works because multiples of five have exact float values.
        EXPECT_EQ(h.app->settings.auto_scroll_interval, c.shown) << c.read;
        EXPECT_NE(dir.read("settings.json").find(std::string("\"auto_scroll_interval\": ") + c.written),
                  std::string::npos)
            << c.read;
    }
}

TEST(SidePanel, LanguageButtonsSwitchFromTheNextFrame) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    click_in_side_panel(h, "##choice_Espanol");
    EXPECT_EQ(h.app->settings.ui_language, UILanguage::Spanish);
    EXPECT_NE(dir.read("settings.json").find("\"ui_language\": \"Spanish\""), std::string::npos);
    // The panel is in Spanish by now, and the button is still found by the same id.
    click_in_side_panel(h, "##choice_English");
    EXPECT_EQ(h.app->settings.ui_language, UILanguage::English);
}

TEST(SidePanel, ExportWritesTheFileAndShowsTheMessage) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(2);
    click_in_side_panel(h, "###export", export_column);
    EXPECT_EQ(h.app->session_state.export_status, "No notes yet");
    // The note is put straight into the app's map, so the second export has one to write while the
    // first had none.
    h.app->notes["Hola"] = "saludo informal";
    click_in_side_panel(h, "###export", export_column);
    const std::string name = "notes_export_" + today_string(std::chrono::system_clock::now()) + ".md";
    EXPECT_EQ(h.app->session_state.export_status, "Exported 1 notes to " + (dir.path() / name).string());
    EXPECT_NE(dir.read(name).find("## Hola\n"), std::string::npos);
}

// At 1200 x 800 every control of the panel shows without scrolling, features off or on with their sections
// folded by the chevron at the end of their switch's row; the folds are kept in settings.json while on.
TEST(SidePanel, EveryControlFitsAt1200By800) {
    // The open case is expected to scroll, which shows that folding is what makes everything fit.
    const struct {
        const char* what;
        std::function<void(Settings&)> settings;
        bool scrolls;
    } cases[] = {
        {"features off", [](Settings&) {}, false},
        {"read-aloud, Say it back and practice on, folded",
         [](Settings& s) { s.read_aloud = s.say_it_back = s.practice = s.voice_folded = s.practice_folded = true; },
         false},
        {"read-aloud, Say it back and practice on, open",
         [](Settings& s) { s.read_aloud = s.say_it_back = s.practice = true; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Settings settings;
        c.settings(settings);
        auto h = started_with(dir, settings);
        const ImGuiWindow* scroll = Harness::drawn_window(side);
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->ScrollMax.y > 0.0f, c.scrolls);
        // The scroll area must reach y = 784, 16 pixels above the bottom of the display, whether
        // or not it scrolls.
        EXPECT_EQ(scroll->Rect().Max.y, 800.0f - 16.0f) << "no empty space under the scroll area";
    }
}

TEST(SidePanel, TheChevronFoldsAFeaturesSectionAndTheFoldIsKept) {
    TempDir dir;
    Settings settings;
    settings.read_aloud = true;
    auto h = started_with(dir, settings);
    const ImRect switches({30, 90}, {30, 790});  // on the boxes of the switches
    EXPECT_TRUE(h->locate(side, "###side_slow_speech", switches, 4.0f));
    // Searched near the right end of the row, away from the switch's box at x = 30.
    const auto chevron = h->locate(side, "##side_voice_folded", ImRect({200, 90}, {230, 790}), 2.0f);
    ASSERT_TRUE(chevron);
    h->click(*chevron);
    EXPECT_TRUE(h->app->settings.voice_folded);
    EXPECT_FALSE(h->locate(side, "###side_slow_speech", switches, 4.0f)) << "folded";
    EXPECT_TRUE(contains(dir.read("settings.json"), "\"voice_folded\": true"));
    // The same point works again because folding does not move the chevron's own row.
    h->click(*chevron);
    EXPECT_TRUE(h->locate(side, "###side_slow_speech", switches, 4.0f)) << "open again";
    EXPECT_EQ(dir.read("settings.json"), settings_text(settings)) << "the file of before";
}

TEST(SidePanel, FullscreenButtonEntersTheFullscreenView) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    click_in_side_panel(h, "###fullscreen");
    EXPECT_TRUE(h.app->session_state.fullscreen);
    // The app's state and the shell's window have to change together.
    EXPECT_TRUE(h.shell.window_fullscreen);
}

TEST(SidePanel, AButtonKeepsItsIdentityWhenTheLanguageChanges) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    const auto point = h.locate(side, "###fullscreen", side_column, 4.0f);
    ASSERT_TRUE(point);
    // Dear ImGui takes the id from the part of the label starting at `###`, so the visible text
    // before it can change freely.
    const ImGuiID english = h.hovered_at(*point);
    // The button is held down across the language change. Dear ImGui counts a click when the
    // release comes on the widget that was pressed, so a changed id would lose it.
    h.mouse_button(true);
    h.frame();
    h.app->settings.ui_language = UILanguage::Spanish;  // "Fullscreen" becomes "Pantalla completa" under the pointer
    h.frame();
    EXPECT_EQ(hovered_widget(), english);
    h.mouse_button(false);
    h.frame();
    EXPECT_TRUE(h.app->session_state.fullscreen) << "pressed in English and released in Spanish, the click still counts";
}

}  // namespace
}  // namespace tavorin::testing
