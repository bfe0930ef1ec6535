// FSRS-6 against sequences worked out by hand from its published formulas and default weights. Figures in the
// comments are rounded; the checks allow for that.
#include "core/fsrs.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "core/practice.h"
#include "support/time_zone.h"

namespace tavorin {
namespace {

using namespace std::chrono;
using fsrs::Grade;
using fsrs::MemoryState;

// Shared by the hand arithmetic below:
//   factor = 0.9^(−1/w20) − 1 = 0.9^(−6.48508) − 1 = 1.98035 − 1 = 0.98035
//   D0(1) = w4 − e^0 + 1 = 6.4133;  D0(3) = 7.4133 − e^(2·0.8334) = 7.4133 − 5.29520 = 2.11810
//   D0(4) = 7.4133 − e^(3·0.8334) = 7.4133 − 12.18493 = −4.77163 (the mean-reversion target, unclamped)
//   e^w8 = e^1.8722 = 6.50259;  e^(w17·w18) = e^(0.5425·0.0912) = 1.05072
constexpr double d0_good = 2.11810;

TEST(Fsrs, TheCurveFallsToNinetyPercentAfterOneStability) {
    for (const double stability : {0.212, 2.3065, 100.0, 36500.0}) {
        EXPECT_NEAR(fsrs::retrievability(0, stability), 1.0, 1e-12);
        EXPECT_NEAR(fsrs::retrievability(stability, stability), 0.9, 1e-12);
    }
    // (1 + 0.98035·2/2.3065)^−0.1542 = 1.85007^−0.1542 = 0.90949
    EXPECT_NEAR(fsrs::retrievability(2, 2.3065), 0.90949, 1e-5);
    EXPECT_NEAR(fsrs::retrievability(-5, 2.3065), 1.0, 1e-12) << "a clock set back is no time at all";
}

TEST(Fsrs, IntervalsAreWholeDaysFromOneToAYear) {
    // At 90 % desired retention the interval is the stability itself: S/factor·(0.9^(−1/w20) − 1) = S.
    const struct {
        double stability;
        int days;
    } cases[] = {
        {0.001, 1}, {0.212, 1}, {1.49, 1},    {1.5, 2},       {2.3065, 2},    {10.9643, 11},
        {364.4, 364}, {364.6, 365}, {674.96, 365}, {36500.0, 365}, {std::nan(""), 365},
    };
    for (const auto& c : cases) EXPECT_EQ(fsrs::interval_days(c.stability), c.days) << c.stability;
}

TEST(Fsrs, FirstAnswers) {
    // Again: S0(1) = w0 = 0.212, D0(1) = 6.4133. Good: S0(3) = w2 = 2.3065, D0(3) = 2.11810: back in 2 days.
    EXPECT_EQ(fsrs::first_state(Grade::again), (MemoryState{0.212, 6.4133}));
    EXPECT_DOUBLE_EQ(fsrs::first_state(Grade::good).stability, 2.3065);
    EXPECT_NEAR(fsrs::first_state(Grade::good).difficulty, d0_good, 1e-5);
    EXPECT_EQ(fsrs::interval_days(fsrs::first_state(Grade::good).stability), 2);
}

TEST(Fsrs, SequencesWorkedOutByHand) {
    struct Case {
        const char* name;
        MemoryState before;
        Grade grade;
        int elapsed;
        MemoryState after;
        int interval;
    };
    const Case cases[] = {
        // R = 0.90949 (above). Recall: S·(1 + e^w8·(11−D)·S^−w9·(e^(w10·(1−R)) − 1))
        //   = 2.3065·(1 + 6.50259·8.88190·2.3065^−0.1666·(e^(0.796·0.09051) − 1))
        //   = 2.3065·(1 + 6.50259·8.88190·0.87003·0.07470) = 2.3065·4.75367 = 10.9643.
        // Difficulty, Good: ΔD = −w6·0 = 0, then w7·D0(4) + (1−w7)·D = −0.00477 + 0.999·2.11810 = 2.11121.
        {"Good on the due day", {2.3065, d0_good}, Grade::good, 2, {10.9643, 2.11121}, 11},
        // R = (1 + 0.98035·100/2.3065)^−0.1542 = 43.5036^−0.1542 = 0.55891; e^(0.796·0.44109) − 1 = 0.42064;
        // S = 2.3065·(1 + 6.50259·8.88190·0.87003·0.42064) = 2.3065·22.1368 = 51.058.
        {"Good after a long gap", {2.3065, d0_good}, Grade::good, 100, {51.058, 2.11121}, 51},
        // R = 0.9. Forget: w11·D^−w12·((S+1)^w13 − 1)·e^(w14·(1−R)) = 1.4835·5^−0.0614·(101^0.2629 − 1)·e^0.16483
        //   = 1.4835·0.90591·2.36462·1.17919 = 3.7473, below the cap S/e^(w17·w18) = 100/1.05072 = 95.17.
        // Difficulty, Again: ΔD = −w6·(1−3) = 6.0388, damped: 5 + 6.0388·(10−5)/9 = 8.35489;
        //   −0.00477 + 0.999·8.35489 = 8.34176.
        {"Again on a long-interval card", {100.0, 5.0}, Grade::again, 100, {3.7473, 8.34176}, 4},
        // R = (1 + 0.98035·365/0.212)^−0.1542 = 1688.86^−0.1542 = 0.31791; forget:
        //   1.4835·6.4133^−0.0614·(1.212^0.2629 − 1)·e^(1.6483·0.68209) = 1.4835·0.89217·0.05185·3.07802 = 0.21122,
        //   above the cap 0.212/1.05072 = 0.20177, which it takes.
        // Difficulty: 6.4133 + 6.0388·3.5867/9 = 8.81990; −0.00477 + 0.999·8.81990 = 8.80630.
        {"Again capped: never more than a same-day return", {0.212, 6.4133}, Grade::again, 365, {0.20177, 8.80630},
         1},
        // Same day: S·e^(w17·(G−3+w18))·S^−w19 = 0.212·e^(0.5425·0.0912)·0.212^−0.0658 = 0.212·1.05072·1.10746
        //   = 0.24669: back tomorrow, sooner than the 2 days of a Good at first sight.
        // Difficulty: −0.00477 + 0.999·6.4133 = 6.40212.
        {"Good the same day after Again", {0.212, 6.4133}, Grade::good, 0, {0.24669, 6.40212}, 1},
        // 2.3065·e^(0.5425·(−2 + 0.0912))·2.3065^−0.0658 = 2.3065·0.35504·0.94649 = 0.77508.
        // Difficulty: 2.11810 + 6.0388·7.88190/9 = 7.40668; −0.00477 + 0.999·7.40668 = 7.39450.
        {"Again the same day after Good", {2.3065, d0_good}, Grade::again, 0, {0.77508, 7.39450}, 1},
        // 2.3065·1.05072·2.3065^−0.0658 = 2.3065·1.05072·0.94649 = 2.3065·0.99450: a Good never lowers S, so
        // 2.3065 stays.
        {"Good the same day after Good", {2.3065, d0_good}, Grade::good, 0, {2.3065, 2.11121}, 2},
        // A clock set back three days counts as the same day: as the row before.
        {"a clock set back", {2.3065, d0_good}, Grade::again, -3, {0.77508, 7.39450}, 1},
        // R = 0.9: 300·(1 + 6.50259·6·300^−0.1666·(e^0.0796 − 1)) = 300·(1 + 6.50259·6·0.38664·0.08285) = 674.96,
        // scheduled a year ahead at most. Difficulty: −0.00477 + 0.999·5 = 4.99023.
        {"Good beyond a year", {300.0, 5.0}, Grade::good, 300, {674.96, 4.99023}, 365},
        // Same day: 10·0.35504·10^−0.0658 = 10·0.35504·0.85941 = 3.0513. Damping: 10 + 6.0388·0/9 = 10, then
        // −0.00477 + 0.999·10 = 9.98523; never above 10.
        {"Again at the hardest", {10.0, 10.0}, Grade::again, 0, {3.0513, 9.98523}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryState after = fsrs::next_state(c.before, c.grade, c.elapsed);
        EXPECT_NEAR(after.stability, c.after.stability, c.after.stability * 2e-4);
        EXPECT_NEAR(after.difficulty, c.after.difficulty, 2e-4);
        EXPECT_EQ(fsrs::interval_days(after.stability), c.interval);
    }
}

TEST(Fsrs, GoodOnEveryDueDayFollowsThePublishedSequence) {
    // 2, 11, 46, 163, 498 days as FSRS-6 publishes it for these weights; the fifth is held to a year.
    const int expected[] = {2, 11, 46, 163, 365};
    MemoryState state = fsrs::first_state(Grade::good);
    int interval = fsrs::interval_days(state.stability);
    EXPECT_EQ(interval, expected[0]);
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        state = fsrs::next_state(state, Grade::good, interval);
        interval = fsrs::interval_days(state.stability);
        EXPECT_EQ(interval, expected[i]) << i;
    }
    EXPECT_NEAR(state.stability, 497.45, 0.01);
}

// Answers are counted in study days, which are dates: a day of 23 or 25 hours at a clock change is one day like
// any other, and the record is the same as on ordinary dates.
TEST(Fsrs, DaylightSavingCannotShiftTheDays) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Madrid")) GTEST_SKIP() << "no time zone data";
    const testing::TimeZone madrid(":Europe/Madrid");
    struct Case {
        const char* name;
        sys_seconds first, second;  // UTC moments of two answers
        int days;                   // study days between them
    };
    const Case cases[] = {
        // 04:30 CET on 30 March, then 03:30 CEST on 1 April (still the 31st's study day): 46 hours, one day.
        {"spring, across the short night", sys_days{2024y / March / 30} + 3h + 30min,
         sys_days{2024y / April / 1} + 1h + 30min, 1},
        // 04:00 CEST on 26 October, then 03:59 CET on 28 October: 48 hours and 59 minutes, one day.
        {"autumn, across the long night", sys_days{2024y / October / 26} + 2h, sys_days{2024y / October / 28} + 2h + 59min,
         1},
        // 23:00 on each side of the spring change: 23 hours, one day.
        {"spring, the short day itself", sys_days{2024y / March / 30} + 22h, sys_days{2024y / March / 31} + 21h, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StudyDay first = study_day_now(c.first);
        const StudyDay second = study_day_now(c.second);
        EXPECT_EQ((second - first).count(), c.days);
        const CardProgress answered = answer_card(std::nullopt, Answer::know_it, first);
        const CardProgress again = answer_card(answered, Answer::know_it, second);
        const StudyDay plain = sys_days{2024y / June / 10};
        const CardProgress plain_again =
            answer_card(answer_card(std::nullopt, Answer::know_it, plain), Answer::know_it, plain + days{c.days});
        EXPECT_EQ(again.memory, plain_again.memory);
        EXPECT_EQ(again.due - second, plain_again.due - (plain + days{c.days}));
    }
}

}  // namespace
}  // namespace tavorin
