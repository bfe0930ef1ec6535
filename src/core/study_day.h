#pragma once
// Study days: a calendar day of the local clock that starts at 04:00, so studying past midnight still counts
// for the evening before. Apart from core/practice.h so that the system interface (core/os_files.h) can name
// the local time without the rest of practice.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tavorin {

// A study day: a date, never a time.
using StudyDay = std::chrono::sys_days;

// A moment of the local clock, as the system tells it.
struct LocalTime {
    int year = 1970;
    unsigned month = 1;  // 1..12
    unsigned day = 1;    // 1..31
    unsigned hour = 0;   // 0..23

    bool operator==(const LocalTime&) const = default;
};

// The day a moment belongs to: before 04:00 it still counts for the evening before.
StudyDay study_day(const LocalTime& time);
// The study day of this moment on the system's local clock; the UTC day when the system cannot tell the local
// time.
StudyDay study_day_now(std::chrono::system_clock::time_point now);
// The date of this moment on the system's local clock (the UTC date when the system cannot tell), whatever the
// hour: before 04:00 it is the day after the study day.
StudyDay calendar_day_now(std::chrono::system_clock::time_point now);
// "YYYY-MM-DD".
std::string day_text(StudyDay day);
// Exactly "YYYY-MM-DD" naming a real date; nothing otherwise.
std::optional<StudyDay> parse_day(std::string_view text);

}  // namespace tavorin
