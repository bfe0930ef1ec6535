/*
 * Pins down how answers schedule cards, how a day's list and session are built from them, and how
 * the record is kept on disk. Data runs in a circle: todays_cards looks up the filtered cards in
 * Progress by their Spanish text, PracticeSession hands out their positions, answer_card makes a
 * new CardProgress from the old one, and Progress::record stores it. The old state must therefore
 * be found before the new one is recorded. progress_text and parse_progress must undo each other,
 * and ProgressStore adds the file, its backup and a replaceable writer. The day is passed in, so
 * the schedule tests do not depend on the clock.
 */
#include "core/practice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "core/os_files.h"
#include "support/failing_writers.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testing::file_bytes;
using testing::folder_names;
using testing::put_file;
using testing::TempDir;
using testing::TimeZone;

constexpr auto s2e = PracticeDirection::spanish_to_english;
constexpr auto e2s = PracticeDirection::english_to_spanish;

// A fixed day stands in for the clock. Many texts below spell it out as 2025-03-10, so moving it
// would break them.
const StudyDay today = sys_days{2025y / March / 10};

// A card answered before: back on `due` after a wait as long as its stability.
CardProgress card(double stability, StudyDay due, std::optional<StudyDay> introduced = std::nullopt,
                  Answer last = Answer::know_it) {
    CardProgress progress;
    progress.memory = {stability, 5.0};
    // Counts back from the due day by the rounded stability: a stability of 2.9 due in three days
    // gives lround(2.9) = 3, so the last review was today. lround takes halves away from zero, so
    // 0.5 counts as one day.
    progress.last_review = due - days{static_cast<int>(std::lround(stability))};
    progress.last_answer = last;
    progress.due = due;
    progress.answers = 3;
    progress.misses = 1;
    progress.introduced = introduced;
    return progress;
}

// A card last answered `ago` days before today, with this memory.
CardProgress reviewed(fsrs::MemoryState memory, int ago, Answer last = Answer::know_it) {
    // The due day is the review day plus the interval FSRS gives for the stability: 2.3065
    // reviewed two days ago has an interval of 2 and is due today. The introduction 40 days back
    // differs from both today and the review day, so a test can see whether an answer overwrites
    // it.
    CardProgress progress = card(memory.stability, today - days{ago} + days{fsrs::interval_days(memory.stability)},
                                 today - days{40}, last);
    progress.memory = memory;
    // Set outright because card() derives this day from the rounded stability. A negative `ago`
    // puts the review after today, which is how a clock set back is played.
    progress.last_review = today - days{ago};
    // These counts differ from those of card(), and the answer tests rely on them: one more answer
    // must give 8, and a miss must give 3.
    progress.answers = 7;
    progress.misses = 2;
    return progress;
}

// Cards "c0", "c1", ... in collection order.
std::vector<Expression> cards(std::size_t count) {
    // Position i always carries the name "c" plus i, so tests can go from a position in a list to
    // a key in the record and back. Just the Spanish text is filled in, as the record is looked up
    // by it.
    std::vector<Expression> expressions(count);
    for (std::size_t i = 0; i < count; ++i) expressions[i].spanish = "c" + std::to_string(i);
    return expressions;
}

// The filtered list with nothing shuffled: 0, 1, 2 and so on. A count smaller than the collection
// leaves the last cards out, so first_positions(5) over six cards filters out c5.
std::vector<std::size_t> first_positions(std::size_t count) {
    std::vector<std::size_t> positions(count);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    return positions;
}

// ---------------------------------------------------------------------------------------------------
// The schedule

