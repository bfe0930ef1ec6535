#pragma once
// The persisted choices and the settings.json format.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"
#include "core/files.h"
#include "core/labels.h"
#include "core/practice.h"

namespace tavorin {

struct Settings {
    UILanguage ui_language = UILanguage::English;
    bool show_transcription = true;
    bool show_translation = true;
    std::vector<Level> active_levels{all_levels.begin(), all_levels.end()};
    bool auto_scroll = false;
    float auto_scroll_interval = 10.0f;
    std::uint64_t index = 0;
    // Optional keys, written only while they differ from these defaults, so the file keeps its seven keys until
    // read-aloud or practice is first on.
    bool read_aloud = false;
    bool slow_speech = false;
    bool say_it_back = false;
    bool practice = false;
    // The side panel's sections of read-aloud and practice folded while their feature is on.
    bool voice_folded = false;
    bool practice_folded = false;
    // In "English -> Spanish" practice the learner types the answer before turning the card.
    bool type_answer = false;
    PracticeDirection practice_direction = PracticeDirection::spanish_to_english;

    // Levels element by element, the interval as a 32-bit float.
    bool operator==(const Settings&) const = default;
};

// The keys of settings.json, spelled once for its reader, its writer and the fuzz model of its rules.
namespace settings_key {
inline constexpr std::string_view ui_language = "ui_language";
inline constexpr std::string_view show_transcription = "show_transcription";
inline constexpr std::string_view show_translation = "show_translation";
inline constexpr std::string_view active_levels = "active_levels";
inline constexpr std::string_view auto_scroll = "auto_scroll";
inline constexpr std::string_view auto_scroll_interval = "auto_scroll_interval";
inline constexpr std::string_view index = "index";
// The seven every file holds, in file order, which is also the order of the array form.
inline constexpr std::array<std::string_view, 7> required{
    ui_language, show_transcription, show_translation, active_levels, auto_scroll, auto_scroll_interval, index,
};
// The optional keys, in file order.
inline constexpr std::string_view read_aloud = "read_aloud";
inline constexpr std::string_view slow_speech = "slow_speech";
inline constexpr std::string_view say_it_back = "say_it_back";
inline constexpr std::string_view practice = "practice";
inline constexpr std::string_view voice_folded = "voice_folded";
inline constexpr std::string_view practice_folded = "practice_folded";
inline constexpr std::string_view type_answer = "type_answer";
inline constexpr std::string_view practice_direction = "practice_direction";
}  // namespace settings_key

// The persisted on/off choices, one row each: read by the settings reader and writer, the fuzz model of their
// rules, the side panel's checkboxes and the record's operation that sets them. A new switch is its row, its
// label, the place where it takes effect and its test.
struct SwitchChoice {
    std::string_view key;
    bool Settings::*field;
    std::string_view Labels::*label;  // its checkbox; none for the fold chevrons
    // Written only while on and on only when its key holds true; a required key must hold a boolean.
    bool optional;
};
inline constexpr std::array<SwitchChoice, 10> switch_choices{{
    {settings_key::show_transcription, &Settings::show_transcription, &Labels::transcription_label, false},
    {settings_key::show_translation, &Settings::show_translation, &Labels::translation_label, false},
    {settings_key::auto_scroll, &Settings::auto_scroll, &Labels::auto_scroll_label, false},
    {settings_key::read_aloud, &Settings::read_aloud, &Labels::read_aloud_label, true},
    {settings_key::slow_speech, &Settings::slow_speech, &Labels::slow_speech_label, true},
    {settings_key::say_it_back, &Settings::say_it_back, &Labels::say_it_back_label, true},
    {settings_key::practice, &Settings::practice, &Labels::practice_label, true},
    {settings_key::voice_folded, &Settings::voice_folded, nullptr, true},
    {settings_key::practice_folded, &Settings::practice_folded, nullptr, true},
    {settings_key::type_answer, &Settings::type_answer, &Labels::type_answer_label, true},
}};

// The row of a field, found as the program is built: a field without a row does not compile.
consteval const SwitchChoice& switch_choice(bool Settings::*field) {
    for (const SwitchChoice& choice : switch_choices) {
        if (choice.field == field) return choice;
    }
    throw "not a persisted switch";
}

// A number chosen on a slider: from min to max in whole steps, brought to a step at load as at the slider.
struct RangeChoice {
    std::string_view key;
    float Settings::*field;
    float min;
    float max;
    float step;
};
// The automatic advance's interval in seconds.
inline constexpr RangeChoice interval_choice{settings_key::auto_scroll_interval, &Settings::auto_scroll_interval,
                                             5.0f, 60.0f, 5.0f};

// Clamped to the range, then min + round((v - min) / step) × step, halves away from zero.
float normalized_interval(float value);

std::optional<std::filesystem::path> settings_path(const DataDir& dir);

// Strict reading: the object form (each key once, others skipped) or the seven-value array form. The optional
// keys are read from the object form only: a switch is on when its key is there with true, the practice
// direction is English to Spanish when its key holds that text; anything else reads as the default.
std::optional<Settings> parse_settings(std::string_view text);

// The canonical two-space layout, no final line break.
std::string settings_text(const Settings& settings);

// Defaults when there is no path or the file is missing, unreadable or invalid.
Settings read_settings(const DataDir& dir);

// settings.json as start-up reads it: the settings, and the text of a file that was there but rejected (a
// hand edit gone wrong), which is kept as settings.json.bak before the file is first written again.
struct SettingsFile {
    Settings settings;
    std::optional<std::string> rejected_text;
};
SettingsFile read_settings_file(const DataDir& dir);
bool keep_rejected_settings(const DataDir& dir, std::string_view text, const FileWriter& writer = write_file_atomic);

// Writes settings.json; false when there is no path or the write failed.
bool write_settings(const DataDir& dir, const Settings& settings, const FileWriter& writer = write_file_atomic);

}  // namespace tavorin
