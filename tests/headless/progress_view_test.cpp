// The Progress view in whole frames: opened from the side panel over a known history, its figures in both
// directions, left by Back and Escape, no key or swipe reaching the cards meanwhile, an empty history, and its
// layout at the window sizes the program is used at.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/history.h"
#include "core/settings.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

using std::chrono::days;
const std::string side = "##side_panel/##side_scroll";
const std::string view = "##main_area/##progress";
const ImVec2 tall{1200, 1000};  // the side panel's Progress button above its fold
const ImVec2 away{-100, -100};
constexpr float side_width = 240.0f;  // the side panel's, as the frame lays it out
constexpr auto s2e = PracticeDirection::spanish_to_english;
constexpr auto e2s = PracticeDirection::english_to_spanish;

StudyDay today() { return study_day_now(std::chrono::system_clock::now()); }

HistoryEntry answered(StudyDay day, const char* card, Answer answer, std::uint32_t interval,
                      PracticeDirection direction = s2e) {
    return {.utc_seconds = std::chrono::sys_seconds(day).time_since_epoch().count() + 12 * 3600,
            .day = day,
            .spanish = card,
            .direction = direction,
            .answer = answer,
            .interval_days = interval};
}

// Three days in a row: Hola and Adiós new two days ago, Gracias yesterday; today Hola known when due and Adiós
// missed, and Hola known once the other way.
std::vector<HistoryEntry> three_days() {
    const StudyDay t = today();
    return {answered(t - days(2), "Hola", Answer::know_it, 0), answered(t - days(2), "Adiós", Answer::not_yet, 0),
            answered(t - days(2), "Adiós", Answer::know_it, 0), answered(t - days(1), "Gracias", Answer::know_it, 0),
            answered(t, "Hola", Answer::know_it, 2),          answered(t, "Adiós", Answer::not_yet, 1),
            answered(t, "Hola", Answer::know_it, 0, e2s)};
}

// history.jsonl with the answers, and progress.json as those answers left it.
void write_history(const TempDir& dir, const std::vector<HistoryEntry>& entries) {
    std::string lines;
    Progress progress;
    for (const HistoryEntry& e : entries) {
        lines += history_line(e);
        const CardProgress* before = progress.find(e.spanish, e.direction);
        progress.record(e.spanish, e.direction,
                        answer_card(before ? std::optional(*before) : std::nullopt, e.answer, e.day));
    }
    dir.write("history.jsonl", lines);
    dir.write("progress.json", progress_text(progress));
}

std::unique_ptr<Harness> started(const TempDir& dir, ImVec2 display = tall,
                                 UILanguage language = UILanguage::English) {
    Settings settings;
    settings.practice = true;
    settings.ui_language = language;
    return started_with(dir, settings, display);
}

// The side panel's column, or the row of Back and the directions.
void click_in(Harness& h, const std::string& window, const char* label) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImRect area = window == side ? ImRect({0, 0}, {side_width, display.y}) : ImRect({side_width, 0}, {display.x, 150});
    const auto point = h.locate(window, label, area, 8.0f);
    ASSERT_TRUE(point) << label;
    h.click(*point);
    h.mouse_move(away);
    h.frames(2);
}

TEST(ProgressViewFrames, TheSidePanelsButtonShowsTheFiguresOfTheHistory) {
    TempDir dir;
    write_history(dir, three_days());
    auto h = started(dir);
    EXPECT_FALSE(Harness::drawn_window(view));
    click_in(*h, side, "###progress");
    ASSERT_TRUE(h->app->progress_shown());
    EXPECT_TRUE(Harness::drawn_window(view));
    EXPECT_FALSE(Harness::drawn_window("##main_area/##card")) << "the view stands in place of the card";

    const ProgressSummary& s = h->app->progress_summary();
    EXPECT_EQ(s.answers_today, 2u);
    EXPECT_EQ(s.streak_days, 3u);
    EXPECT_EQ((Retention{.answers = 2, .known = 1}), s.retention) << "the answers to cards that were due";
    EXPECT_EQ(s.learned_now, 2u) << "Hola and Gracias; Adiós was missed last";
    EXPECT_EQ(s.new_cards, 1u);
    EXPECT_EQ(s.new_today, 1u);
    ASSERT_FALSE(s.calendar.empty());
    EXPECT_EQ(s.calendar.back(), 2u);
    EXPECT_EQ((std::vector<std::uint32_t>(s.learned.end() - 3, s.learned.end())),
              (std::vector<std::uint32_t>{2, 3, 2})) << "Adiós known, then missed";

    // The calendar's squares by the share of the busiest day (3 answers): all, three quarters, a half.
    const ImRect area({side_width, 130}, tall);
    for (const int alpha : {255, 191, 128}) {
        EXPECT_TRUE(Harness::drew_color(palette::accent, alpha, alpha, area)) << alpha;
    }
    EXPECT_TRUE(Harness::drew_color(palette::new_cards, 255, 255, area)) << "today's new card in the forecast";
    for (std::size_t band = 0; band < stability_band_count; ++band) {
        EXPECT_EQ(Harness::drew_color(palette::box_fill[band], 255, 255, area), s.bands[band] > 0) << band;
    }
}

