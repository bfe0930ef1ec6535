#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "app/deadlines.h"
#include "platform/draw_hash.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

// The search field of the normal view at 1200 × 800.
const ImVec2 search_field_point{1100, 91};

struct DeadlineCase {
    const char* name;
    std::function<void(Harness&)> arrange;
    // What the next frame asks for, in seconds after its own clock: none, or a closed range.
    std::optional<std::pair<double, double>> asked_after;
};

// A card that is still fading in asks for the next frame at once, which would hide any later
// deadline. The cases therefore run these frames before they look for another cause.
void past_fade_in(Harness& h) {
    h.frames(20);
}

const DeadlineCase deadline_cases[] = {
    {"nothing pending", past_fade_in, std::nullopt},
    {"card fading in",
     [](Harness& h) {
         past_fade_in(h);
         h.frame({AppKey::Right});
     },
     std::pair(0.0, 0.0)},
    {"automatic advance on",
     [](Harness& h) {
         past_fade_in(h);
         h.app->settings.auto_scroll = true;
         h.app->session_state.last_advance_time = h.shell.clock - 4.0;
     },
     std::pair(6.0 - 1e-9, 6.0 + 1e-9)},
    {"automatic advance off",
     [](Harness& h) {
         past_fade_in(h);
         h.app->session_state.last_advance_time = h.shell.clock - 4.0;
     },
     std::nullopt},
    {"automatic advance on an empty list",
     [](Harness& h) {
         h.app->deck.set_search_text("zzqx");
         past_fade_in(h);
         h.app->settings.auto_scroll = true;
     },
     std::nullopt},
    {"typing paused for half a second",
     [](Harness& h) {
         past_fade_in(h);
         // The third argument is the clock of the last keystroke. The flush comes 1 s after it, so
         // 0.5 s remain.
         h.app->set_note("Hola", "nota", h.shell.clock - 0.5);
     },
     std::pair(0.5 - 1e-9, 0.5 + 1e-9)},
    {"typing paused for more than a second (flushed in this frame)",
     [](Harness& h) {
         past_fade_in(h);
         h.app->set_note("Hola", "nota", h.shell.clock - 1.5);
     },
     std::nullopt},
    {"a note that could not be saved, tried two seconds ago: the next try",
     [](Harness& h) {
         past_fade_in(h);
         std::filesystem::remove_all(*h.app->data_dir);  // a folder that is gone cannot be written
         h.app->set_note("Hola", "nota", h.shell.clock - 2.0);
         ASSERT_TRUE(h.app->notes_store.unsaved());
     },
     std::pair(3.0 - 1e-9, 3.0 + 1e-9)},
    {"the notes field refused text a second ago: the counter's red ends",
     [](Harness& h) {
         past_fade_in(h);
         h.app->note_text_refused(h.shell.clock - 1.0);
     },
     std::pair(0.5 - 1e-9, 0.5 + 1e-9)},
    {"text field focused: the cursor's next blink",
     [](Harness& h) {
         past_fade_in(h);
         h.click(search_field_point);
         ASSERT_TRUE(text_field_has_focus());
     },
     std::pair(0.001, 1.21)},
    {"automatic step due while a text field has the keyboard: only the cursor's blink",
     [](Harness& h) {
         past_fade_in(h);
         h.app->settings.auto_scroll = true;
         h.click(search_field_point);
         h.app->session_state.last_advance_time = h.shell.clock - 100.0;
         h.frame();
         ASSERT_EQ(h.app->deck.current_index(), 0u);
     },
     std::pair(0.001, 1.21)},
    {"pointer button held",
     [](Harness& h) {
         past_fade_in(h);
         h.mouse_move({800, 500});
         h.mouse_button(true);
     },
     std::pair(0.0, 0.0)},
};

TEST(FrameDeadline, EachSourceAsksForItsTimeAndNothingPendingAsksForNone) {
    for (const DeadlineCase& c : deadline_cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Harness h(four_cards, dir.path());
        c.arrange(h);
        // Taken before the frame runs, because the expected ranges count from the clock the frame
        // itself sees.
        const double clock = h.shell.clock;
        h.frame();
        if (!c.asked_after) {
            EXPECT_FALSE(h.shell.next_frame_deadline) << "asked " << *h.shell.next_frame_deadline - clock << " s on";
            continue;
        }
        ASSERT_TRUE(h.shell.next_frame_deadline);
        const double after = *h.shell.next_frame_deadline - clock;
        EXPECT_GE(after, c.asked_after->first);
        EXPECT_LE(after, c.asked_after->second);
    }
}

// Woken exactly at the asked clock, the frame does what was due; a hair earlier it would not.
TEST(FrameDeadline, AFrameAtTheAskedClockDoesWhatWasDue) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(20);
    // Times whose sum with the delay rounds below the first clock at which the difference reaches it.
    const double typed = 0.001;
    const double stepped = 6.01;
    ASSERT_LT((typed + note_flush_delay) - typed, note_flush_delay);
    ASSERT_LT((stepped + 10.0) - stepped, 10.0);
    h.app->settings.auto_scroll = true;
    h.app->settings.auto_scroll_interval = 10.0f;
    h.app->session_state.last_advance_time = stepped;
    h.app->set_note("Hola", "nota", typed);
    h.frame();
    const double flush_at = first_clock_reaching(typed, note_flush_delay);
    ASSERT_EQ(h.shell.next_frame_deadline, flush_at);
    h.frame_at(std::nextafter(flush_at, 0.0));
    EXPECT_TRUE(h.app->notes_store.unflushed());
    h.frame_at(flush_at);
    EXPECT_FALSE(h.app->notes_store.unflushed());

    const double step_at = *h.shell.next_frame_deadline;
    EXPECT_GE(step_at - stepped, 10.0);
    h.frame_at(std::nextafter(step_at, 0.0));
    EXPECT_EQ(h.app->deck.current_index(), 0u);
    h.frame_at(step_at);
    EXPECT_EQ(h.app->deck.current_index(), 1u);
}

// Between the asked clocks the field looks the same; at each of them the cursor appears or disappears.
TEST(FrameDeadline, TheTextCursorChangesAtEachAskedClockAndNotBetween) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(20);
    h.click(search_field_point);
    ASSERT_TRUE(text_field_has_focus());
    for (int blink = 0; blink < 5; ++blink) {
        SCOPED_TRACE(blink);
        ASSERT_TRUE(h.shell.next_frame_deadline);
        const double at = *h.shell.next_frame_deadline;
        const std::uint64_t shown = draw_data_hash(*ImGui::GetDrawData());
        h.frame_at(at - 0.02);
        EXPECT_EQ(draw_data_hash(*ImGui::GetDrawData()), shown) << "changed before the asked clock";
        // The early frame works its deadline out again, so the two are compared within a
        // tolerance. A missing deadline becomes 0.0 and fails here instead of being dereferenced.
        EXPECT_NEAR(h.shell.next_frame_deadline.value_or(0.0), at, 1e-4) << "the same blink asked again";
        // This frame also leaves the deadline and the picture that the next pass starts from.
        h.frame_at(at);
        EXPECT_NE(draw_data_hash(*ImGui::GetDrawData()), shown) << "no blink at the asked clock";
    }
}

}  // namespace
}  // namespace tavorin::testing