// The figures are worked out by hand in fsrs_test.cpp.
TEST(AnswerCard, FsrsSchedulesKnowItAndNotYetKeepsTheCardDueToday) {
    // The memory of a new card after its first answer, known and missed. The same stabilities are
    // expected in the first two cases below, so the later cases continue from states that an
    // answer really produces.
    const fsrs::MemoryState first_good{2.3065, 2.11810}, first_again{0.212, 6.4133};
    struct Case {
        const char* name;
        std::optional<CardProgress> before;  // none: a new card
        Answer answer;
        double stability;
        int wait;  // days after today
    };
    // The wait is the stability rounded to days, with two limits: 0.24669 still waits one day, and
    // 674.96 is cut to 365. A miss waits 0 days whatever the stability. For the clock set back,
    // the same-day factor would be 1.05072 · 2.3065^−0.0658 = 0.9945 and would shrink the
    // stability; the unchanged 2.3065 shows that a same-day Good does not lower it.
    const Case cases[] = {
        {"a new card known", std::nullopt, Answer::know_it, 2.3065, 2},
        {"a new card not yet", std::nullopt, Answer::not_yet, 0.212, 0},
        {"known on its due day", reviewed(first_good, 2), Answer::know_it, 10.9643, 11},
        {"forgotten on its due day", reviewed(first_good, 2), Answer::not_yet, 0.60758, 0},
        {"missed today, then known: sooner than a card known at first sight", reviewed(first_again, 0, Answer::not_yet),
         Answer::know_it, 0.24669, 1},
        {"a long-interval card forgotten: the post-lapse stability", reviewed({100.0, 5.0}, 100), Answer::not_yet,
         3.7473, 0},
        {"known long after its due day", reviewed(first_good, 100), Answer::know_it, 51.058, 51},
        {"a clock set back before the last answer: the same day", reviewed(first_good, -3), Answer::know_it, 2.3065, 2},
        {"a year at most", reviewed({300.0, 5.0}, 300), Answer::know_it, 674.96, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool missed = c.answer == Answer::not_yet;
        const CardProgress after = answer_card(c.before, c.answer, today);
        // The tolerance is relative because the stabilities run from 0.212 to 674.96 and are
        // written with about five digits: it allows 0.00046 around 2.3065 and 0.135 around 674.96.
        EXPECT_NEAR(after.memory.stability, c.stability, c.stability * 2e-4);
        EXPECT_EQ(after.due, today + days{c.wait});
        // interval_after has to name the same wait that answer_card puts into the due day;
        // otherwise a wait told before the answer would differ from the one the card gets.
        EXPECT_EQ(interval_after(c.before, c.answer, today), c.wait);
        EXPECT_EQ(after.last_review, today);
        EXPECT_EQ(after.last_answer, c.answer);
        // An earlier card comes from reviewed() with 7 answers and 2 misses, so it goes to 8 and
        // to 2 or 3. A new card starts from zero, so its first answer makes 1.
        EXPECT_EQ(after.answers, c.before ? 8u : 1u);
        EXPECT_EQ(after.misses, (c.before ? 2u : 0u) + (missed ? 1u : 0u));
        EXPECT_EQ(after.introduced, c.before ? today - days{40} : today) << "the first answer is the day it was introduced";
        // A missed card has today as its due day and counts as due at once; a known one waits at
        // least a day and does not.
        EXPECT_EQ(is_due(after, today), missed);
    }
}

TEST(AnswerCard, DueDatesCrossMonthAndYearEnds) {
    struct Case {
        StudyDay today;
        bool new_card;  // or one known two days before, first at sight
        StudyDay due;
    };
    const Case cases[] = {
        {sys_days{2025y / December / 30}, true, sys_days{2026y / January / 1}},
        {sys_days{2025y / December / 28}, false, sys_days{2026y / January / 8}},  // 11 days
        {sys_days{2024y / February / 27}, true, sys_days{2024y / February / 29}},  // a leap year's 29th
        {sys_days{2023y / February / 27}, true, sys_days{2023y / March / 1}},
        {sys_days{2025y / April / 25}, false, sys_days{2025y / May / 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(day_text(c.today));
        std::optional<CardProgress> before;
        // Known first two days earlier, the card gets a wait of 2 days and is due on c.today.
        // Known again then, it waits 11 days: from 25 April that leads to 6 May.
        if (!c.new_card) before = answer_card(std::nullopt, Answer::know_it, c.today - days{2});
        // Both days are compared as text so that a failure prints dates rather than day counts.
        EXPECT_EQ(day_text(answer_card(before, Answer::know_it, c.today).due), day_text(c.due));
    }
}

// "Not yet" raises both counts, so one answer reaches both limits. A plain increment of an
// unsigned 32-bit value would wrap from 4294967295 to 0, and a much practised card would look
// unanswered.
TEST(AnswerCard, CountsStopAtTheirLargestValue) {
    CardProgress full = card(2, today, today);
    full.answers = UINT32_MAX;
    full.misses = UINT32_MAX;
    const CardProgress after = answer_card(full, Answer::not_yet, today);
    EXPECT_EQ(after.answers, UINT32_MAX);
    EXPECT_EQ(after.misses, UINT32_MAX);
}

// ---------------------------------------------------------------------------------------------------
// Days

TEST(Days, TextIsYearMonthDayAndReadsBack) {
    // Years 0 and 9999 are the ends of what four digits can hold, so they show that the year is
    // padded with zeros and not cut. 2024-02-29 is there because it exists in leap years alone.
    const StudyDay dates[] = {sys_days{1970y / January / 1}, sys_days{2024y / February / 29},
                              sys_days{2025y / December / 31}, sys_days{9999y / December / 31},
                              sys_days{0y / January / 1}};
    const char* texts[] = {"1970-01-01", "2024-02-29", "2025-12-31", "9999-12-31", "0000-01-01"};
    for (std::size_t i = 0; i < std::size(dates); ++i) {
        EXPECT_EQ(day_text(dates[i]), texts[i]);
        EXPECT_EQ(parse_day(texts[i]), dates[i]);
    }
}

TEST(Days, OnlyARealDateInExactlyThatFormReads) {
    // Some of these only look right: "2025-O3-10" has a letter O, and the text after it begins
    // with a full-width digit of several bytes. 1900 divides by 100 but not by 400, so it had no
    // 29 February, though it divides by 4.
    const char* cases[] = {
        "",           "2025-3-10",   "2025-03-1",   "25-03-10",    "2025/03/10", "2025-03-10 ", " 2025-03-10",
        "2025-03-10T04:00", "+025-03-10", "-025-03-10", "2025-00-10", "2025-13-10", "2025-03-00", "2025-03-32",
        "2025-04-31", "2023-02-29", "1900-02-29",  "2025-O3-10",  "２025-03-10", "20250310",   "2025-03-1x",
    };
    for (const char* text : cases) EXPECT_EQ(parse_day(text), std::nullopt) << text;
}

TEST(StudyDay, StartsAtFourInTheMorning) {
    struct Case {
        LocalTime time;
        StudyDay day;
    };
    // LocalTime holds year, month, day and hour but no minutes, so 03:59 is simply hour 3. Hours 0
    // to 3 belong to the day before, and stepping back must go through the calendar: 1 March 2024
    // at hour 1 is 29 February.
    const Case cases[] = {
        {{2025, 3, 10, 3}, sys_days{2025y / March / 9}},  // 03:59 counts for the evening before
        {{2025, 3, 10, 4}, sys_days{2025y / March / 10}},
        {{2025, 3, 10, 23}, sys_days{2025y / March / 10}},
        {{2025, 3, 10, 0}, sys_days{2025y / March / 9}},
        {{2026, 1, 1, 2}, sys_days{2025y / December / 31}},
        {{2024, 3, 1, 1}, sys_days{2024y / February / 29}},
    };
    for (const Case& c : cases) EXPECT_EQ(day_text(study_day(c.time)), day_text(c.day)) << c.time.hour;
}

TEST(StudyDay, FollowsTheLocalClockAcrossDaylightSaving) {
    // Without the zone's rules the local times would not be Madrid's and the cases would fail for
    // a reason outside the code under test.
    if (!fs::exists("/usr/share/zoneinfo/Europe/Madrid")) GTEST_SKIP() << "no time zone data";
    const TimeZone madrid(":Europe/Madrid");
    struct Case {
        const char* name;
        sys_seconds utc;
        LocalTime local;
        StudyDay day;
    };
    const sys_days spring = 2024y / March / 31;  // 02:00 CET becomes 03:00 CEST (01:00 UTC)
    const sys_days autumn = 2024y / October / 27;  // 03:00 CEST becomes 02:00 CET (01:00 UTC)
    // Four o'clock falls at 02:00 UTC after the spring change and at 03:00 UTC after the autumn
    // one. Taking four hours off the UTC moment first would go wrong: 02:00 UTC on 31 March less
    // four hours is 23:00 winter time on the 30th, though the 31st has begun. The hour must come
    // from the local clock, and the day must be stepped back after that.
    const Case cases[] = {
        {"spring, 01:59 winter time", spring + 0h + 59min, {2024, 3, 31, 1}, sys_days{2024y / March / 30}},
        {"spring, 03:00 summer time", spring + 1h, {2024, 3, 31, 3}, sys_days{2024y / March / 30}},
        {"spring, 03:59 summer time", spring + 1h + 59min, {2024, 3, 31, 3}, sys_days{2024y / March / 30}},
        {"spring, 04:00 summer time", spring + 2h, {2024, 3, 31, 4}, sys_days{2024y / March / 31}},
        {"autumn, the first 02:30", autumn + 0h + 30min, {2024, 10, 27, 2}, sys_days{2024y / October / 26}},
        {"autumn, the second 02:30", autumn + 1h + 30min, {2024, 10, 27, 2}, sys_days{2024y / October / 26}},
        {"autumn, 03:59 winter time", autumn + 2h + 59min, {2024, 10, 27, 3}, sys_days{2024y / October / 26}},
        {"autumn, 04:00 winter time", autumn + 3h, {2024, 10, 27, 4}, sys_days{2024y / October / 27}},
        {"summer, 03:59", sys_days{2024y / June / 15} + 1h + 59min, {2024, 6, 15, 3}, sys_days{2024y / June / 14}},
        {"summer, 04:00", sys_days{2024y / June / 15} + 2h, {2024, 6, 15, 4}, sys_days{2024y / June / 15}},
        {"New Year's night, 01:00", sys_days{2026y / January / 1} + 0h, {2026, 1, 1, 1},
         sys_days{2025y / December / 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The local time is checked before the study day, so a failure tells a wrong conversion
        // from a wrong day rule.
        EXPECT_EQ(os::local_time(c.utc), c.local);
        EXPECT_EQ(day_text(study_day_now(c.utc)), day_text(c.day));
    }
}

TEST(StudyDay, AClockSetBackNeverLosesACard) {
    const auto expressions = cards(4);
    const auto filtered = first_positions(4);
    Progress progress;
    const StudyDay due_days[] = {today - days{30}, today - days{7}, today - days{1}, today};
    // With a stability of 1, card() puts the last review one day before the due day. So c1 was
    // reviewed the day before the set-back day, while c3 was reviewed six days after it.
    for (std::size_t i = 0; i < 4; ++i) progress.record(expressions[i].spanish, s2e, card(1, due_days[i]));
    // The lambda refers to progress, so calls after the answers below see the new records without
    // building the request again.
    const auto due_on = [&](StudyDay day) { return todays_cards({expressions, filtered, progress, s2e, day, {}}); };
    const std::vector<std::size_t> every_card{0, 1, 2, 3};
    EXPECT_EQ(due_on(today), every_card);

    // The clock a week back: what was due by then stays due, and an answer given then is kept. c3 was last
    // answered yesterday, after that day: its answer counts as one of the same day.
    const StudyDay set_back = today - days{7};
    // Seven days back, c0 was long due and c1 due that very day; c2 and c3 fall due later. The
    // four cards have records, so no new card can enter the list.
    EXPECT_EQ(due_on(set_back), (std::vector<std::size_t>{0, 1}));
    for (const char* spanish : {"c1", "c3"}) {
        const CardProgress answered = answer_card(*progress.find(spanish, s2e), Answer::know_it, set_back);
        EXPECT_EQ(answered.last_review, set_back);
        // The due day is counted from the day of the answer, not from the later review day already
        // in the record. Otherwise a clock set back could leave a card waiting from a day that has
        // not come yet.
        EXPECT_GT(answered.due, set_back);
        EXPECT_TRUE(std::isfinite(answered.memory.stability));
        progress.record(spanish, s2e, answered);
    }
    // c1 left the list through its answer. c3 was not in it, but its answer had to be accepted all
    // the same.
    EXPECT_EQ(due_on(set_back), std::vector<std::size_t>{0});
    // S = 1 a day after: R = 0.9, 1·(1 + 6.50259·6·(e^0.0796 − 1)) = 4.23, back in 4 days; the same day after
    // S = 1: 1·e^(0.5425·0.0912)·1 = 1.05, back in 1.
    EXPECT_EQ(progress.find("c1", s2e)->due, set_back + days{4});
    EXPECT_EQ(progress.find("c3", s2e)->due, set_back + days{1});

    // The clock right again: every card is due, and stays due however long it waits.
    EXPECT_EQ(due_on(today), every_card);
    // By now c1 is due on today − 3 and c3 on today − 6, while c0 and c2 kept their days. Being
    // overdue has no end, so a year later the list is the same.
    EXPECT_EQ(due_on(today + days{365}), every_card);
}

// ---------------------------------------------------------------------------------------------------
// Today's list

TEST(TodaysCards, DueAndNewCardsInTheOrderOfTheFilteredList) {
    const auto expressions = cards(10);
    Progress progress;
    // These records have no introduction day, so they take nothing from the day's new cards.
    progress.record("c5", s2e, card(2, today));
    progress.record("c2", s2e, card(2, today + days{1}));
    progress.record("c7", s2e, card(4, today - days{3}));
    progress.record("c3", e2s, card(2, today + days{5}));  // the other direction: still new in this one
    progress.record("c8", s2e, card(1, today));            // due, but filtered out
    const std::vector<std::size_t> filtered{5, 2, 7, 0, 3};  // shuffled and narrowed by the filters

    // Due and new cards are not grouped: the list is the filtered one with the waiting cards taken
    // out. Of 5, 2, 7, 0, 3 only c2, due tomorrow, drops out. c8 is due but not in the filtered
    // list, so it does not appear.
    EXPECT_EQ(todays_cards({expressions, filtered, progress, s2e, today, {}}), (std::vector<std::size_t>{5, 7, 0, 3}));
    EXPECT_EQ(todays_cards({expressions, filtered, progress, e2s, today, {}}), (std::vector<std::size_t>{5, 2, 7, 0}))
        << "in the other direction c3 waits and the rest is new";
    EXPECT_EQ(todays_cards({expressions, {}, progress, s2e, today, {}}), std::vector<std::size_t>{});
}

TEST(TodaysCards, NewCardsAreLimitedPerDayAndDirection) {
    const auto expressions = cards(40);
    std::vector<std::size_t> filtered = first_positions(40);
    std::reverse(filtered.begin(), filtered.end());  // the first new ones are the first in the order given

    struct Case {
        const char* name;
        std::size_t introduced_today;      // in spanish_to_english, due later
        std::size_t introduced_yesterday;  // in spanish_to_english, due later
        std::size_t introduced_unknown;
        std::size_t new_in_list;
    };
    // The allowance is twenty less those introduced today: 20 − 5 = 15. With 25 introduced it has
    // to stop at 0, because an unsigned subtraction would wrap and let every new card in. A record
    // without an introduction day uses up none of it.
    const Case cases[] = {
        {"nothing answered yet", 0, 0, 0, 20},
        {"five introduced today", 5, 0, 0, 15},
        {"the day's twenty introduced", 20, 0, 0, 0},
        {"more than twenty introduced", 25, 0, 0, 0},
        {"yesterday's do not count", 0, 12, 0, 20},
        {"an unknown day does not count", 3, 0, 6, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress;
        std::size_t next = 0;
        // `next` runs on across the three calls, so c0 up to next − 1 have records and the rest
        // are new. They are due tomorrow, which keeps them out of today's list and leaves just the
        // new cards to compare.
        const auto introduce = [&](std::size_t count, std::optional<StudyDay> on) {
            for (std::size_t i = 0; i < count; ++i) progress.record("c" + std::to_string(next++), s2e,
                                                                     card(1, today + days{1}, on));
        };
        introduce(c.introduced_today, today);
        introduce(c.introduced_yesterday, today - days{1});
        introduce(c.introduced_unknown, std::nullopt);

        const auto list = todays_cards({expressions, filtered, progress, s2e, today, {}});
        std::vector<std::size_t> expected;
        for (const std::size_t position : filtered) {
            // Walks the reversed list as the code should: with five introduced, the positions from
            // 39 down to 25 are the fifteen expected.
            if (position >= next && expected.size() < c.new_in_list) expected.push_back(position);
        }
        EXPECT_EQ(list, expected);
        EXPECT_EQ(todays_cards({expressions, filtered, progress, e2s, today, {}}).size(), 20u)
            << "the other direction has its own twenty";
    }
}

TEST(TodaysCards, NewCardsAnsweredTodayAreCountedAndComeBackWhenDue) {
    const auto expressions = cards(30);
    const auto filtered = first_positions(30);
    Progress progress;
    // Three new cards answered today: two known (due tomorrow), one not yet (due today).
    progress.record("c0", s2e, answer_card(std::nullopt, Answer::know_it, today));
    progress.record("c1", s2e, answer_card(std::nullopt, Answer::not_yet, today));
    progress.record("c2", s2e, answer_card(std::nullopt, Answer::know_it, today));

    const auto list = todays_cards({expressions, filtered, progress, s2e, today, {}});
    // Three of the day's twenty are used, which leaves 17: c3 to c19. The missed c1 comes back as
    // a due card and not as a new one, so it does not count against the allowance a second time.
    ASSERT_EQ(list.size(), 18u);  // c1 again, and 17 new
    EXPECT_EQ(list.front(), 1u);
    EXPECT_EQ(list.back(), 19u);
}

TEST(TodaysCards, PractiseAheadTakesInCardsDueThroughALaterDay) {
    const auto expressions = cards(6);
    const auto filtered = first_positions(5);  // c5 is filtered out
    Progress progress;
    // Card i is due i days from today and the six have records, so the length of the list shows
    // exactly how far ahead the request reaches.
    for (std::size_t i = 0; i < 6; ++i) progress.record("c" + std::to_string(i), s2e, card(3, today + days{i}));

    struct Case {
        std::optional<StudyDay> through;
        std::vector<std::size_t> list;
    };
    // The last day is included: through today + 3 takes c0 to c3. No day at all means today.
    // Through today + 30 would take in c5 as well, but the filter holds it back.
    const Case cases[] = {
        {std::nullopt, {0}},
        {today, {0}},
        {today - days{2}, {0}},  // a day already past is today
        {today + days{1}, {0, 1}},
        {today + days{3}, {0, 1, 2, 3}},
        {today + days{30}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(todays_cards({expressions, filtered, progress, s2e, today, c.through}), c.list);
    }
}

TEST(PracticeCounts, CountTheFilteredCardsByTheirRecords) {
    const auto expressions = cards(30);
    const auto filtered = first_positions(26);  // c26..c29 filtered out
    Progress progress;
    // A stability of 0.5 lies in the lowest band, and the last answer "Not yet" keeps the card out
    // of the learned ones.
    const auto missed = [](StudyDay due) { return card(0.5, due, std::nullopt, Answer::not_yet); };
    progress.record("c0", s2e, missed(today));                        // due, last "Not yet": not learned
    progress.record("c1", s2e, missed(today - days{4}));              // due, last "Not yet": not learned
    progress.record("c2", s2e, card(2.9, today + days{3}, today));    // learned, introduced today
    progress.record("c3", s2e, card(3, today - days{1}));             // due, learned
    progress.record("c4", s2e, card(20.9, today + days{20}));         // learned
    progress.record("c6", s2e, card(90, today + days{90}));           // learned
    progress.record("c7", s2e, card(400, today - days{3}));           // due, learned
    progress.record("c5", e2s, card(5, today));                       // the other direction only: new here
    progress.record("c29", s2e, card(2, today));                      // filtered out
    const TodayRequest request{expressions, filtered, progress, s2e, today, {}};

    // Seven of the 26 filtered cards have a record in this direction, so 19 are unseen; c5 is
    // among them because its record belongs to the other direction. Due are c0, c1, c3 and c7. The
    // bands add up to those seven, and a limit belongs to the upper band: 3 counts in the second
    // and 90 in the last.
    PracticeCounts expected;
    expected.due = 4;
    expected.fresh = 19;  // 19 new cards, one of the day's 20 already introduced
    expected.learned = 5;
    expected.total = 26;
    expected.unseen = 19;
    expected.stability_bands = {3, 1, 1, 0, 2};  // below 3, 7, 21, 90 days, and the rest
    EXPECT_EQ(practice_counts(request), expected);
    // Ten more new cards asked for today: 29 of the 19 unseen may come, so all of them.
    TodayRequest more = request;
    more.more_new = more_new_cards;
    EXPECT_EQ(practice_counts(more).fresh, 19u);
    // The list and the counts must agree on the same request: four due cards plus the 19 new ones
    // that are allowed.
    EXPECT_EQ(todays_cards(more).size(), 4u + 19u);

    // With no filtered cards each count is zero, even though the record holds entries.
    const auto none = practice_counts({expressions, {}, progress, s2e, today, {}});
    EXPECT_EQ(none, PracticeCounts{});
}

TEST(NextDue, TheFirstLaterDayAndTheCardsDueByThen) {
    const auto expressions = cards(6);
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, StudyDay>> due;  // card, day
        std::optional<NextDue> next;
    };
    // Finds the earliest due day after today among the filtered cards, then counts what is due up
    // to and including it. With c0 due today and c1 in seven days the answer is that day with 2
    // cards, since c0 will still be waiting then. Without a later day there is no result, even if
    // cards are due now.
    const Case cases[] = {
        {"nothing answered", {}, std::nullopt},
        {"only due today or before", {{0, today}, {1, today - days{2}}}, std::nullopt},
        {"tomorrow", {{0, today + days{1}}, {1, today + days{1}}, {2, today + days{4}}},
         NextDue{today + days{1}, 2}},
        {"a later day, counting what is due before it", {{0, today}, {1, today + days{7}}, {2, today + days{9}}},
         NextDue{today + days{7}, 2}},
        {"a filtered-out card is not counted", {{5, today + days{1}}, {2, today + days{3}}},
         NextDue{today + days{3}, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress progress;
        for (const auto& [position, day] : c.due) progress.record(expressions[position].spanish, s2e, card(2, day));
        EXPECT_EQ(next_due({expressions, first_positions(5), progress, s2e, today, {}}), c.next);
        // No card has a record in this direction, and a new card has no due day, so there is
        // nothing to announce.
        EXPECT_EQ(next_due({expressions, first_positions(5), progress, e2s, today, {}}), std::nullopt);
    }
}

// ---------------------------------------------------------------------------------------------------
// The session

TEST(PracticeSession, AnAnswerTakesTheCardOutAndNotYetBringsItBackAfterFiveOthers) {
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t current;
        Answer answer;
        std::vector<std::size_t> cards;
        std::size_t current_after;
    };
    // The answered card is taken out, and the one that moves into its place is shown next. A
    // missed card goes back in five places further on, or last if fewer follow: from ten cards at
    // index 3, card 3 lands at index 3 + 5 = 8. When the last card is missed it stays last and the
    // session goes on at index 0, as staying put would show the same card again.
    const Case cases[] = {
        {"know it", 8, 0, Answer::know_it, {1, 2, 3, 4, 5, 6, 7}, 0},
        {"not yet, after five others", 8, 0, Answer::not_yet, {1, 2, 3, 4, 5, 0, 6, 7}, 0},
        {"not yet, exactly five left", 6, 0, Answer::not_yet, {1, 2, 3, 4, 5, 0}, 0},
        {"not yet, fewer left: last", 4, 0, Answer::not_yet, {1, 2, 3, 0}, 0},
        {"not yet, the only card", 1, 0, Answer::not_yet, {0}, 0},
        {"know it, the only card", 1, 0, Answer::know_it, {}, 0},
        {"not yet, from the middle", 10, 3, Answer::not_yet, {0, 1, 2, 4, 5, 6, 7, 8, 3, 9}, 3},
        {"not yet, near the end: last", 8, 5, Answer::not_yet, {0, 1, 2, 3, 4, 6, 7, 5}, 5},
        {"know it, the last card: the first follows", 4, 3, Answer::know_it, {0, 1, 2}, 0},
        {"not yet, the last card: the first follows", 3, 2, Answer::not_yet, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeSession session(first_positions(c.size));
        // Steps forward from the first card, where a new session begins, to the one the case
        // answers.
        for (std::size_t i = 0; i < c.current; ++i) session.select_next();
        session.answer(c.answer);
        EXPECT_EQ(session.cards(), c.cards);
        EXPECT_EQ(session.current_index(), c.current_after);
    }
}

TEST(PracticeSession, StepsWrapAndShuffleStartsAtTheFirst) {
    PracticeSession session(first_positions(3));
    // Going back from the first card must reach the last; an unsigned index less one would
    // otherwise leave the list.
    session.select_previous();
    EXPECT_EQ(session.current_card(), 2u);
    session.select_next();
    EXPECT_EQ(session.current_card(), 0u);

    // Moves off the first card, so that index 0 after the shuffle is a result and not the place it
    // already had.
    session.select_next();
    std::mt19937_64 rng(7);
    session.shuffle(rng);
    EXPECT_EQ(session.current_index(), 0u);
    // The order after the shuffle is not checked, because how std::shuffle uses the generator is
    // left to the library. Sorting shows that no card was lost or doubled.
    std::vector<std::size_t> sorted = session.cards();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, first_positions(3));

    // Without cards there is no index to step to, and a remainder by the size would divide by
    // zero. The three calls must simply leave the session empty.
    PracticeSession empty;
    empty.select_next();
    empty.select_previous();
    empty.answer(Answer::not_yet);
    EXPECT_TRUE(empty.empty());
}

TEST(PracticeSession, AWholeDayWithTheRecord) {
    // Today's eight cards, answered in turn; the first two answers are "Not yet". Each answer is recorded as the
    // app does; a known card does not come back today, a missed one comes back after five others.
    const auto expressions = cards(8);
    const auto filtered = first_positions(8);
    Progress progress;
    PracticeSession session(todays_cards({expressions, filtered, progress, s2e, today, {}}));
    std::vector<std::size_t> shown;
    std::size_t missed = 0;
    while (!session.empty()) {
        const std::size_t position = session.current_card();
        shown.push_back(position);
        // A miss is given at a card's first showing, up to two of them, so c0 and c1 are missed
        // and then known when they return. Without the limit on first showings a card could be
        // missed twice in a row.
        const Answer answer = missed < 2 && std::count(shown.begin(), shown.end(), position) == 1 ? Answer::not_yet
                                                                                                    : Answer::know_it;
        missed += answer == Answer::not_yet;
        const std::string& spanish = expressions[position].spanish;
        // Null means a new card. The state is copied into an optional for answer_card, and that
        // happens before record replaces the entry the pointer leads to.
        const CardProgress* before = progress.find(spanish, s2e);
        progress.record(spanish, s2e, answer_card(before ? std::optional(*before) : std::nullopt, answer, today));
        session.answer(answer);
    }
    // c0 comes back after 1, 2, 3, 4 and 5. c1 is missed next and goes behind five others too,
    // which are now 2, 3, 4, 5 and 0, so it follows c0.
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 0, 1, 6, 7}));
    EXPECT_EQ(todays_cards({expressions, filtered, progress, s2e, today, {}}), std::vector<std::size_t>{})
        << "every card answered today, the new ones used up to what the collection had";
    // Both showings of c0 count as answers, and its first one also as a miss; knowing the card
    // later the same day does not take the miss back.
    EXPECT_EQ(progress.find("c0", s2e)->answers, 2u);
    EXPECT_EQ(progress.find("c0", s2e)->misses, 1u);
    EXPECT_EQ(next_due({expressions, filtered, progress, s2e, today, {}}), (NextDue{today + days{1}, 2}))
        << "the two missed cards, known at last, come back a day later, the others known at first sight in two";
    EXPECT_EQ(progress.find("c2", s2e)->due, today + days{2});
}

// ---------------------------------------------------------------------------------------------------
// progress.json

// A record as progress.json holds it.
CardProgress record(fsrs::MemoryState memory, StudyDay last_review, Answer last, StudyDay due, std::uint32_t answers,
                    std::uint32_t misses, std::optional<StudyDay> introduced = std::nullopt) {
    // The braces fill the fields in the order of their declaration, so that order is part of what
    // the tests depend on.
    return CardProgress{memory, last_review, last, due, answers, misses, introduced};
}

// A record of an older file, as its box converts.
CardProgress boxed(int box, StudyDay due, std::uint32_t answers, std::uint32_t misses,
                   std::optional<StudyDay> introduced = std::nullopt) {
    // The misses go into the conversion and are not just stored: for box 1 they decide whether the
    // last answer is taken as "Not yet" or "Know it". Answers and the first day play no part and
    // are set afterwards.
    CardProgress progress = card_from_box(box, due, misses);
    progress.answers = answers;
    progress.introduced = introduced;
    return progress;
}

// Between them the entries cover what the text form must handle: a card with both directions and
// cards with one, known and unknown first days, a difficulty at each end of 1 to 10, letters
// outside ASCII, and quotes and a line break within a key.
Progress sample_progress() {
    const sys_days march_10{2025y / March / 10};
    Progress progress;
    progress.record("Hola", s2e, record({2.3065, 2.118103970459015}, march_10, Answer::know_it,
                                        sys_days{2025y / March / 12}, 4, 1, sys_days{2025y / March / 1}));
    progress.record("Hola", e2s, record({0.212, 6.4133}, march_10, Answer::not_yet, march_10, 1, 1));
    progress.record("\xC2\xBF" "Qu\xC3\xA9 tal?", e2s, record({46.5, 1}, sys_days{2025y / March / 16}, Answer::know_it,
                                                             sys_days{2025y / May / 1}, 12, 0,
                                                             sys_days{2024y / December / 31}));
    progress.record("say \"hi\"\n", s2e,
                    record({5.25, 10}, march_10, Answer::know_it, sys_days{2025y / March / 20}, 2, 0));
    return progress;
}

// "box" is written for older versions: the box whose wait the stability reaches, the first after "Not yet".
constexpr std::string_view sample_text =
    "{\n"
    "  \"Hola\": {\n"
    "    \"english_to_spanish\": {\n"
    "      \"answers\": 1,\n"
    "      \"box\": 1,\n"
    "      \"difficulty\": 6.4133,\n"
    "      \"due\": \"2025-03-10\",\n"
    "      \"last_answer\": \"not_yet\",\n"
    "      \"last_review\": \"2025-03-10\",\n"
    "      \"misses\": 1,\n"
    "      \"stability\": 0.212\n"
    "    },\n"
    "    \"spanish_to_english\": {\n"
    "      \"answers\": 4,\n"
    "      \"box\": 2,\n"
    "      \"difficulty\": 2.118103970459015,\n"
    "      \"due\": \"2025-03-12\",\n"
    "      \"introduced\": \"2025-03-01\",\n"
    "      \"last_answer\": \"know_it\",\n"
    "      \"last_review\": \"2025-03-10\",\n"
    "      \"misses\": 1,\n"
    "      \"stability\": 2.3065\n"
    "    }\n"
    "  },\n"
    "  \"say \\\"hi\\\"\\n\": {\n"
    "    \"spanish_to_english\": {\n"
    "      \"answers\": 2,\n"
    "      \"box\": 3,\n"
    "      \"difficulty\": 10,\n"
    "      \"due\": \"2025-03-20\",\n"
    "      \"last_answer\": \"know_it\",\n"
    "      \"last_review\": \"2025-03-10\",\n"
    "      \"misses\": 0,\n"
    "      \"stability\": 5.25\n"
    "    }\n"
    "  },\n"
    "  \"\xC2\xBF" "Qu\xC3\xA9 tal?\": {\n"
    "    \"english_to_spanish\": {\n"
    "      \"answers\": 12,\n"
    "      \"box\": 5,\n"
    "      \"difficulty\": 1,\n"
    "      \"due\": \"2025-05-01\",\n"
    "      \"introduced\": \"2024-12-31\",\n"
    "      \"last_answer\": \"know_it\",\n"
    "      \"last_review\": \"2025-03-16\",\n"
    "      \"misses\": 0,\n"
    "      \"stability\": 46.5\n"
    "    }\n"
    "  }\n"
    "}";

TEST(ProgressText, PrettySortedEscapedWithoutAFinalLineBreak) {
    // Keys are sorted by their bytes, so "¿Qué tal?", which begins with 0xC2, comes after the
    // ASCII ones, and the order of recording does not matter. An unknown first day is left out
    // rather than written as null. The box follows the stability: 2.3065 gives 2, 5.25 gives 3 and
    // 46.5 gives 5, while the missed card gives 1.
    EXPECT_EQ(progress_text(sample_progress()), sample_text);
    EXPECT_EQ(progress_text(Progress{}), "{}");
    EXPECT_EQ(parse_progress(sample_text), sample_progress());
}

// A file holding what this program does not know, at every level, with numbers as written and odd strings.
constexpr std::string_view file_with_unknowns =
    R"({"Hola": {"spanish_to_english": {"due": "2025-03-12", "ease": 2.50, "box": 2, "answers": 4, "misses": 1,)"
    R"( "history": [1, -0, 1e400, {"a": null, "a": true}, "\u00e9\t", [], {}]},)"
    R"( "german_to_spanish": {"box": 9, "due": "never"}, "note": "keep\/me"},)"
    R"( "Adi\u00f3s": {"english_to_spanish": {"box": 1, "due": "2025-03-10", "answers": 1, "misses": 1}},)"
    R"( "gone from the collection": {"spanish_to_english": {"box": 3, "due": "2025-01-01", "answers": 5,)"
    R"( "misses": 2, "introduced": "2024-12-01"}}, "Hola2": {"x": 12345678901234567890123456789})"
    "}";

constexpr std::string_view file_with_unknowns_written =
    "{\n"
    "  \"Adi\xC3\xB3s\": {\n"
    "    \"english_to_spanish\": {\n"
    "      \"answers\": 1,\n"
    "      \"box\": 1,\n"
    "      \"difficulty\": 2.118103970459015,\n"
    "      \"due\": \"2025-03-10\",\n"
    "      \"last_answer\": \"not_yet\",\n"
    "      \"last_review\": \"2025-03-10\",\n"
    "      \"misses\": 1,\n"
    "      \"stability\": 1\n"
    "    }\n"
    "  },\n"
    "  \"Hola\": {\n"
    "    \"german_to_spanish\": {\n"
    "      \"box\": 9,\n"
    "      \"due\": \"never\"\n"
    "    },\n"
    "    \"note\": \"keep/me\",\n"
    "    \"spanish_to_english\": {\n"
    "      \"answers\": 4,\n"
    "      \"box\": 2,\n"
    "      \"difficulty\": 2.118103970459015,\n"
    "      \"due\": \"2025-03-12\",\n"
    "      \"ease\": 2.50,\n"
    "      \"history\": [\n"
    "        1,\n"
    "        -0,\n"
    "        1e400,\n"
    "        {\n"
    "          \"a\": null,\n"
    "          \"a\": true\n"
    "        },\n"
    "        \"\xC3\xA9\\t\",\n"
    "        [],\n"
    "        {}\n"
    "      ],\n"
    "      \"last_answer\": \"know_it\",\n"
    "      \"last_review\": \"2025-03-10\",\n"
    "      \"misses\": 1,\n"
    "      \"stability\": 2\n"
    "    }\n"
    "  },\n"
    "  \"Hola2\": {\n"
    "    \"x\": 12345678901234567890123456789\n"
    "  },\n"
    "  \"gone from the collection\": {\n"
    "    \"spanish_to_english\": {\n"
    "      \"answers\": 5,\n"
    "      \"box\": 3,\n"
    "      \"difficulty\": 2.118103970459015,\n"
    "      \"due\": \"2025-01-01\",\n"
    "      \"introduced\": \"2024-12-01\",\n"
    "      \"last_answer\": \"know_it\",\n"
    "      \"last_review\": \"2024-12-28\",\n"
    "      \"misses\": 2,\n"
    "      \"stability\": 4\n"
    "    }\n"
    "  }\n"
    "}";

TEST(ParseProgress, KeepsWhatItDoesNotKnowAndWritesItBack) {
    auto progress = parse_progress(file_with_unknowns);
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(*progress->find("Hola", s2e), boxed(2, sys_days{2025y / March / 12}, 4, 1));
    // An unknown direction beside a known one is kept as text and does not turn into a record for
    // the other known direction.
    EXPECT_EQ(progress->find("Hola", e2s), nullptr);
    EXPECT_EQ(progress_text(*progress), file_with_unknowns_written);

    // An answer replaces the known fields and keeps the others. Known again the day it was known before: a
    // same-day Good from S = 2, 2·e^(0.5425·0.0912)·2^−0.0658 = 2·1.05072·0.95543 = 2.0078, back in 2 days.
    progress->record("Hola", s2e, answer_card(*progress->find("Hola", s2e), Answer::know_it, today));
    const std::string written = progress_text(*progress);
    // The two unknown members must still follow each other inside the direction that was just
    // replaced, so recording may not rebuild the entry from the known fields alone.
    EXPECT_NE(written.find("\"ease\": 2.50,\n      \"history\": [\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"due\": \"2025-03-12\""), std::string::npos) << written;
    // Just the first digits are compared, since the file holds the full fraction of the double.
    EXPECT_NE(written.find("\"stability\": 2.007"), std::string::npos) << written;
    EXPECT_EQ(parse_progress(written), progress);
}

// A direction with the memory state, less one field.
std::string state_without(std::string_view field) {
    // Seven valid members that together make a readable direction, so a case fails for the one
    // member it leaves out or replaces.
    const std::pair<std::string_view, std::string_view> fields[] = {
        {"stability", "2.5"}, {"difficulty", "5"}, {"last_review", R"("2025-03-10")"}, {"last_answer", R"("know_it")"},
        {"due", R"("2025-03-12")"}, {"answers", "4"}, {"misses", "1"}};
    std::string text;
    for (const auto& [key, value] : fields) {
        if (key == field) continue;
        // The first member gets no comma before it. The result has no braces, so a caller can
        // append a bad version of the missing member and then close the object.
        text += (text.empty() ? "\"" : ", \"") + std::string(key) + "\": " + std::string(value);
    }
    return text;
}

TEST(ParseProgress, ABrokenDirectionIsNewAgainAndNothingElseChanges) {
    // A valid direction of the older form. It serves as the healthy neighbour and as a base to
    // which a case adds one bad member.
    const std::string good = R"("box": 2, "due": "2025-03-12", "answers": 4, "misses": 1)";
    struct Case {
        const char* name;
        std::string direction;  // the value of "spanish_to_english"
    };
    // Counts must be plain whole numbers from 0 to 4294967295, so -0, 1e1 and 2^32 are refused.
    // The box must be 1 to 5. One memory field next to a valid box already breaks the direction:
    // the reader does not fall back on the box when the state is incomplete. A repeated key is
    // judged by its later value.
    const Case cases[] = {
        {"box 0", R"({"box": 0, "due": "2025-03-12", "answers": 4, "misses": 1})"},
        {"box 6", R"({"box": 6, "due": "2025-03-12", "answers": 4, "misses": 1})"},
        {"box -1", R"({"box": -1, "due": "2025-03-12", "answers": 4, "misses": 1})"},
        {"box 2.0", R"({"box": 2.0, "due": "2025-03-12", "answers": 4, "misses": 1})"},
        {"box as a string", R"({"box": "2", "due": "2025-03-12", "answers": 4, "misses": 1})"},
        {"no box", R"({"due": "2025-03-12", "answers": 4, "misses": 1})"},
        {"not a date", R"({"box": 2, "due": "2025-02-30", "answers": 4, "misses": 1})"},
        {"a date with a time", R"({"box": 2, "due": "2025-03-12T04:00", "answers": 4, "misses": 1})"},
        {"due as a number", R"({"box": 2, "due": 20250312, "answers": 4, "misses": 1})"},
        {"no due", R"({"box": 2, "answers": 4, "misses": 1})"},
        {"answers negative", R"({"box": 2, "due": "2025-03-12", "answers": -1, "misses": 1})"},
        {"answers minus zero", R"({"box": 2, "due": "2025-03-12", "answers": -0, "misses": 1})"},
        {"answers with a fraction", R"({"box": 2, "due": "2025-03-12", "answers": 1.5, "misses": 1})"},
        {"answers with an exponent", R"({"box": 2, "due": "2025-03-12", "answers": 1e1, "misses": 1})"},
        {"answers past 32 bits", R"({"box": 2, "due": "2025-03-12", "answers": 4294967296, "misses": 1})"},
        {"misses null", R"({"box": 2, "due": "2025-03-12", "answers": 4, "misses": null})"},
        {"no misses", R"({"box": 2, "due": "2025-03-12", "answers": 4})"},
        {"a number", "5"},
        {"a list", "[2, \"2025-03-12\", 4, 1]"},
        {"null", "null"},
        {"a later bad value wins over a good one", "{" + good + R"(, "box": 7})"},
        // The memory state: all four fields, valid, or none.
        {"stability alone", "{" + good + R"(, "stability": 2.5})"},
        {"no last_answer", "{" + state_without("last_answer") + "}"},
        {"no stability", "{" + state_without("stability") + "}"},
        {"stability 0", "{" + state_without("stability") + R"(, "stability": 0})"},
        {"stability below 0.001", "{" + state_without("stability") + R"(, "stability": 0.0009})"},
        {"stability above 36500", "{" + state_without("stability") + R"(, "stability": 36500.1})"},
        {"stability beyond a double", "{" + state_without("stability") + R"(, "stability": 1e400})"},
        {"stability as a string", "{" + state_without("stability") + R"(, "stability": "2.5"})"},
        {"difficulty below 1", "{" + state_without("difficulty") + R"(, "difficulty": 0.999})"},
        {"difficulty above 10", "{" + state_without("difficulty") + R"(, "difficulty": 10.001})"},
        {"difficulty null", "{" + state_without("difficulty") + R"(, "difficulty": null})"},
        {"last_review not a date", "{" + state_without("last_review") + R"(, "last_review": "2025-02-30"})"},
        {"last_answer unknown", "{" + state_without("last_answer") + R"(, "last_answer": "know"})"},
        {"last_answer as a number", "{" + state_without("last_answer") + R"(, "last_answer": 1})"},
        {"state without due", R"({"stability": 2.5, "difficulty": 5, "last_review": "2025-03-10",)"
                              R"( "last_answer": "know_it", "answers": 4, "misses": 1})"},
    };
    const CardProgress kept = boxed(3, sys_days{2025y / March / 1}, 9, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The broken direction sits beside an unknown member, a healthy direction and a second
        // card, so the checks can see that the damage stays within it.
        const std::string text = R"({"Hola": {"spanish_to_english": )" + c.direction + R"(, "x": 1,)" +
                                 R"( "english_to_spanish": {"box": 3, "due": "2025-03-01", "answers": 9,)" +
                                 R"( "misses": 0}}, "Adios": {"spanish_to_english": {)" + good + "}}}";
        const auto progress = parse_progress(text);
        ASSERT_TRUE(progress.has_value());
        // A null result makes the card new again in this direction, while the text as a whole
        // still parses.
        EXPECT_EQ(progress->find("Hola", s2e), nullptr);
        ASSERT_NE(progress->find("Hola", e2s), nullptr);
        EXPECT_EQ(*progress->find("Hola", e2s), kept);
        // The list of kept members holds just "x". A broken known direction must not be kept as if
        // it were unknown, or it would be written out again next to a new record.
        EXPECT_EQ(progress->entries.at("Hola").kept, (Progress::KeptMembers{{"x", "1"}}));
        ASSERT_NE(progress->find("Adios", s2e), nullptr);
        EXPECT_EQ(*progress->find("Adios", s2e), boxed(2, sys_days{2025y / March / 12}, 4, 1));
        const std::string written = progress_text(*progress);
        EXPECT_EQ(written.find("spanish_to_english"), written.rfind("spanish_to_english"))
            << "only Adios's: the broken direction is not written back";
    }
}

// An older file's box becomes the stability of the wait that brought the card into it and the difficulty of a first
// Good, D0(3) = 2.11810; its due day, counts and first day stay, and it comes back in that box for an older reader.
TEST(ProgressFromBoxes, EachBoxBecomesAMemoryStateAndNothingIsLost) {
    const sys_days due{2025y / March / 12};
    struct Case {
        int box;
        std::uint32_t misses;
        double stability;
        Answer last;
        StudyDay last_review;
    };
    // The waits of the boxes are 1, 2, 4, 7 and 14 days. Each becomes the stability, and the last
    // review is the due day less that wait: box 4, due 12 March, was last reviewed on 5 March. In
    // box 1 the misses decide: with any, the last answer was "Not yet" and the review falls on the
    // due day itself.
    const Case cases[] = {
        {1, 0, 1, Answer::know_it, due - days{1}},  // a new card known: a first box without a miss
        {1, 3, 1, Answer::not_yet, due},            // "Not yet" leaves a card due the day it was given
        {2, 1, 2, Answer::know_it, due - days{2}},  {3, 0, 4, Answer::know_it, due - days{4}},
        {4, 2, 7, Answer::know_it, due - days{7}},  {5, 9, 14, Answer::know_it, due - days{14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string text = R"({"Hola": {"spanish_to_english": {"box": )" + std::to_string(c.box) +
                                 R"(, "due": "2025-03-12", "answers": 20, "misses": )" + std::to_string(c.misses) +
                                 R"(, "introduced": "2025-01-05"}}})";
        const auto progress = parse_progress(text);
        ASSERT_TRUE(progress.has_value());
        const CardProgress* read = progress->find("Hola", s2e);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(*read, record({c.stability, 2.118103970459015}, c.last_review, c.last, due, 20, c.misses,
                                sys_days{2025y / January / 5}));
        // The way back must land in the same box, so each stability has to lie at or above its own
        // box's limit and below the next one.
        EXPECT_EQ(box_of(*read), c.box);
        // This second reading takes the memory state that was just written and no longer converts
        // the box, and it must give an equal record.
        EXPECT_EQ(parse_progress(progress_text(*progress)), progress);
    }
}

TEST(ProgressFromBoxes, TheBoxWrittenForOlderVersionsFollowsTheStability) {
    // A box is reached at its wait and not before: 3.99 is still box 2 and 4 is box 3; 13.9 is box
    // 4 and 14 is box 5. After "Not yet" the box is 1 even at a stability of 50.
    const struct {
        double stability;
        Answer last;
        int box;
    } cases[] = {
        {0.25, Answer::know_it, 1}, {1.99, Answer::know_it, 1}, {2.3065, Answer::know_it, 2},
        {3.99, Answer::know_it, 2}, {4, Answer::know_it, 3},    {13.9, Answer::know_it, 4},
        {14, Answer::know_it, 5},   {674.96, Answer::know_it, 5}, {50, Answer::not_yet, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box_of(record({c.stability, 5}, today, c.last, today, 1, 0)), c.box) << c.stability;
    }
}

TEST(ParseProgress, TheMemoryStateReadsToItsBoundsAndABoxBesideItIsNotRead) {
    // What both forms share: the due day and the counts are needed with a memory state as well as
    // with a box.
    const std::string counts = R"("due": "2025-03-12", "answers": 4, "misses": 1)";
    const sys_days due{2025y / March / 12}, reviewed{2025y / March / 1};
    // The bounds themselves are valid: stability from 0.001 to 36500 and difficulty from 1 to 10.
    // Unlike the counts, these two may have an exponent. Box 9 would break a direction of the
    // older form, but with a complete state beside it the box is passed over.
    const struct {
        const char* name;
        std::string state;
        CardProgress expected;
    } cases[] = {
        {"the least", R"("stability": 0.001, "difficulty": 1, "last_review": "2025-03-01", "last_answer": "not_yet")",
         record({0.001, 1}, reviewed, Answer::not_yet, due, 4, 1)},
        {"the most", R"("stability": 36500, "difficulty": 10.0, "last_review": "2025-03-01", "last_answer": "know_it")",
         record({36500, 10}, reviewed, Answer::know_it, due, 4, 1)},
        {"an exponent", R"("stability": 2.5E1, "difficulty": 5e0, "last_review": "2025-03-01", "last_answer": "know_it")",
         record({25, 5}, reviewed, Answer::know_it, due, 4, 1)},
        {"a box that is no box", R"("box": 9, "stability": 3, "difficulty": 5, "last_review": "2025-03-01",)"
                                 R"( "last_answer": "know_it")",
         record({3, 5}, reviewed, Answer::know_it, due, 4, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto progress = parse_progress(R"({"Hola": {"spanish_to_english": {)" + c.state + ", " + counts + "}}}");
        ASSERT_TRUE(progress.has_value());
        ASSERT_NE(progress->find("Hola", s2e), nullptr);
        EXPECT_EQ(*progress->find("Hola", s2e), c.expected);
        // Index 0 holds the unknown members of the Spanish to English direction. A box kept there
        // would be written a second time beside the one worked out from the stability.
        EXPECT_TRUE(progress->entries.at("Hola").kept_fields[0].empty()) << "the box is written anew, not kept";
    }
}

TEST(ParseProgress, AnIntroducedDayThatIsNotADateIsUnknown) {
    // The first day is optional, so a bad one costs just itself, where a bad due day would cost
    // the whole direction. 2025-02-29 fails because 2025 is not a leap year.
    const char* values[] = {R"("yesterday")", "20250301", "null", R"("2025-02-29")", "[]"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const std::string text = std::string(R"({"Hola": {"spanish_to_english": {"box": 2, "due": "2025-03-12",)") +
                                 R"( "answers": 4, "misses": 1, "introduced": )" + value + "}}}";
        const auto progress = parse_progress(text);
        ASSERT_TRUE(progress.has_value());
        ASSERT_NE(progress->find("Hola", s2e), nullptr) << "the entry is kept";
        // boxed() without a last argument has no first day, so equality also shows that the bad
        // value was read as unknown.
        EXPECT_EQ(*progress->find("Hola", s2e), boxed(2, sys_days{2025y / March / 12}, 4, 1));
    }
}

TEST(ParseProgress, OfAKeyGivenTwiceTheLaterValueWins) {
    // Repeats are placed at each level: a whole card, known and unknown fields within a direction,
    // and an unknown member of a card. The later value replaces the earlier one and is not merged
    // with it, so the second "Hola" brings its one direction and drops the other.
    const auto progress = parse_progress(
        R"({"Hola": {"spanish_to_english": {"box": 5, "due": "2025-03-12", "answers": 4, "misses": 1}},)"
        R"( "Adios": {"spanish_to_english": {"box": 1, "box": 2, "due": "2025-01-01", "due": "2025-03-12",)"
        R"( "answers": 4, "misses": 1, "x": 1, "x": [2]}, "y": "a", "y": "b"},)"
        R"( "Hola": {"english_to_spanish": {"box": 1, "due": "2025-03-12", "answers": 4, "misses": 1}},)"
        R"( "Gone": {"x": 1}, "Gone": {}})");
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->find("Hola", s2e), nullptr) << "the later value of the card replaces the earlier";
    EXPECT_NE(progress->find("Hola", e2s), nullptr);
    EXPECT_EQ(*progress->find("Adios", s2e), boxed(2, sys_days{2025y / March / 12}, 4, 1));
    const Progress::Entry& adios = progress->entries.at("Adios");
    // Kept values are held as JSON text, so the string has its own quotes, and the list below is
    // already laid out over lines, as if it stood alone.
    EXPECT_EQ(adios.kept, (Progress::KeptMembers{{"y", "\"b\""}}));
    EXPECT_EQ(adios.kept_fields[0], (Progress::KeptMembers{{"x", "[\n  2\n]"}}));
    EXPECT_EQ(progress->entries.count("Gone"), 0u) << "a card left with nothing is not written";
}

TEST(ParseProgress, AnythingElseThatBreaksTheFormatGivesNothing) {
    const std::string valid = R"({"Hola": {"spanish_to_english": {"box": 2, "due": "2025-03-12", "answers": 4,)"
                              R"( "misses": 1}}})";
    // The base text must read first; otherwise the cases made from it could fail for a reason they
    // do not mean to test.
    ASSERT_TRUE(parse_progress(valid).has_value());
    // Space around the object is allowed, and an empty object is an empty record, not an error.
    ASSERT_EQ(parse_progress(" {} "), Progress{});
    // A card whose value is not an object spoils the whole file, unlike a broken direction inside
    // a card. The byte order mark, the trailing comma, the zero byte and the missing last brace
    // each spoil a valid text. In the last case 0xC3 opens a two-byte character and 0x28 cannot
    // continue it, so the text is not UTF-8.
    const std::string cases[] = {
        "",
        "[]",
        "null",
        R"("Hola")",
        R"({"Hola": 5})",
        R"({"Hola": "spanish_to_english"})",
        R"({"Hola": [{"box": 1}]})",
        R"({"Hola": null})",
        "\xEF\xBB\xBF" + valid,
        valid + ",",
        valid + std::string(1, '\0'),
        valid.substr(0, valid.size() - 1),
        R"({"Hola": {"note": ")" "\xC3\x28" R"("}})",
    };
    // Checks for no value at all, which differs from an empty Progress: a caller has to tell a
    // damaged file from a new one.
    for (const std::string& text : cases) EXPECT_EQ(parse_progress(text), std::nullopt) << text;
}

TEST(ProgressText, ReadsBackTheSameRecord) {
    Progress with_kept = *parse_progress(file_with_unknowns);
    Progress big;
    for (int i = 0; i < 50; ++i) {
        // Stabilities and difficulties with long fractions, as FSRS leaves them.
        const fsrs::MemoryState memory{0.001 + i * 7.123456789012345, 1.0 + (i % 10) * 0.987654321};
        // The remainders by 2, 4 and 3 mix the directions, last answers and known first days, so
        // many combinations occur in one record.
        big.record("card " + std::to_string(i), i % 2 ? s2e : e2s,
                   record(memory, today - days{i}, i % 4 ? Answer::know_it : Answer::not_yet, today + days{i},
                          static_cast<std::uint32_t>(i), 0, i % 3 ? std::optional(today) : std::nullopt));
    }
    // The largest and the smallest values that the reader takes, with the first and last years
    // that four digits can write.
    big.record("max", s2e, record({36500, 10}, sys_days{9999y / December / 31}, Answer::know_it,
                                  sys_days{9999y / December / 31}, UINT32_MAX, UINT32_MAX, today));
    big.record("min", s2e, record({0.001, 1}, sys_days{0y / January / 1}, Answer::not_yet, sys_days{0y / January / 1},
                                  0, 0));
    for (const Progress& progress : {Progress{}, sample_progress(), with_kept, big}) {
        const std::string text = progress_text(progress);
        // Equality is exact for the doubles too, so the text must hold enough digits to give back
        // the same value.
        EXPECT_EQ(parse_progress(text), progress) << text;
    }
}

// The store

TEST(ProgressStore, LivesBesideTheNotes) {
    EXPECT_EQ(progress_path(fs::path("/opt/tavorin")), fs::path("/opt/tavorin/progress.json"));
    // Without a folder there is no path, and the store below must then work without a file.
    EXPECT_EQ(progress_path(std::nullopt), std::nullopt);

    int calls = 0;
    // The comma expression counts the call and then reports success, so a save that returns false
    // cannot owe it to the writer.
    ProgressStore store(std::nullopt, [&](const fs::path&, std::string_view) { return ++calls, true; });
    const ProgressStore::Loaded loaded = store.load();
    EXPECT_EQ(loaded.progress, Progress{});
    EXPECT_FALSE(loaded.damaged);
    // Nothing was stored, so the answer is false although no write was tried; the count of 0
    // proves the latter.
    EXPECT_FALSE(store.save(sample_progress()));
    EXPECT_EQ(calls, 0);
}

TEST(ProgressStore, AMissingFileIsAnEmptyRecordWrittenOnlyAtTheFirstSave) {
    TempDir dir;
    ProgressStore store(dir.path());
    const ProgressStore::Loaded loaded = store.load();
    EXPECT_EQ(loaded.progress, Progress{});
    EXPECT_FALSE(loaded.damaged);
    // Loading must leave the folder untouched: a file appears with the first save.
    EXPECT_TRUE(folder_names(dir.path()).empty());

    ASSERT_TRUE(store.save(sample_progress()));
    EXPECT_EQ(file_bytes(dir / "progress.json"), sample_text);
    // The folder holds the one file, so the write leaves no temporary file behind, and no backup
    // is made where nothing was damaged.
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"progress.json"});

    // A second store starts without the first one's memory, so what it returns must come from the
    // file.
    const ProgressStore::Loaded again = ProgressStore(dir.path()).load();
    EXPECT_EQ(again.progress, sample_progress());
    EXPECT_FALSE(again.damaged);
}

TEST(ProgressStore, ADamagedFileIsCopiedBesideAndReported) {
    // Four kinds of damage: broken JSON, valid JSON of the wrong shape, bytes that are not UTF-8,
    // and no bytes at all. An empty file counts as damaged, while a missing one is just an empty
    // record.
    const std::string cases[] = {
        "{\"Hola\": {\"spanish_to_english\": {\"box\": 2,}}}",
        R"({"Hola": 3})",
        "\xFF",
        "",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        TempDir dir;
        put_file(dir / "progress.json", bad);
        ProgressStore store(dir.path());
        const ProgressStore::Loaded loaded = store.load();
        EXPECT_EQ(loaded.progress, Progress{});
        EXPECT_TRUE(loaded.damaged);
        // The copy is compared byte by byte, since it is what remains of the user's record after
        // the next save.
        EXPECT_EQ(file_bytes(dir / "progress.json.bak"), bad);
        EXPECT_EQ(file_bytes(dir / "progress.json"), bad) << "reading changes nothing else";

        ASSERT_TRUE(store.save(sample_progress()));
        EXPECT_EQ(file_bytes(dir / "progress.json"), sample_text);
        // The save replaces the main file alone. If it made the copy anew, the damaged text would
        // be lost at this point.
        EXPECT_EQ(file_bytes(dir / "progress.json.bak"), bad);
    }
}

TEST(ProgressStore, AnUnreadableFileIsDamagedWithNothingToCopy) {
    TempDir dir;
    // A folder under the file's name cannot be read as a file, whoever runs the test; taking away
    // read permission would not stop an administrator.
    fs::create_directory(dir / "progress.json");
    ProgressStore store(dir.path());
    EXPECT_TRUE(store.load().damaged);
    // No text was read, so no backup may appear: an empty one would look like a copy of the file.
    EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"progress.json"});
}

TEST(ProgressStore, ACopyThatFailedIsMadeBeforeTheFirstSaveOrNothingIsReplaced) {
    TempDir dir;
    put_file(dir / "progress.json", "damaged");
    bool backups_fail = true;
    // Refuses just the backup: the path "progress.json.bak" has the extension ".bak", and the &&
    // then skips the write. The main file could be written throughout, so if it stays unchanged,
    // that is the store's decision.
    ProgressStore store(dir.path(), [&](const fs::path& path, std::string_view text) {
        return !(backups_fail && path.extension() == ".bak") && write_file_atomic(path, text);
    });
    EXPECT_TRUE(store.load().damaged);
    EXPECT_FALSE(dir.exists("progress.json.bak"));

    // The store remembers that the copy is still owed. It must not replace the damaged file first,
    // as that would destroy the text the copy is for.
    EXPECT_FALSE(store.save(sample_progress()));
    EXPECT_EQ(file_bytes(dir / "progress.json"), "damaged");

    backups_fail = false;
    // The same store tries again: the copy is made first and then the new file, so both are there
    // afterwards.
    ASSERT_TRUE(store.save(sample_progress()));
    EXPECT_EQ(file_bytes(dir / "progress.json.bak"), "damaged");
    EXPECT_EQ(file_bytes(dir / "progress.json"), sample_text);
}

TEST(ProgressStore, AFailedWriteKeepsThePreviousFileWhole) {
    Progress previous;
    previous.record("Hola", s2e, card(2, today));
    Progress next = sample_progress();
    // Makes the new text far longer than the old one and different from it, so even a partly
    // written file would show in the comparison.
    for (int i = 0; i < 100; ++i) next.record("more " + std::to_string(i), e2s, card(1, today));

    for (const auto& c : testing::failing_writers()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put_file(dir / "progress.json", progress_text(previous));
        ProgressStore store(dir.path(), c.writer);
        // Loading first makes the store start from a healthy file, so no backup plays a part in
        // the save that follows.
        ASSERT_EQ(store.load().progress, previous);

        EXPECT_FALSE(store.save(next));
        EXPECT_EQ(file_bytes(dir / "progress.json"), progress_text(previous));
        // The failed attempt must also clear away whatever it wrote under another name.
        EXPECT_EQ(folder_names(dir.path()), std::set<std::string>{"progress.json"});
    }
}

TEST(PracticeDirectionText, NamesBothDirectionsExactly) {
    // These names are keys in progress.json. With another spelling, existing entries would be read
    // as unknown members, and their cards would be new again.
    EXPECT_EQ(practice_direction_text(s2e), "spanish_to_english");
    EXPECT_EQ(practice_direction_text(e2s), "english_to_spanish");
    EXPECT_EQ(parse_practice_direction("spanish_to_english"), s2e);
    EXPECT_EQ(parse_practice_direction("english_to_spanish"), e2s);
    // The match is exact: a capital letter, a space at the end or a short form is refused, and so
    // is a direction that is well formed but not one of the two.
    for (const char* text : {"", "Spanish_to_english", "spanish_to_english ", "es_en", "german_to_spanish"}) {
        EXPECT_EQ(parse_practice_direction(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tavorin