TEST(ProgressViewFrames, ItsDirectionIsItsOwn) {
    TempDir dir;
    write_history(dir, three_days());
    auto h = started(dir);
    h->app->set_progress_shown(true);
    h->frames(2);
    EXPECT_EQ(h->app->progress_direction(), s2e) << "practice's, at first";
    click_in(*h, "##main_area", "###progress_recall");
    EXPECT_EQ(h->app->progress_direction(), e2s);
    EXPECT_EQ(h->app->settings.practice_direction, s2e) << "practice keeps its direction";
    const ProgressSummary& s = h->app->progress_summary();
    EXPECT_EQ(s.answers_today, 1u);
    EXPECT_EQ(s.streak_days, 1u);
    EXPECT_EQ(s.new_cards, 3u);
    EXPECT_EQ(s.new_today, 3u);

    click_in(*h, "##main_area", "###progress_back");
    EXPECT_FALSE(h->app->progress_shown());
    h->app->set_progress_shown(true);
    EXPECT_EQ(h->app->progress_direction(), e2s) << "kept for the session";
    click_in(*h, "##main_area", "###progress_recognise");
    EXPECT_EQ(h->app->progress_summary().answers_today, 2u);
}

// Keys, the swipe and the automatic advance leave the cards alone while the view is shown; Escape leaves the
// presentation first, then the view, and the keys reach the cards again.
TEST(ProgressViewFrames, NothingReachesTheCardsWhileItIsShown) {
    TempDir dir;
    auto h = started(dir);
    h->app->set_progress_shown(true);
    h->app->set_auto_scroll(true, h->shell.clock);
    h->frames(2);
    const std::string first = h->app->deck.current_expression().spanish;
    for (const AppKey key : {AppKey::Right, AppKey::Left, AppKey::S, AppKey::Space, AppKey::Up, AppKey::Down}) {
        h->frame({key});
    }
    h->mouse_move({900, 500});
    h->mouse_button(true);
    for (int i = 1; i <= 10; ++i) {
        h->mouse_move({900.0f - 30.0f * static_cast<float>(i), 500});
        h->frame();
    }
    h->mouse_button(false);
    h->frames(2);
    h->run_until(h->shell.clock + static_cast<double>(h->app->settings.auto_scroll_interval) + 1.0);
    EXPECT_EQ(h->app->deck.current_expression().spanish, first);
    EXPECT_FALSE(h->app->session_state.card_turned);
    EXPECT_FALSE(dir.exists("history.jsonl"));
    h->app->set_auto_scroll(false);

    h->app->set_fullscreen(h->shell, true);
    h->frame({AppKey::Escape});
    EXPECT_FALSE(h->app->session_state.fullscreen);
    EXPECT_TRUE(h->app->progress_shown());
    h->frame({AppKey::Escape});
    EXPECT_FALSE(h->app->progress_shown());
    h->frame({AppKey::Right});
    EXPECT_NE(h->app->deck.current_expression().spanish, first);
}

// Answers given after the view was first drawn are in its figures when it is shown again, and "Add card" takes
// the view's place.
TEST(ProgressViewFrames, FollowsTheAnswersAndGivesWayToTheCardForm) {
    TempDir dir;
    auto h = started(dir);
    h->app->set_progress_shown(true);
    h->frames(2);
    EXPECT_EQ(h->app->progress_summary().answers_today, 0u);
    h->frame({AppKey::Escape});
    h->frame({AppKey::Space});
    h->frame({AppKey::Up});
    h->frame({AppKey::Space});
    h->frame({AppKey::Down});
    h->app->set_progress_shown(true);
    h->frames(2);
    EXPECT_EQ(h->app->progress_summary().answers_today, 2u);
    EXPECT_EQ(h->app->progress_summary().learned_now, 1u);
    h->app->open_card_form();
    h->frames(2);
    EXPECT_FALSE(h->app->progress_shown());
    EXPECT_TRUE(h->app->card_form_shown());
}

