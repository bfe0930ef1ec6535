#pragma once
// What the Progress view says in words: its counts, a calendar day's answers, retention and the bands' edges.
#include <cstddef>
#include <string>

#include "core/labels.h"
#include "core/progress_summary.h"

namespace tavorin {

// "12 answers", "1 answer".
std::string answers_text(const Labels& labels, std::size_t count);
// "Today: 12 answers".
std::string answers_today_text(const Labels& labels, std::size_t count);
// "5 days in a row", "1 day in a row".
std::string streak_text(const Labels& labels, std::size_t days);
// "2027-01-05: 3 answers": a square of the calendar.
std::string day_answers_text(const Labels& labels, StudyDay day, std::size_t count);
// "Retention, last 30 days: 87 % (aim: 90 %)", or that there were no answers to cards that were due.
std::string retention_text(const Labels& labels, const Retention& retention);
// The shares of the typed answers exact and right but for the accents; nothing while none was typed.
std::string typed_share_text(const Labels& labels, const TypedAnswers& typed);
// A stability band by its edges, the same in both languages: "< 3 d", "3–7 d", ..., "90+ d".
std::string band_text(std::size_t band);

}  // namespace tavorin
