/*
 * Maps moments to dates and dates to text and back. The system's local time is asked for first,
 * with UTC as the fallback, and only the study day then applies the early-morning shift.
 */
#include "core/study_day.h"

#include <cstdio>

#include "core/os_files.h"

namespace tavorin {

namespace {

using namespace std::chrono;

constexpr unsigned first_hour_of_the_day = 4;

// The digits of text[from, from + count) as a number; nothing when any is not a digit.
std::optional<unsigned> digits(std::string_view text, std::size_t from, std::size_t count) {
    // The caller checks the length first, as substr would silently shorten a range past the end.
    unsigned value = 0;
    for (const char c : text.substr(from, count)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

LocalTime utc_time(system_clock::time_point now) {
    // floor rounds down even before 1970, which keeps the hour within 0 to 23.
    const sys_days day = floor<days>(now);
    const year_month_day date{day};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
            static_cast<unsigned>(floor<hours>(now - day).count())};
}

}  // namespace

StudyDay study_day(const LocalTime& time) {
    const StudyDay date{year{time.year} / month{time.month} / day{time.day}};
    // Subtracting from a day count crosses months and years: hour 3 on the first of a month gives
    // the last day of the month before.
    return time.hour < first_hour_of_the_day ? date - days{1} : date;
}

StudyDay calendar_day_now(system_clock::time_point now) {
    const LocalTime time = os::local_time(now).value_or(utc_time(now));
    return StudyDay{year{time.year} / month{time.month} / day{time.day}};
}

StudyDay study_day_now(system_clock::time_point now) {
    return study_day(os::local_time(now).value_or(utc_time(now)));
}

std::string day_text(StudyDay day) {
    // Years 0 to 9999 take four digits, so parse_day can read the text back.
    const year_month_day date{day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<StudyDay> parse_day(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = digits(text, 0, 4);
    const auto m = digits(text, 5, 2);
    const auto d = digits(text, 8, 2);
    if (!y || !m || !d) return std::nullopt;
    const year_month_day date{year{static_cast<int>(*y)}, month{*m}, day{*d}};
    // Must come before the conversion, which would turn 30 February into a day in March.
    if (!date.ok()) return std::nullopt;
    return StudyDay{date};
}

}  // namespace tavorin
