/*
 * Types into the notes and search fields as a user would and checks what reaches the notes in
 * memory, comments.json and the screen. Most tests click into the notes field through focus_note,
 * type, and compare both the stored note and the file. Time is counted in frames of 1/60 s, so the
 * number of frames run between two steps is part of what a test checks. The last test measures the
 * drawn layout instead.
 */
#include <gtest/gtest.h>

#include "core/comments.h"
#include "support/harness.h"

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

TEST(NotesEditor, APasteBeyondTheLimitIsCutToTwoThousandCharacters) {
    TempDir dir;
    Harness h(four_cards, dir.path(), tall);
    focus_note(h);
    std::string paste;
    // Two bytes in UTF-8, so the paste is 5000 bytes and the kept part 4000: a limit counted in
    // bytes would cut the note at 1000 characters.
    for (int i = 0; i < 2500; ++i) paste += "ñ";
    h.type(paste);
    EXPECT_TRUE(Harness::drew_color(0xE65A5A)) << "the counter is red in the frame of the paste";
    std::string expected;
    for (int i = 0; i < 2000; ++i) expected += "ñ";
    EXPECT_EQ(stored(h, "Hola"), expected);
    // The stored text is already cut in the frame of the paste, yet the counter stays red for that
    // one frame so that the cut is noticed.
    h.frame();
    EXPECT_FALSE(Harness::drew_color(0xE65A5A)) << "and grey from the next frame on";
    h.frames(3);
    EXPECT_EQ(stored(h, "Hola"), expected);
}

TEST(NotesEditor, ALongNoteFromTheFileStaysWholeUntilEdited) {
    TempDir dir;
    // 500 characters over the limit: loading and drawing must not shorten a note that nobody has
    // typed in.
    const std::string long_note(2500, 'x');
    dir.write("comments.json", "{\"notes\": {\"Hola\": \"" + long_note + "\"}}");
    Harness h(four_cards, dir.path(), tall);
    // drew_color asks for full alpha by default, so the red counter would be missed while the card
    // is still fading in.
    h.frames(20);  // past the fade-in
    EXPECT_EQ(stored(h, "Hola"), long_note);
    EXPECT_TRUE(Harness::drew_color(0xE65A5A));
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
    // A search text has to leave at least two matches, or there would be no second card for the
    // step checked at the end.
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
            h.app->view_state.fullscreen = f.fullscreen;
            h.app->settings.auto_scroll = true;
            h.app->settings.auto_scroll_interval = interval;
            // Probing spends fake time as well: 291 points on the fullscreen header take about 4.9
            // s, so the field gets its focus just inside the first 5 s interval.
            const auto field = h.locate(f.window, f.label, f.area, 4.0f);
            ASSERT_TRUE(field);
            h.click(*field);
            ASSERT_TRUE(text_field_has_focus());
            h.type(f.typed_before);
            // Half a second past the last interval: with three intervals that is 15.5 s after the
            // last step, when three steps would be due without the focused field.
            h.frame_at(h.app->view_state.last_advance_time + intervals * interval + 0.5);
            h.type(f.typed_after);
            EXPECT_EQ(h.app->deck.current_index(), 0u) << "stepped while the field had the keyboard";
            h.click({1150, 1300});  // away from the field
            ASSERT_FALSE(text_field_has_focus());
            h.frames(2);
            // Index 1 and not 3: intervals that passed during the typing are not made up for.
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
    h.app->view_state.fullscreen = true;
    h.frame();
    const auto field =
        h.locate(Harness::id_of("##fullscreen/##card", "##note"), card_column, 8.0f);
    ASSERT_TRUE(field);
    h.click(*field);
    h.type("abc");
    h.frame({AppKey::Escape});
    EXPECT_FALSE(h.app->view_state.fullscreen);
    // Lets the normal view draw its own notes field, which must not overwrite the text typed in
    // fullscreen.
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
