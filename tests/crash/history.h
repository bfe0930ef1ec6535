#pragma once
// The answers both history crash-test programs agree on: answer g is a pure function of g.
#include <chrono>
#include <cstdint>
#include <string>

#include "core/history.h"

namespace tavorin::crash {

// Every fourth answer's card text runs over a few pages (kilobytes), so that a kill often lands inside the write of a
// line and tears it; the others are as short as a real card's.
inline HistoryEntry answer_of(std::uint64_t generation) {
    HistoryEntry entry;
    entry.utc_seconds = 1799144130 + static_cast<std::int64_t>(generation) * 7;
    entry.day = StudyDay{std::chrono::days{20823 + static_cast<int>(generation / 1000)}};
    entry.spanish = "Tarjeta " + std::to_string(generation) + " \xC2\xBF\"Qu\xC3\xA9\"? \\ \xF0\x9F\x98\x80";
    if (generation % 4 == 0) entry.spanish.append(8'000 + generation % 4'096, static_cast<char>('a' + generation % 26));
    entry.direction = generation % 2 ? PracticeDirection::spanish_to_english : PracticeDirection::english_to_spanish;
    entry.answer = generation % 5 ? Answer::know_it : Answer::not_yet;
    entry.interval_days = static_cast<std::uint32_t>(generation % 40);
    return entry;
}

}  // namespace tavorin::crash
