#pragma once
// The model's own reading of the values the files share (whole numbers, dates), spelled out here rather than taken
// from the code under test.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/study_day.h"
#include "json_model.h"

namespace fuzz {

// A number of digits only (no sign, fraction or exponent) below 10^19.
inline std::optional<std::uint64_t> digits_only(const Value& value) {
    if (value.kind != Value::Kind::number || value.text.empty() || value.text.size() > 19) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : value.text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return number;
}

// The same within 32 bits.
inline std::optional<std::uint32_t> count_of(const Value& value) {
    const auto number = digits_only(value);
    if (!number || *number > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

// "YYYY-MM-DD" of the Gregorian calendar.
inline std::optional<tavorin::StudyDay> day_of(const Value& value) {
    const std::string& t = value.text;
    if (value.kind != Value::Kind::string || t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    int parts[3] = {};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (std::size_t p = 0; p < 3; ++p) {
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (t[i] - '0');
        }
    }
    const auto [y, m, d] = parts;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    constexpr int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > month_days[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
    using namespace std::chrono;
    return sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
}

}  // namespace fuzz