TEST(ProgressViewFrames, AnEmptyHistoryInBothLanguages) {
    for (const auto& [language, button] :
         {std::pair{UILanguage::English, "Progress"}, std::pair{UILanguage::Spanish, "Progreso"}}) {
        SCOPED_TRACE(button);
        TempDir dir;
        auto h = started(dir, tall, language);
        EXPECT_TRUE(contains(h->first_window_text(), button));
        click_in(*h, side, "###progress");
        ASSERT_TRUE(Harness::drawn_window(view));
        const ProgressSummary& s = h->app->progress_summary();
        EXPECT_EQ(s.answers_today, 0u);
        EXPECT_EQ(s.streak_days, 0u);
        EXPECT_TRUE(s.learned.empty());
        EXPECT_EQ(s.new_cards, 4u);
        const ImRect area({side_width, 130}, tall);
        const auto accent = Harness::drawn_bounds(palette::accent, area);
        ASSERT_TRUE(accent);
        EXPECT_LT(accent->GetHeight(), 12.0f) << "no square, line or bar of answers: only the legend's square";
        EXPECT_FALSE(Harness::drew_color(palette::accent, 64, 254, area)) << "no shaded square";
        EXPECT_TRUE(Harness::drew_color(palette::new_cards, 255, 255, area)) << "today's new cards";
    }
}

// Everything fits the central area without scrolling at the sizes the program is used at, and the calendar's
// squares answer the pointer with the day's answers.
TEST(ProgressViewFrames, FitsTheWindowAndTheCalendarAnswersThePointer) {
    for (const ImVec2 display : {ImVec2(1200, 800), ImVec2(1920, 1080)}) {
        SCOPED_TRACE(display.x);
        TempDir dir;
        write_history(dir, three_days());
        auto h = started(dir, display);
        h->app->set_progress_shown(true);
        h->frames(3);
        const ImGuiWindow* drawn = Harness::drawn_window(view);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->ScrollMax.y, 0.0f);
        // The unshaded squares are the only ones of the widgets' fill in the view.
        const auto calendar = Harness::drawn_bounds(palette::widget_fill, drawn->Rect());
        ASSERT_TRUE(calendar);
        const auto busiest = Harness::drawn_bounds(palette::accent, *calendar);
        ASSERT_TRUE(busiest) << "the square of two days ago";
        EXPECT_FALSE(Harness::drawn_window("##Tooltip_00"));
        h->mouse_move(busiest->GetCenter());
        h->frames(3);
        EXPECT_TRUE(Harness::drawn_window("##Tooltip_00"));
        h->mouse_move(away);
        h->frames(3);
        EXPECT_FALSE(Harness::drawn_window("##Tooltip_00"));
    }
}

// The figures are kept between frames, and taken again when the study day turns (the view left open past 04:00)
// or a card joins the deck.
TEST(ProgressViewFrames, TheFiguresFollowTheDayAndTheCards) {
    TempDir dir;
    write_history(dir, three_days());
    Settings settings;
    settings.practice = true;
    dir.write("settings.json", settings_text(settings));
    auto clock = std::chrono::system_clock::time_point(today() + std::chrono::hours(12));
    AppSources sources = Harness::sources_over(dir.path());
    sources.system_clock = [&clock] { return clock; };
    Harness h(four_cards, std::move(sources), tall);
    h.app->set_progress_shown(true);
    h.frames(2);
    EXPECT_EQ(h.app->progress_summary().answers_today, 2u);
    clock += std::chrono::hours(24);
    h.frames(2);
    EXPECT_EQ(h.app->progress_summary().answers_today, 0u);
    EXPECT_EQ(h.app->progress_summary().streak_days, 3u) << "ending yesterday while today has none yet";
    EXPECT_EQ(h.app->progress_summary().calendar.back(), 0u);
    Expression apple;
    apple.spanish = "La manzana";
    apple.english = "The apple";
    h.app->deck.add_own_card(apple);
    h.frames(2);
    EXPECT_EQ(h.app->progress_summary().new_cards, 2u);
}

// The figures of 100 000 answers are there in the frame that opens the view.
TEST(ProgressViewFrames, OpensInOneFrameOverALongHistory) {
    TempDir dir;
    std::vector<HistoryEntry> entries;
    const char* cards[] = {"Hola", "Adiós", "Gracias", "El café"};
    for (int i = 0; i < 100'000; ++i) {
        entries.push_back(answered(today() - days(199 - i / 500), cards[i % 4], Answer::know_it, i < 4 ? 0 : 3));
    }
    write_history(dir, entries);
    auto h = started(dir);
    h->app->set_progress_shown(true);
    h->frame();
    EXPECT_TRUE(Harness::drawn_window(view));
    EXPECT_EQ(h->app->progress_summary().answers_today, 500u);
    EXPECT_EQ(h->app->progress_summary().streak_days, 200u);
}

}  // namespace
}  // namespace tavorin::testing
