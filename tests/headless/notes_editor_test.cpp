#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/deadlines.h"
#include "core/notes.h"
#include "core/text.h"
#include "support/harness.h"
#include "ui/theme.h"

namespace tavorin::testing {
namespace {

// A window tall enough to show the whole card, notes field included.
const ImVec2 tall{1200, 1400};
// No width: locate goes straight down at x = 600, which at a step of 8 makes 136 points from 300
// to 1380.
const ImRect card_column({600, 300}, {600, 1380});

// Finds the notes field of the shown card in the normal view and clicks into it.
ImVec2 focus_note(Harness& h) {
    // The id is worked out before locate runs its first frame, so the card's window has to exist
    // by then.
    h.frame();
    const auto field = h.locate(Harness::id_of("##main_area/##card", "##note"), card_column, 8.0f);
    EXPECT_TRUE(field.has_value());
    const ImVec2 point = field.value_or(ImVec2(600, 700));
    h.click(point);
    EXPECT_TRUE(text_field_has_focus());
    return point;
}

// The marker keeps a missing note apart from one stored as an empty text.
std::string stored(const Harness& h, const std::string& key) {
    const auto found = h.app->notes.find(key);
    return found == h.app->notes.end() ? "<none>" : found->second;
}

TEST(NotesEditor, FirstCharacterCreatesTheNoteAndDeletingTheLastRemovesIt) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    // Focus alone must not write a file; the first character does.
    EXPECT_FALSE(dir.exists("comments.json"));
    h.type("a");
    EXPECT_EQ(stored(h, "Hola"), "a");
    EXPECT_EQ(dir.read("comments.json"), "{\n  \"notes\": {\n    \"Hola\": \"a\"\n  }\n}");
    h.widget_key(ImGuiKey_Backspace);
    EXPECT_EQ(stored(h, "Hola"), "<none>");
    EXPECT_EQ(dir.read("comments.json"), "{\n  \"notes\": {}\n}");
}

TEST(NotesEditor, TypingReplacesTheFileAtOnceAndFlushesItOnceTheNoteIsStillForASecond) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    for (const char* letter : {"a", "b", "c"}) {
        h.type(letter);
        // The frame that types and these 30 make about 0.52 s, so each new letter comes before a
        // full second of rest and starts the wait again.
        h.frames(30);  // half a second between keys
        EXPECT_TRUE(h.app->notes_store.unflushed()) << "still typing after " << letter;
    }
    EXPECT_EQ(dir.read("comments.json"), "{\n  \"notes\": {\n    \"Hola\": \"abc\"\n  }\n}");
    // With the 30 frames after "c" this makes 59, or 0.98 s of rest. The two frames further down
    // bring it to 61, just past the second.
    h.frames(29);
    EXPECT_TRUE(h.app->notes_store.unflushed()) << "still for less than a second";
    h.frames(2);
    EXPECT_FALSE(h.app->notes_store.unflushed()) << "still for a second";
}

TEST(NotesEditor, WhiteSpaceOnlyStoresNothingAndIsNotSavedAgain) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    h.type("  ");
    EXPECT_EQ(stored(h, "Hola"), "<none>");
    ASSERT_TRUE(dir.exists("comments.json"));
    // With the file gone, any later save shows as a new file, even one that would write the same
    // content.
    std::filesystem::remove(dir.path() / "comments.json");
    h.frames(5);
    EXPECT_FALSE(dir.exists("comments.json")) << "an unchanged field saves nothing";
    h.type("x");
    // Had the two spaces stayed in the field, the note would now be "  x".
    EXPECT_EQ(stored(h, "Hola"), "x") << "the field showed the empty note again";
}

TEST(NotesEditor, KeepsSurroundingSpacesOfARealNote) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    // White space decides only whether a note counts as empty; it is not trimmed from a note that
    // has other text.
    h.type(" hola ");
    EXPECT_EQ(stored(h, "Hola"), " hola ");
}

// The counter's red, in the frame just drawn.
bool counter_red() {
    return Harness::drew_color(palette::alert_text);
}

TEST(NotesEditor, TextBeyondTheLimitKeepsItsFirstTwoThousandCharactersAndTheCounterSaysSoForAMoment) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    std::string poured;
    for (int i = 0; i < 2500; ++i) poured += "ñ";
    h.type(poured);
    const double refused = h.shell.clock - 1.0 / 60.0;
    EXPECT_TRUE(counter_red()) << "the counter is red in the frame of the text";
    std::string expected;
    for (int i = 0; i < 2000; ++i) expected += "ñ";
    EXPECT_EQ(stored(h, "Hola"), expected);
    h.click({1150, 1300});  // away from the field, whose cursor blinks
    h.frame_at(first_clock_reaching(refused, note_flush_delay));  // the flush
    const double grey = first_clock_reaching(refused, note_limit_shown_seconds);
    EXPECT_EQ(h.shell.next_frame_deadline, grey) << "the frame that turns it grey again is asked for";
    h.frame_at(std::nextafter(grey, 0.0));
    EXPECT_TRUE(counter_red()) << "still red a moment later";
    h.frame_at(grey);
    EXPECT_FALSE(counter_red()) << "and grey from then on";
    EXPECT_EQ(stored(h, "Hola"), expected);
}

