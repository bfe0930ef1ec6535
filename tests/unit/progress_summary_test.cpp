/*
 * Feeds hand-made answer histories and card states to progress_summary and compares the figures it
 * returns: answers today, the streak, the calendar, the learned line, retention, typed answers and
 * the forecast of due cards. The tests share a fixed `today`, so no result depends on the real
 * clock, and the helpers below date entries relative to it. Those on the history go through
 * summary_of, which passes no cards; the one on cards passes an empty history and calls
 * progress_summary itself. Entries stand in the order they were answered, which the cases with a
 * clock set back separate from the order of their dates.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/progress_summary.h"

namespace tavorin {
namespace {

using std::chrono::days;

constexpr auto forward = PracticeDirection::spanish_to_english;
constexpr auto backward = PracticeDirection::english_to_spanish;
constexpr auto know = Answer::know_it;
constexpr auto miss = Answer::not_yet;

// A Wednesday: the calendar starts on the Monday 25 weeks before this week's, 177 days back.
const StudyDay today = std::chrono::sys_days(std::chrono::year(2026) / 3 / 11);
// 25 whole weeks and the Monday, Tuesday and Wednesday of this one: 25 * 7 + 3 = 178, with today
// counted. The day `ago` days back therefore has the calendar index window - 1 - ago.
constexpr std::size_t window = 178;

// An answer `ago` days before today (negative: after today), to a card that was due unless `interval` is 0.
HistoryEntry answer(int ago, std::string spanish, Answer given = know, std::uint32_t interval = 1,
                    PracticeDirection direction = forward) {
    // The typed verdict keeps its default, which counts as an answer that was not typed.
    return {.day = today - days(ago), .spanish = std::move(spanish), .direction = direction, .answer = given,
            .interval_days = interval};
}

ProgressSummary summary_of(const std::vector<HistoryEntry>& history, StudyDay on = today) {
    // The empty list is a named local so that it outlives the call, in case the input only refers
    // to it.
    const std::vector<CardState> no_cards;
    return progress_summary({.history = history, .direction = forward, .today = on, .cards = no_cards});
}

TEST(ProgressSummary, AnEmptyHistoryGivesAnEmptyCalendarAndNoRetention) {
    const ProgressSummary summary = summary_of({});
    EXPECT_EQ(summary.answers_today, 0u);
    EXPECT_EQ(summary.streak_days, 0u);
    EXPECT_EQ(summary.calendar_start, today - days(window - 1));
    EXPECT_EQ(summary.calendar, std::vector<std::uint32_t>(window, 0));
    EXPECT_TRUE(summary.learned.empty());
    EXPECT_EQ(retention_share(summary.retention), std::nullopt) << "the view says there are no answers yet";
}

TEST(ProgressSummary, AnswersTodayAndTheStreak) {
    // Today may still be without an answer, so a streak may end today or yesterday, but no
    // earlier: answers 3 and 2 days back give 0. In the gap case days 5 and 4 fall away behind the
    // missing day 3, which leaves days 2, 1 and 0.
    const struct {
        const char* name;
        std::vector<HistoryEntry> history;
        std::size_t today_count;
        std::size_t streak;
    } cases[] = {
        {"one day, today", {answer(0, "a"), answer(0, "b", miss), answer(0, "a")}, 3, 1},
        {"nothing yet today: the streak ends yesterday", {answer(2, "a"), answer(1, "a")}, 0, 2},
        {"a gap ends the streak", {answer(5, "a"), answer(4, "a"), answer(2, "a"), answer(1, "a"), answer(0, "a")}, 1, 3},
        {"neither today nor yesterday", {answer(3, "a"), answer(2, "a")}, 0, 0},
        {"the other direction is left out",
         {answer(1, "a", know, 1, backward), answer(0, "a", know, 1, backward), answer(0, "b")}, 1, 1},
        {"a clock set back: answers after today are no day's",
         {answer(1, "a"), answer(-1, "a"), answer(-2, "b")}, 0, 1},
        {"a streak longer than the calendar", [] {
             // 400 days in a row against a calendar of 178: a streak counted from the calendar's
             // entries would stop short.
             std::vector<HistoryEntry> history;
             for (int ago = 399; ago >= 0; --ago) history.push_back(answer(ago, "a"));
             return history;
         }(), 1, 400},
    };
    for (const auto& c : cases) {
        const ProgressSummary summary = summary_of(c.history);
        EXPECT_EQ(summary.answers_today, c.today_count) << c.name;
        EXPECT_EQ(summary.streak_days, c.streak) << c.name;
    }
}

TEST(ProgressSummary, TheCalendarHoldsWholeWeeksFromAMondayThroughToday) {
    const auto monday = [](StudyDay day) { return std::chrono::weekday(day) == std::chrono::Monday; };
    // The last week is cut off at the given day. Four days after the Wednesday is a Sunday, which
    // fills the week: 26 * 7 = 182. One day later a new week begins and the start moves on by
    // seven days, so 25 * 7 + 1 = 176 remain.
    for (const auto& [on, size] : {std::pair{today, window}, std::pair{today + days(4), window + 4},
                                   std::pair{today + days(5), std::size_t{176}}}) {
        const ProgressSummary summary = summary_of({}, on);
        EXPECT_TRUE(monday(summary.calendar_start)) << day_text(on);
        EXPECT_EQ(summary.calendar.size(), size) << day_text(on);
    }
    const ProgressSummary summary =
        summary_of({answer(window, "before"), answer(window - 1, "first"), answer(window - 1, "first"),
                    answer(3, "a", miss), answer(0, "a"), answer(-1, "after")});
    std::vector<std::uint32_t> expected(window, 0);
    expected[0] = 2;
    // Three days back: 178 - 1 - 3 = 174, which is window - 4. A missed answer counts as much as a
    // known one.
    expected[window - 4] = 1;
    expected[window - 1] = 1;
    EXPECT_EQ(summary.calendar, expected) << "the day before the first is out, and so is the day after today";
}

TEST(ProgressSummary, TheLearnedLineReplaysTheLastAnswerOfEachCard) {
    // The line starts at the earliest date in the history, though not before the calendar, and
    // holds one count for each day through today. In the first case a and b are learned three days
    // back (2), nothing changes the next day (2), a lapses (1), and c is learned today (2).
    // Answers dated after today take effect on today, in the order of the history: the card that
    // lapsed "tomorrow" and was then relearned today ends as learned. The counts are unsigned, so
    // a lapse dated before its learning must stop at 0 instead of wrapping round.
    const struct {
        const char* name;
        std::vector<HistoryEntry> history;
        StudyDay start;
        std::vector<std::uint32_t> line;
    } cases[] = {
        {"learned, then a lapse un-learns",
         {answer(3, "a"), answer(3, "b"), answer(3, "c", miss), answer(1, "a", miss), answer(0, "c")},
         today - days(3), {2, 2, 1, 2}},
        {"learned twice counts once", {answer(1, "a"), answer(0, "a")}, today - days(1), {1, 1}},
        {"the other direction learns nothing here",
         {answer(1, "a"), answer(0, "b", know, 1, backward), answer(0, "a", miss, 1, backward)}, today - days(1),
         {1, 1}},
        {"an older history starts at the calendar, with what it learned before",
         {answer(300, "a"), answer(200, "b"), answer(200, "a", miss), answer(window - 1, "c")},
         today - days(window - 1), std::vector<std::uint32_t>(window, 2)},
        {"a date centuries back still learns, before the calendar", {answer(400'000, "a")},
         today - days(window - 1), std::vector<std::uint32_t>(window, 1)},
        {"a clock set back: a lapse after today still un-learns, on today",
         {answer(2, "a"), answer(2, "b"), answer(-3, "a", miss)}, today - days(2), {2, 2, 1}},
        {"a clock set back: relearned on an earlier day than it lapsed",
         {answer(1, "a"), answer(-1, "a", miss), answer(0, "a")}, today - days(1), {1, 1}},
        {"a clock set back: lapsed on an earlier day than it was learned, never below none",
         {answer(-1, "a"), answer(2, "a", miss)}, today - days(2), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const ProgressSummary summary = summary_of(c.history);
        EXPECT_EQ(summary.learned_start, c.start) << c.name;
        EXPECT_EQ(summary.learned, c.line) << c.name;
    }
}

TEST(ProgressSummary, RetentionCountsOnlyAnswersToDueCardsOfTheLast30Days) {
    const ProgressSummary summary = summary_of({
        answer(40, "old", miss),           // before the window
        answer(30, "edge", miss),          // the day before the window
        answer(29, "a", know),             // the window's first day
        answer(10, "new", miss, 0),        // a new card's first answer
        answer(10, "new", know, 0),        // still learning the same day
        answer(5, "b", miss, 3),           //
        answer(0, "c", know, 12),          //
        answer(0, "d", know, 1, backward), // the other direction
        answer(-1, "e", miss, 2),          // after today
    });
    // The entries for a, b and c are left, and b was missed. The window is today and the 29 days
    // before it; an interval of 0 keeps an answer out whether it was right or wrong.
    EXPECT_EQ(summary.retention, (Retention{.answers = 3, .known = 2}));
    EXPECT_DOUBLE_EQ(retention_share(summary.retention).value(), 2.0 / 3.0);
}

// The typed answers of the same 30 days: how many were exact, how many right but for the accents.
TEST(ProgressSummary, TypedAnswersOfTheLast30Days) {
    const auto typed = [](int ago, AnswerVerdict verdict) {
        HistoryEntry entry = answer(ago, "a");
        entry.typed = verdict;
        return entry;
    };
    const ProgressSummary summary = summary_of({
        typed(30, AnswerVerdict::exact),  // before the window
        typed(29, AnswerVerdict::exact),
        typed(3, AnswerVerdict::right_but_for_accents),
        typed(2, AnswerVerdict::differs),
        typed(1, AnswerVerdict::other_card),
        answer(0, "b"),  // not typed
    });
    // A differing answer and one that names another card still count among the answers, so the
    // shares are of everything typed. One right but for its accents is not also counted as exact.
    EXPECT_EQ(summary.typed, (TypedAnswers{.answers = 4, .exact = 1, .accents = 1}));
}

TEST(ProgressSummary, DueCardsByDayWithNewCardsApartAndStabilityBands) {
    // `learned` is separate from having a schedule: the overdue card below has a due day and a
    // stability but is not learned. The empty entries in the list are the new cards.
    const auto card = [](int in_days, double stability, bool learned = true) {
        return CardState{.due = today + days(in_days), .stability = stability, .learned = learned};
    };
    const std::vector<CardState> cards = {
        card(-3, 1.5, false), card(0, 2.99), card(0, 3), card(1, 6.9), card(1, 7), card(29, 21),
        card(30, 89.9),       card(400, 90), card(7, 365), {}, {}, {},
    };
    const std::vector<HistoryEntry> history;
    // New cards brought in today are the smaller of the allowance and the new cards there are: an
    // allowance of 5 with 3 new cards gives 3. The other figures must stay the same whatever the
    // allowance.
    for (const auto& [allowance, brought] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{5, 3}}) {
        const ProgressSummary summary = progress_summary(
            {.history = history, .direction = forward, .today = today, .cards = cards, .new_allowance = std::size_t(allowance)});
        EXPECT_EQ(summary.new_cards, 3u);
        EXPECT_EQ(summary.new_today, std::size_t(brought)) << "allowance " << allowance;
        std::array<std::uint32_t, forecast_days> due{};
        due[0] = 3;  // the overdue card with today's
        due[1] = 2;
        due[7] = 1;
        due[29] = 1;  // the card due in 30 days is beyond the forecast
        EXPECT_EQ(summary.due, due);
        // By stability: 1.5 and 2.99, then 3 and 6.9, then 7, then 21 and 89.9, then 90 and 365.
        // The card not learned is among them, so the bands add up to 9 while learned_now is 8.
        EXPECT_EQ(summary.bands, (std::array<std::uint32_t, stability_band_count>{2, 2, 1, 2, 2}))
            << "an edge starts the band above it; new cards are in none";
        EXPECT_EQ(summary.learned_now, 8u);
    }
}

}  // namespace
}  // namespace tavorin
