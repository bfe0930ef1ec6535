// What the Progress view says, in both languages: counts with their one, a calendar day, retention and its
// rounding, the bands' edges from the scheduler's table.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/progress_text.h"

namespace tavorin {
namespace {

const Labels& english = labels_for(UILanguage::English);
const Labels& spanish = labels_for(UILanguage::Spanish);

TEST(ProgressText, CountsSayTheirOneApart) {
    // Only a count of 1 takes the singular; 0 goes with the plural in both languages. In Spanish
    // the adjective changes as well: "seguido" beside "seguidos".
    const struct {
        std::size_t count;
        const char* today_english;
        const char* today_spanish;
        const char* streak_english;
        const char* streak_spanish;
    } cases[] = {
        {0, "Today: 0 answers", "Hoy: 0 respuestas", "0 days in a row", "0 días seguidos"},
        {1, "Today: 1 answer", "Hoy: 1 respuesta", "1 day in a row", "1 día seguido"},
        {12, "Today: 12 answers", "Hoy: 12 respuestas", "12 days in a row", "12 días seguidos"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answers_today_text(english, c.count), c.today_english);
        EXPECT_EQ(answers_today_text(spanish, c.count), c.today_spanish);
        EXPECT_EQ(streak_text(english, c.count), c.streak_english);
        EXPECT_EQ(streak_text(spanish, c.count), c.streak_spanish);
    }
    const StudyDay day = std::chrono::sys_days(std::chrono::year{2027} / 1 / 5);
    // The date is written year first and padded with zeros in both languages; only the words after
    // it follow the labels.
    EXPECT_EQ(day_answers_text(english, day, 3), "2027-01-05: 3 answers");
    EXPECT_EQ(day_answers_text(spanish, day, 1), "2027-01-05: 1 respuesta");
}

TEST(ProgressText, RetentionIsRoundedToWholePerCentBesideTheAim) {
    // Each pair is the answers, then the known ones. Halves go up: 7 of 8 is 87.5 and gives 88,
    // 173 of 200 is 86.5 and gives 87, where rounding halves to the even number would give 86. No
    // answers at all have a text of their own, since 0 of 0 has no share; 0 of 3 is a real 0 %.
    const struct {
        Retention retention;
        const char* english;
        const char* spanish;
    } cases[] = {
        {{0, 0}, "Retention, last 30 days: no answers yet", "Retención, últimos 30 días: aún sin respuestas"},
        {{8, 7}, "Retention, last 30 days: 88 % (aim: 90 %)", "Retención, últimos 30 días: 88 % (objetivo: 90 %)"},
        {{200, 173}, "Retention, last 30 days: 87 % (aim: 90 %)", "Retención, últimos 30 días: 87 % (objetivo: 90 %)"},
        {{3, 0}, "Retention, last 30 days: 0 % (aim: 90 %)", "Retención, últimos 30 días: 0 % (objetivo: 90 %)"},
        {{3, 3}, "Retention, last 30 days: 100 % (aim: 90 %)", "Retención, últimos 30 días: 100 % (objetivo: 90 %)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(retention_text(english, c.retention), c.english);
        EXPECT_EQ(retention_text(spanish, c.retention), c.spanish);
    }
}

TEST(ProgressText, TypedAnswersAreSaidOnlyOnceThereAreSome) {
    EXPECT_EQ(typed_share_text(english, {}), "");
    // Both shares are of all 8 answers: 5 / 8 is 62.5 and rounds to 63, 2 / 8 is 25. The eighth
    // answer was neither, so the two need not add up to 100.
    const TypedAnswers typed{.answers = 8, .exact = 5, .accents = 2};
    EXPECT_EQ(typed_share_text(english, typed), "Typed answers, last 30 days: 63 % exact, 25 % right but for the accents");
    EXPECT_EQ(typed_share_text(spanish, typed),
              "Respuestas escritas, últimos 30 días: 63 % exactas, 25 % bien salvo los acentos");
}

TEST(ProgressText, BandsAreNamedByTheSchedulersEdges) {
    const char* names[] = {"< 3 d", "3\u20137 d", "7\u201321 d", "21\u201390 d", "90+ d"};
    // The loop below indexes the names by band, so a band added without a name must stop the build
    // before the array is read past its end.
    static_assert(std::size(names) == stability_band_count);
    for (std::size_t band = 0; band < stability_band_count; ++band) EXPECT_EQ(band_text(band), names[band]);
}

}  // namespace
}  // namespace tavorin