// A note longer than the limit, read from the file, is never cut: typing more into it is refused, and what the
// learner deletes leaves the rest whole.
TEST(NotesEditor, ALongNoteFromTheFileStaysWholeUntilEdited) {
    TempDir dir;
    const std::string long_note(2500, 'x');
    dir.write("comments.json", "{\"notes\": {\"Hola\": \"" + long_note + "\"}}");
    Harness h(four_cards, dir.path(), tall);
    h.frames(20);  // past the fade-in
    EXPECT_EQ(stored(h, "Hola"), long_note);
    EXPECT_TRUE(counter_red());

    focus_note(h);
    h.widget_key(ImGuiKey_End, /*ctrl=*/true);
    h.frame();  // the key's release, in a frame of its own
    h.type("y");
    EXPECT_EQ(stored(h, "Hola"), long_note) << "a letter typed into it is refused";
    h.widget_key(ImGuiKey_Backspace);
    EXPECT_EQ(stored(h, "Hola"), std::string(2499, 'x')) << "shortened, and not cut to the limit";
    h.frames(3);
    EXPECT_EQ(stored(h, "Hola"), std::string(2499, 'x'));
}

// A note of numbered lines, `length` characters long, its end marked; few enough lines that the field and its
// counter stay on the screen.
std::string note_of_lines(std::size_t length) {
    std::string note;
    for (int line = 1; code_point_count(note) < length; ++line) {
        note += "línea " + std::to_string(line) + ": " + std::string(140, 'n') + "\n";
    }
    note = std::string(first_code_points(note, length - 4));
    return note + "·FIN";
}

// The key's release comes in a frame of its own: text queued behind it would wait for the next.
void focus_the_start_of_the_note(Harness& h) {
    focus_note(h);
    h.widget_key(ImGuiKey_Home, /*ctrl=*/true);
    h.frame();
}

// Letters typed at the start of a note with room for five: the first five go in, the end stays, the counter says so.
TEST(NotesEditor, TypingAtTheStartOfANearlyFullNoteKeepsWhatFitsAndTheEnd) {
    const std::string note = note_of_lines(1995);
    ASSERT_EQ(code_point_count(note), 1995u);
    for (const bool one_by_one : {false, true}) {
        SCOPED_TRACE(one_by_one ? "a letter a frame" : "all in one frame");
        TempDir dir;
        dir.write("comments.json", comments_text({{"Hola", note}}));
        Harness h(four_cards, dir.path(), tall);
        h.frames(20);
        focus_the_start_of_the_note(h);
        const std::vector<std::string> pieces =
            one_by_one ? std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}
                       : std::vector<std::string>{"abcdefghij"};
        bool refused = false;
        for (const std::string& piece : pieces) {
            h.type(piece);
            refused = refused || counter_red();
        }
        EXPECT_EQ(stored(h, "Hola"), "abcde" + note);
        EXPECT_EQ(parse_comments(dir.read("comments.json")), (Notes{{"Hola", "abcde" + note}}));
        EXPECT_TRUE(refused) << "the counter turned red";
    }
}

