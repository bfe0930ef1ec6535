// settings.json: the reader never crashes, takes exactly what the file rules allow, gives the defaults
// otherwise, and whatever it accepts is written back in a form that reads back the same.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/settings.h"
#include "fuzz_support.h"
#include "generate.h"
#include "json_model.h"

namespace {

using fuzz::check;
using fuzz::Value;
using tavorin::Settings;

using fuzz::Outcome;

// The settings start at their defaults, so optional keys that are absent keep them. When the
// interval does not fit a float, the flag is set and clamped_interval replaces the stored value in
// the comparison.
struct Judgement {
    Outcome outcome = Outcome::reject;
    Settings settings;
    bool interval_out_of_float_range = false;
    double clamped_interval = 0.0;
};

// The keys are the program's own (the unit tests hold their spelling); what the model judges is what each may hold.
constexpr auto& keys = tavorin::settings_key::required;
// Optional switches of the object form: on only when given as true; absent or any other value is off.
constexpr auto& switches = tavorin::switch_choices;
// Where a number beyond the float range ends up: the interval's range.
constexpr double interval_min = tavorin::interval_choice.min;
constexpr double interval_max = tavorin::interval_choice.max;

// The optional practice direction: English to Spanish only when given as exactly that text.
constexpr std::string_view direction_key = tavorin::settings_key::practice_direction;
// Anything unexpected falls back to Spanish to English instead of rejecting the file:
// "English_to_spanish" with a capital, null and 1 all do.
tavorin::PracticeDirection direction_of(const Value& value) {
    const bool other = value.kind == Value::Kind::string && value.text == "english_to_spanish";
    return other ? tavorin::PracticeDirection::english_to_spanish : tavorin::PracticeDirection::spanish_to_english;
}

// The valid texts, spelled out here rather than taken from the code under test.
std::optional<tavorin::UILanguage> language_of(const std::string& text) {
    if (text == "Spanish") return tavorin::UILanguage::Spanish;
    if (text == "English") return tavorin::UILanguage::English;
    return std::nullopt;
}
// The cast relies on the enumerators running from A1 to B2 with values 0 to 3, so "B1", at index
// 2, becomes Level 2.
std::optional<tavorin::Level> level_of(const std::string& text) {
    constexpr std::string_view names[] = {"A1", "A2", "B1", "B2"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (text == names[i]) return static_cast<tavorin::Level>(i);
    }
    return std::nullopt;
}

// Takes one field's value by the type rules; false rejects the file.
bool take_field(std::size_t field, const Value& value, Judgement& j) {
    Settings& s = j.settings;
    switch (field) {
        case 0: {
            if (value.kind != Value::Kind::string) return false;
            const auto language = language_of(value.text);
            if (!language) return false;
            s.ui_language = *language;
            return true;
        }
        case 1:
        case 2:
        case 4: {
            if (value.kind != Value::Kind::boolean) return false;
            (field == 1 ? s.show_transcription : field == 2 ? s.show_translation : s.auto_scroll) = value.boolean;
            return true;
        }
        case 3: {
            if (value.kind != Value::Kind::array) return false;
            s.active_levels.clear();
            for (const Value& item : value.items) {
                if (item.kind != Value::Kind::string) return false;
                const auto level = level_of(item.text);
                if (!level) return false;
                s.active_levels.push_back(*level);
            }
            return true;
        }
        case 5: {
            if (value.kind != Value::Kind::number) return false;
            const char* begin = value.text.data();
            const char* end = begin + value.text.size();
            const auto [stop, error] = std::from_chars(begin, end, s.auto_scroll_interval);
            // Beyond the float range only the clamped value can be compared: that is all the program uses.
            if (error != std::errc{} || stop != end) {
                j.interval_out_of_float_range = true;
                j.clamped_interval = std::clamp(std::strtod(value.text.c_str(), nullptr), interval_min, interval_max);
            }
            return true;
        }
        case 6: {
            if (value.kind != Value::Kind::number) return false;
            if (value.text.find_first_of(".eE") != std::string::npos) return false;  // no fraction, no exponent
            if (value.text == "-0") {
                j.outcome = Outcome::unjudged;  // minus zero is zero, but written with a sign: not decided
                return true;
            }
            if (value.text.starts_with('-')) return false;
            const auto [stop, error] =
                std::from_chars(value.text.data(), value.text.data() + value.text.size(), s.index);
            if (error != std::errc{}) j.outcome = Outcome::unjudged;  // beyond 64 bits: not decided
            return true;
        }
    }
    return false;
}

Judgement judge(const Value& top) {
    Judgement j;
    fuzz::SkippedMembers skipped;
    if (top.kind == Value::Kind::array) {
        if (top.items.size() != 7) return j;
        for (std::size_t field = 0; field < 7; ++field) {
            if (!take_field(field, top.items[field], j)) {
                j.outcome = Outcome::reject;
                return j;
            }
        }
    } else if (top.kind == Value::Kind::object) {
        bool seen[7] = {};
        for (std::size_t i = 0; i < top.keys.size(); ++i) {
            const std::string& key = top.keys[i];
            const Value& value = top.items[i];
            std::size_t field = 0;
            while (field < 7 && keys[field] != key) ++field;
            if (field == 7) {
                skipped.skip(key, value);
                for (const tavorin::SwitchChoice& optional : switches) {
                    if (optional.optional && key == optional.key) {
                        j.settings.*optional.field = value.kind == Value::Kind::boolean && value.boolean;
                    }
                }
                if (key == direction_key) j.settings.practice_direction = direction_of(value);
                continue;
            }
            if (seen[field]) {
                j.outcome = Outcome::reject;
                return j;
            }
            seen[field] = true;
            if (!take_field(field, value, j)) {
                j.outcome = Outcome::reject;
                return j;
            }
        }
        for (const bool given : seen) {
            if (!given) {
                j.outcome = Outcome::reject;
                return j;
            }
        }
    } else {
        return j;
    }
    if (j.outcome != Outcome::unjudged) j.outcome = skipped.doubt();
    return j;
}

// The interval is compared as used: exactly inside the float range, by its clamped value beyond it.
bool same_settings(const Settings& got, const Judgement& expected) {
    Settings want = expected.settings;
    if (expected.interval_out_of_float_range) {
        const double used = std::clamp(static_cast<double>(got.auto_scroll_interval), interval_min, interval_max);
        if (used != expected.clamped_interval) return false;
        want.auto_scroll_interval = got.auto_scroll_interval;
    }
    return got == want;
}

// A settings file from fuzz choices: either form, keys in any order, values mostly of the right kind.
std::string generated_settings(FuzzedDataProvider& in) {
    fuzz::Builder b(in);
    static constexpr std::string_view languages[] = {"\"English\"", "\"Spanish\""};
    static constexpr std::string_view bad_languages[] = {"\"spanish\"", "\"Espanol\"", "\"\"", "null", "1"};
    static constexpr std::string_view booleans[] = {"true", "false"};
    static constexpr std::string_view bad_booleans[] = {"null", "0", "\"true\"", "True"};
    static constexpr std::string_view levels[] = {"\"A1\"", "\"A2\"", "\"B1\"", "\"B2\""};
    static constexpr std::string_view bad_levels[] = {"\"C1\"", "\"a1\"", "\"A1 \"", "null", "[]"};
    std::vector<std::string> active;
    for (int n = in.ConsumeIntegralInRange<int>(0, 5); n > 0; --n) active.push_back(b.choose(levels, bad_levels));
    const std::string index =
        b.chance(85) ? std::to_string(in.ConsumeIntegral<std::uint64_t>() >> in.ConsumeIntegralInRange<int>(0, 63))
                     : b.number();
    std::vector<std::string> values = {b.choose(languages, bad_languages),
                                       b.choose(booleans, bad_booleans),
                                       b.choose(booleans, bad_booleans),
                                       b.array(active),
                                       b.choose(booleans, bad_booleans),
                                       b.number(),
                                       index};
    if (b.chance(15)) return b.finish(b.space() + b.array(values) + b.space());
    std::vector<std::string> members;
    for (std::size_t field = 0; field < 7; ++field) members.push_back(fuzz::member(b, keys[field], values[field]));
    static constexpr std::string_view switch_values[] = {"true", "false"};
    static constexpr std::string_view odd_switch_values[] = {"null", "1", "\"true\"", "[]", "{}"};
    for (const tavorin::SwitchChoice& optional : switches) {
        if (optional.optional && b.chance(40)) members.push_back(fuzz::member(b, optional.key, b.choose(switch_values, odd_switch_values)));
    }
    static constexpr std::string_view directions[] = {"\"english_to_spanish\"", "\"spanish_to_english\""};
    static constexpr std::string_view odd_directions[] = {"\"English_to_spanish\"", "\"\"", "null", "1", "[]"};
    if (b.chance(40)) members.push_back(fuzz::member(b, direction_key, b.choose(directions, odd_directions)));
    return b.finish(b.space() + b.object(members) + b.space());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string built;
    const std::string_view text = fuzz::document(data, size, built, generated_settings);
    const std::optional<Settings> parsed =
        fuzz::check_reader(text, tavorin::parse_settings, tavorin::settings_text, judge, same_settings);

    // The start-up path: the same bytes as settings.json give the record read, or the defaults.
    const tavorin::DataDir& dir = fuzz::scratch_dir_holding(tavorin::settings_path, text);
    check(tavorin::read_settings(dir) == parsed.value_or(Settings{}), "a rejected file gives the defaults");
    return 0;
}
