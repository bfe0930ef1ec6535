#pragma once
// The persisted choices and the settings.json format.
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
    PracticeDirection practice_direction = PracticeDirection::spanish_to_english;

    // Levels element by element, the interval as a 32-bit float.
    bool operator==(const Settings&) const = default;
};

// The automatic advance's interval in seconds: from min to max in whole steps.
inline constexpr float min_interval = 5.0f;
inline constexpr float max_interval = 60.0f;
inline constexpr float interval_step = 5.0f;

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

// Writes settings.json; false when there is no path or the write failed.
bool write_settings(const DataDir& dir, const Settings& settings, const FileWriter& writer = write_file_atomic);

}  // namespace tavorin