// A paste keeps as much of the pasted text as fits, where it goes, and nothing of the note is lost.
TEST(NotesEditor, APasteKeepsAsMuchAsFitsAndNothingOfTheNote) {
    std::string pasted;
    for (int i = 0; pasted.size() < 210; ++i) pasted += static_cast<char>('A' + i % 26);
    const struct {
        const char* name;
        std::size_t note_length;
        bool whole_note_selected;
        std::string kept_of_paste;
        bool refused;
    } cases[] = {
        {"at the start of a full note", 2000, false, "", true},
        {"at the start of a note with room for 100", 1900, false, pasted.substr(0, 100), true},
        {"over the whole of a full note", 2000, true, pasted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string note = note_of_lines(c.note_length);
        TempDir dir;
        dir.write("comments.json", comments_text({{"Hola", note}}));
        Harness h(four_cards, dir.path(), tall);
        h.frames(20);
        focus_the_start_of_the_note(h);
        if (c.whole_note_selected) {
            h.widget_key(ImGuiKey_A, /*ctrl=*/true);
            h.frame();
        }
        ImGui::SetClipboardText(pasted.c_str());
        h.widget_key(ImGuiKey_V, /*ctrl=*/true);
        EXPECT_EQ(counter_red(), c.refused);
        h.frames(2);
        EXPECT_EQ(stored(h, "Hola"), c.whole_note_selected ? pasted : c.kept_of_paste + note);
        EXPECT_LE(code_point_count(stored(h, "Hola")), note_limit);
    }
}

// A note that cannot be saved stays on the screen and in memory, and the line under the field says why; the try
// on the record's deadline, with no key pressed, saves it once there is room, and the line goes.
TEST(NotesEditor, ANoteNotSavedYetIsSaidUnderTheFieldAndSavedByTheTryOnItsDeadline) {
    const struct {
        UILanguage language;
        SaveProblem problem;
        const char* line;
    } cases[] = {
        {UILanguage::English, SaveProblem::disk_full, "Not saved yet: the disk is full"},
        {UILanguage::Spanish, SaveProblem::folder_not_writable, "Aún no guardado: no se puede escribir en la carpeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        bool disk_full = true;
        AppSources sources = Harness::sources_over(dir.path());
        sources.note_writer = [&](const std::filesystem::path& path, std::string_view text) {
            return !disk_full && write_file_unflushed(path, text);
        };
        sources.note_save_diagnosis = [&c](const std::filesystem::path&, std::size_t) { return c.problem; };
        Harness h(four_cards, std::move(sources), tall);
        h.app->settings.ui_language = c.language;
        h.app->session_state.fullscreen = true;  // whose first window, logged, holds the card
        h.frames(20);
        const auto field = h.locate(Harness::id_of("##fullscreen/##card", "##note"), card_column, 8.0f);
        ASSERT_TRUE(field);
        h.click(*field);
        h.type("hola");
        const double typed = h.shell.clock - 1.0 / 60.0;
        h.click({1150, 1300});  // away from the field: nothing but the try wakes the program now
        ASSERT_FALSE(text_field_has_focus());
        EXPECT_TRUE(contains(h.first_window_text(), c.line));
        EXPECT_EQ(stored(h, "Hola"), "hola") << "kept in memory";
        EXPECT_FALSE(dir.exists("comments.json"));
        h.frames(3);
        EXPECT_EQ(h.shell.next_frame_deadline, first_clock_reaching(typed, save_retry_delay))
            << "the only wake-up asked for";

        disk_full = false;
        h.frame_at(*h.shell.next_frame_deadline);
        EXPECT_EQ(dir.read("comments.json"), comments_text({{"Hola", "hola"}}));
        EXPECT_FALSE(contains(h.first_window_text(), c.line));
        h.frames(2);
        EXPECT_FALSE(h.shell.next_frame_deadline) << "asleep once saved";
        EXPECT_FALSE(h.app->notes_store.unflushed());
    }
}

TEST(NotesEditor, ACardChangeUnderTheFocusedFieldNeverCopiesTheNote) {
    TempDir dir;
    dir.write("comments.json", "{\"notes\": {\"Gracias\": \"tercera\"}}");
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    h.type("uno");
    ASSERT_EQ(stored(h, "Hola"), "uno");
    h.app->deck.select_next();  // a change of card that does not wait for the field
    h.frame();
    ASSERT_EQ(h.app->deck.current_index(), 1u);
    // Gives a field that still holds "uno" the time to write it into the new card's note, which is
    // the mistake looked for here.
    h.frames(3);
    EXPECT_TRUE(text_field_has_focus()) << "the field keeps the focus";
    EXPECT_EQ(stored(h, "Adiós"), "<none>");
    EXPECT_EQ(stored(h, "Hola"), "uno");
    h.type("dos");
    EXPECT_EQ(stored(h, "Adiós"), "dos") << "the field edits the new card's note";
    h.app->deck.select_next();  // on to "Gracias", which has a note of its own
    h.frame();
    h.frames(2);
    EXPECT_EQ(stored(h, "Gracias"), "tercera");
    // The field has kept its focus through both changes of card, so an undo history carried along
    // could still put "dos" or "uno" back.
    h.widget_key(ImGuiKey_Z, /*ctrl=*/true);  // undo must not bring back another card's text
    EXPECT_EQ(stored(h, "Gracias"), "tercera");
    EXPECT_EQ(stored(h, "Adiós"), "dos");
}

// Typing across the automatic step's time keeps the text on one card: the step waits for the field to let go,
// then comes once, however many intervals the typing took.
TEST(NotesEditor, TheAutomaticStepWaitsForAFocusedField) {
    const struct {
        const char* field;
        bool fullscreen;
        const char* window;  // where the field is looked for
        const char* label;
        ImRect area;
        const char* typed_before;  // the step's time, and after it
        const char* typed_after;
    } fields[] = {
        {"note", false, "##main_area/##card", "##note", card_column, "typing slowly ", "across the step"},
        {"search", false, "##main_area", "##search", ImRect({600, 91}, {1180, 91}), "a", "  "},
        {"note, fullscreen", true, "##fullscreen/##card", "##note", card_column, "typing slowly ", "across the step"},
        {"search, fullscreen", true, "##fullscreen", "##fullscreen_search", ImRect({20, 48}, {1180, 48}), "a", "  "},
    };
    constexpr float interval = 5.0f;
    for (const auto& f : fields) {
        for (const int intervals : {1, 3}) {
            SCOPED_TRACE(std::string(f.field) + ", held over " + std::to_string(intervals) + " intervals");
            TempDir dir;
            Harness h(four_cards, dir.path(), tall);
            h.app->session_state.fullscreen = f.fullscreen;
            h.app->settings.auto_scroll = true;
            h.app->settings.auto_scroll_interval = interval;
            const auto field = h.locate(f.window, f.label, f.area, 4.0f);
            ASSERT_TRUE(field);
            h.click(*field);
            ASSERT_TRUE(text_field_has_focus());
            h.type(f.typed_before);
            h.frame_at(h.app->session_state.last_advance_time + intervals * interval + 0.5);
            h.type(f.typed_after);
            EXPECT_EQ(h.app->deck.current_index(), 0u) << "stepped while the field had the keyboard";
            h.click({1150, 1300});  // away from the field
            ASSERT_FALSE(text_field_has_focus());
            h.frames(2);
            EXPECT_EQ(h.app->deck.current_index(), 1u) << "one step once the field let go";
            if (std::string_view(f.label) == "##note") {
                EXPECT_EQ(stored(h, "Hola"), "typing slowly across the step");
            }
        }
    }
}

TEST(NotesEditor, EscapeInAFocusedFieldLeavesFullscreenAndKeepsTheTyping) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    h.app->session_state.fullscreen = true;
    h.frame();
    const auto field =
        h.locate(Harness::id_of("##fullscreen/##card", "##note"), card_column, 8.0f);
    ASSERT_TRUE(field);
    h.click(*field);
    h.type("abc");
    h.frame({AppKey::Escape});
    EXPECT_FALSE(h.app->session_state.fullscreen);
    h.frames(2);
    EXPECT_EQ(stored(h, "Hola"), "abc");
    const auto saved = parse_comments(dir.read("comments.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at("Hola"), "abc");
}

TEST(NotesEditor, FieldHeadingAndCounterKeepTheBoxMarginOnBothSides) {
    const struct {
        ImVec2 display;
        bool card_scrolls;  // the card's scroll bar stands right of the notes box
    } cases[] = {{tall, false}, {{1200, 800}, true}};
    constexpr float margin = 16.0f;
    for (const auto& c : cases) {
        TempDir dir;
        Harness h(four_cards, dir.path(), c.display);
        h.frames(20);                 // past the fade-in
        h.wheel({720, 450}, -50.0f);  // to the bottom of the card
        h.frame();
        const ImGuiWindow* card = Harness::drawn_window("##main_area/##card");
        const ImGuiWindow* field = Harness::drawn_window("##main_area/##card/##note");
        ASSERT_TRUE(card && field);
        // Confirms that the display size really gives the case its name; without a scroll bar in
        // the second case, the right margin would be tested under the same conditions twice.
        EXPECT_EQ(card->ScrollbarY, c.card_scrolls);
        const ImRect field_rect = field->Rect();
        // The notes box's lower corners, below the field: the example boxes above it are narrower.
        const ImRect below_field(card->Pos.x, field_rect.Min.y, card->Pos.x + card->Size.x, field_rect.Max.y + 60.0f);
        // The margins are measured from the box as drawn, not from the card window, whose right
        // edge also takes in the scroll bar. A box from 500 to 900 asks for a field from 516 to
        // 884.
        const auto box = Harness::drawn_bounds(0x161620, below_field);
        ASSERT_TRUE(box);
        EXPECT_NEAR(field_rect.Min.x, box->Min.x + margin, 1.5f);
        EXPECT_NEAR(field_rect.Max.x, box->Max.x - margin, 1.5f) << "the right margin";
        const ImRect above_field({box->Min.x, field_rect.Min.y - 40.0f}, {box->Max.x, field_rect.Min.y});
        const auto heading = Harness::drawn_bounds(0x9A9AB0, above_field);
        // Searched from the field's lower edge to the box's, so that text of the same colour
        // elsewhere on the card does not widen the bounds.
        const auto counter = Harness::drawn_bounds(0x78788C, ImRect({box->Min.x, field_rect.Max.y}, box->Max));
        ASSERT_TRUE(heading && counter);
        EXPECT_NEAR(heading->GetCenter().x, box->GetCenter().x, 2.0f) << "the heading centred in the box";
        EXPECT_NEAR(counter->Max.x, box->Max.x - margin, 2.0f) << "the counter at the right margin";
    }
}

}  // namespace
}  // namespace tavorin::testing
