/*
 * Turns the text of settings.json into a Settings and back. Reading gathers the required keys
 * first, and a breach among them rejects the whole text; the optional keys are then looked up one
 * by one and fall back to their defaults. Small converters give an empty optional for a value that
 * breaks its rule, and a shared helper stores the others. Reader and writer both walk
 * switch_choices, so a new optional switch needs no code here. The file functions add the path and
 * the writer, and hand back a text that failed to parse so that it can be kept before the file is
 * replaced.
 */
#include "core/settings.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "core/json_tree.h"

namespace tavorin {

namespace {

// Doubles beyond the float range saturate rather than overflow into infinity.
float to_float(double value) {
    // The comparison is made in double because casting a double outside the float range is
    // undefined behaviour.
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::max();
    if (value < -largest) return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

std::optional<UILanguage> language_of(JsonValue value) {
    if (!value.is(JsonKind::string)) return std::nullopt;
    return parse_ui_language(value.text());
}

std::optional<bool> boolean_of(JsonValue value) {
    if (!value.is(JsonKind::boolean)) return std::nullopt;
    return value.boolean();
}

// Keeps the order and any repeats of the array. One item that is not a string, or that parse_level
// turns down, rejects the whole list; an empty array is accepted and gives an empty list.
std::optional<std::vector<Level>> levels_of(JsonValue value) {
    if (!value.is(JsonKind::array)) return std::nullopt;
    std::vector<Level> levels;
    for (const JsonValue item : value.children()) {
        const auto level = item.is(JsonKind::string) ? parse_level(item.text()) : std::nullopt;
        if (!level) return std::nullopt;
        levels.push_back(*level);
    }
    return levels;
}

// Any number; rounded once from its decimal text, since going through a double can land a float off.
std::optional<float> interval_of(JsonValue value) {
    if (!value.is(JsonKind::number)) return std::nullopt;
    const std::string& text = value.text();
    float single = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), single);
    // from_chars reports a number outside the float range as an error, so it is read again as a
    // double and then narrowed: 1e39 ends as the largest float, 1e-60 as 0.
    if (error != std::errc{} || end != text.data() + text.size()) return to_float(std::strtod(text.c_str(), nullptr));
    return single;
}

// An optional key's value: its first member in the object form; nothing when absent or in the array form.
std::optional<JsonValue> optional_member(JsonValue record, std::string_view key) {
    if (!record.is(JsonKind::object)) return std::nullopt;
    for (const JsonValue member : record.children()) {
        if (member.key() == key) return member;
    }
    return std::nullopt;
}

// An optional switch: on only when the key is there with JSON true; absent or of another type reads as off.
bool optional_switch(JsonValue record, std::string_view key) {
    const auto member = optional_member(record, key);
    return member && member->is(JsonKind::boolean) && member->boolean();
}

// The practice direction: a direction's text; absent, of another type or another text reads as the default.
PracticeDirection optional_direction(JsonValue record) {
    const auto member = optional_member(record, settings_key::practice_direction);
    if (!member || !member->is(JsonKind::string)) return Settings{}.practice_direction;
    return parse_practice_direction(member->text()).value_or(Settings{}.practice_direction);
}

// A required key's value among the record's fields, which come in the order of the required keys.
JsonValue required_field(const std::array<JsonValue, settings_key::required.size()>& fields, std::string_view key) {
    // The key must be one of settings_key::required, since only a match ends the loop. For
    // auto_scroll it stops at position 4, the fifth field.
    std::size_t position = 0;
    while (settings_key::required[position] != key) ++position;
    return fields[position];
}

// Stores a value that met its field's rule; false when it did not.
template <typename T>
bool take(std::optional<T> value, T& field) {
    // The field keeps its old value on failure, so calls can be chained with && and stop at the
    // first breach.
    if (!value) return false;
    field = std::move(*value);
    return true;
}

// Adds no escapes, so it suits only texts without quotes, backslashes or control characters.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// The start of a member's line: `  "key": `.
std::string member(std::string_view key) {
    return "  " + quoted(key) + ": ";
}

std::string interval_text(float value) {
    // No form of JSON holds these; the write stays readable.
    if (std::isnan(value)) value = Settings{}.auto_scroll_interval;
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();

    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale; that fits easily in 64 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // A whole value gets a fraction, placed before the exponent if there is one: 10 becomes 10.0
    // and 1e+20 becomes 1.0e+20, while 12.5 stays as it is.
    if (text.find('.') == std::string::npos) {
        const auto exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

}  // namespace

std::optional<std::filesystem::path> settings_path(const DataDir& dir) { return data_file(dir, "settings.json"); }

std::optional<Settings> parse_settings(std::string_view text) {
    std::optional<JsonTree> document = read_json(text);
    if (!document) return std::nullopt;
    const auto fields = record_fields(document->root(), settings_key::required);
    if (!fields) return std::nullopt;
    const auto field = [&](std::string_view key) { return required_field(*fields, key); };

    Settings settings;
    // A half-filled Settings never leaves this function, because a failed step returns nothing.
    // The interval is stored as read: 7.3 stays 7.3 here, and normalized_interval is a separate
    // step.
    const bool valid = take(language_of(field(settings_key::ui_language)), settings.ui_language) &&
                       take(levels_of(field(settings_key::active_levels)), settings.active_levels) &&
                       take(interval_of(field(interval_choice.key)), settings.*interval_choice.field) &&
                       take(whole_number<std::uint64_t>(field(settings_key::index)), settings.index);
    if (!valid) return std::nullopt;
    // An optional row cannot fail, as a wrong type reads as off. A required row that does not hold
    // a boolean rejects the whole text.
    for (const SwitchChoice& choice : switch_choices) {
        if (choice.optional) {
            settings.*choice.field = optional_switch(document->root(), choice.key);
        } else if (!take(boolean_of(required_field(*fields, choice.key)), settings.*choice.field)) {
            return std::nullopt;
        }
    }
    settings.practice_direction = optional_direction(document->root());
    return settings;
}

std::string settings_text(const Settings& settings) {
    const auto boolean = [](bool value) { return std::string(value ? "true" : "false"); };
    std::string out = "{\n";
    // The required keys are written out by hand in the order of settings_key::required, so a new
    // one needs its line here as well as its place in that array.
    out += member(settings_key::ui_language) + quoted(ui_language_text(settings.ui_language)) + ",\n";
    out += member(settings_key::show_transcription) + boolean(settings.show_transcription) + ",\n";
    out += member(settings_key::show_translation) + boolean(settings.show_translation) + ",\n";
    out += member(settings_key::active_levels);
    if (settings.active_levels.empty()) {
        out += "[]";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < settings.active_levels.size(); ++i) {
            out += "    " + quoted(level_text(settings.active_levels[i]));
            out += i + 1 < settings.active_levels.size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    out += ",\n";
    out += member(settings_key::auto_scroll) + boolean(settings.auto_scroll) + ",\n";
    out += member(settings_key::auto_scroll_interval) + interval_text(settings.auto_scroll_interval) + ",\n";
    // No comma follows the last required key. Each optional entry brings its own in front, so the
    // object stays well formed whichever of them are written.
    out += member(settings_key::index) + std::to_string(settings.index);
    for (const SwitchChoice& choice : switch_choices) {
        // Required rows are skipped because their lines are already written above; writing them
        // here would repeat the key.
        if (choice.optional && settings.*choice.field) out += ",\n" + member(choice.key) + "true";
    }
    // Leaving the default out loses nothing, since optional_direction reads an absent key as the
    // same default.
    if (settings.practice_direction != Settings{}.practice_direction) {
        out += ",\n" + member(settings_key::practice_direction) +
               quoted(practice_direction_text(settings.practice_direction));
    }
    out += "\n}";
    return out;
}

Settings read_settings(const DataDir& dir) {
    return read_settings_file(dir).settings;
}

SettingsFile read_settings_file(const DataDir& dir) {
    const auto path = settings_path(dir);
    if (!path) return {};
    const auto text = read_whole_file(*path);
    if (!text) return {};
    std::optional<Settings> parsed = parse_settings(*text);
    // Only a file that was read but did not parse carries its text along; a missing path or an
    // unreadable file gives plain defaults with no rejected text.
    if (!parsed) return {Settings{}, *text};
    return {std::move(*parsed), std::nullopt};
}

// Writes the given text unchanged, without parsing it. It has to run before write_settings, which
// writes to the path the text came from.
bool keep_rejected_settings(const DataDir& dir, std::string_view text, const FileWriter& writer) {
    const auto path = settings_path(dir);
    if (!path) return false;
    return writer(backup_path(*path), text);
}

bool write_settings(const DataDir& dir, const Settings& settings, const FileWriter& writer) {
    const auto path = settings_path(dir);
    if (!path) return false;
    return writer(*path, settings_text(settings));
}

float normalized_interval(float value) {
    const auto [key, field, min, max, step] = interval_choice;
    // fmax returns the other argument when one is NaN, so NaN becomes the minimum, 5; infinities
    // end at 5 or 60.
    const double clamped = std::fmin(std::fmax(value, min), max);
    // 12.4 is 1.48 steps above 5 and rounds to 1, giving 10; 12.5 is 1.5 steps and rounds to 2,
    // giving 15.
    const double steps = std::round((clamped - min) / step);
    return static_cast<float>(min + steps * step);
}

}  // namespace tavorin
